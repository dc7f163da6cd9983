// Runs killed without warning (SIGKILL of tarvel-run) at random moments leave a
// capture whose whole records replay: every sheet of the data file is in it, in order,
// and the next run sets a torn tail aside so that it appends after whole records only.
#include "robust_support.h"

#include <random>
#include <set>

namespace tarvel::robust {
namespace {

using namespace std::chrono_literals;

constexpr int kKills = 8;

// The NO field of each record (the sheet it came from), checking that its answers are
// that sheet's.
std::vector<int> sheetsOf(const fs::path& file)
{
    std::vector<int> sheets;
    if (!fs::exists(file)) return sheets;
    for (const std::string& r : wholeRecords(readFile(file))) {
        if (r.size() != kRecordWidth) {
            ADD_FAILURE() << "record \"" << r << "\"";
            continue;
        }
        const int n = std::stoi(r.substr(0, 4));
        EXPECT_EQ(r.substr(10), answersOf(n)) << "record \"" << r << "\"";
        sheets.push_back(n);
    }
    return sheets;
}

TEST(CaptureCrashSafety, KilledRunsLeaveCapturesWhoseWholeRecordsReplay)
{
    std::mt19937 random = seededRandom();
    std::uniform_int_distribution<int> delayMs(30, 450);

    TempDir tmp;
    copyProgramFolder("usb", tmp / "program");
    const fs::path data = tmp / "EXAM.dat";
    const fs::path capture = tmp / "EXAM.dat.cap";

    auto start = [&](int m, int sheets) { return startKillableRun(tmp.path(), m, sheets); };
    // The capture as it stands, replayed into a data file of its own.
    auto replay = [&](const std::string& name) {
        fs::remove(tmp / (name + ".dat"));
        writeFile(tmp / "replay-answers.txt", "1\nn\n");
        return runTarvel(tmp.path(), {"--folder", "program", "--layout", "ROBUST", "--data", name, "--answers",
                                      "replay-answers.txt", "--replay", "EXAM.dat.cap"});
    };
    // Every sheet of the data file is in the replay: a capture record goes to the
    // system before the sheet's data record.
    auto expectCovers = [](const std::vector<int>& replayed, const std::vector<int>& recorded) {
        const std::set<int> have(replayed.begin(), replayed.end());
        for (int n : recorded) EXPECT_TRUE(have.contains(n)) << "sheet " << n << " is not in the capture";
    };

    int m = 0;
    for (int k = 0; k < kKills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k + 1));
        const int delay = delayMs(random);
        auto child = start(m, 1000);
        ASSERT_FALSE(child->wait(std::chrono::milliseconds(delay))) << readFile(tmp / "run.err");
        child->kill();
        const std::vector<int> recorded = sheetsOf(data);
        if (!fs::exists(capture)) {
            EXPECT_TRUE(recorded.empty()) << "a record without a capture";
            continue;
        }
        const RunResult r = replay("KILLED");
        ASSERT_FALSE(r.timedOut);
        EXPECT_EQ(r.status, 0) << r.err;
        expectCovers(sheetsOf(tmp / "KILLED.dat"), recorded);
        ASSERT_FALSE(HasFailure()) << "after " << delay << " ms";
        m = static_cast<int>(recorded.size());
    }

    // A last run that is not killed, then the whole capture: every run's sheets in the
    // order they were fed, a sheet fed again after a kill at most twice, no damage.
    auto child = start(m, 5);
    ASSERT_TRUE(child->wait(20s)) << "the last run did not end";
    EXPECT_EQ(child->exitStatus(), 0) << readFile(tmp / "run.err");
    const std::vector<int> recorded = sheetsOf(data);
    ASSERT_EQ(static_cast<int>(recorded.size()), m + 5);

    const RunResult r = replay("ALL");
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("bozuk"), std::string::npos) << r.err;
    const std::vector<int> replayed = sheetsOf(tmp / "ALL.dat");
    expectCovers(replayed, recorded);
    for (size_t j = 1; j < replayed.size(); ++j)
        EXPECT_TRUE(replayed[j] == replayed[j - 1] + 1 || replayed[j] == replayed[j - 1])
            << "sheet " << replayed[j] << " after " << replayed[j - 1];
    ASSERT_FALSE(replayed.empty());
    EXPECT_EQ(replayed.front(), 1);
    EXPECT_EQ(replayed.back(), m + 5);
    std::cout << recorded.size() << " records, " << replayed.size() << " sheets replayed" << std::endl;
}

TEST(CaptureCrashSafety, ACaptureThatCannotBeWrittenIsReportedOnceAndTheRunGoesOn)
{
    // The file-size limit stops the capture after a few sheets (a capture record is
    // larger than a data record) while the data file takes all ten; stdout and stderr
    // stay below it.
    TempDir tmp;
    copyProgramFolder("usb", tmp / "program");
    writeFile(tmp / "answers.txt", "1\nn\n");
    writeFile(tmp / "deck.txt", deckOf(1, 10));
    for (bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "SIGXFSZ ignored" : "SIGXFSZ as it comes");
        fs::remove(tmp / "EXAM.dat");
        fs::remove(tmp / "EXAM.dat.cap");
        const RunResult r = runTarvel(
            tmp.path(), {"--folder", "program", "--layout", "ROBUST", "--data", "EXAM", "--answers", "answers.txt"},
            {"OMRAPI_SIM_DECK=" + (tmp / "deck.txt").string()}, 20s, [&](ChildOptions& options) {
                options.fileSizeLimit = 600;
                options.ignoreFileSizeSignal = ignored;
            });
        ASSERT_FALSE(r.timedOut);
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "sheets=10 records=10 errors=0\n");
        EXPECT_EQ(count(r.err, "Okuma kaydı yazılamıyor"), 1u) << r.err;
        std::string records;
        for (int n = 1; n <= 10; ++n) records += recordOf(n, n) + "\r\n";
        EXPECT_EQ(readFile(tmp / "EXAM.dat"), records);
        const auto capture = fs::file_size(tmp / "EXAM.dat.cap");
        EXPECT_GT(capture, 0u);
        EXPECT_LE(capture, 600u);
    }
}

} // namespace
} // namespace tarvel::robust
