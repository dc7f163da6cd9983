// A reading run killed without warning (SIGKILL of tarvel-run) at random moments of a
// long run on the simulated USB reader: the data file never holds a partial or foreign
// record, and the next run reads it back and goes on where the last whole record ends.
#include "robust_support.h"

#include <random>

namespace tarvel::robust {
namespace {

using namespace std::chrono_literals;

constexpr int kKills = 15;

// Checks the data file: whole records of the layout's width, record j of sheet j with
// SIRA j. Returns the number of records.
int checkDataFile(const fs::path& file)
{
    if (!fs::exists(file)) return 0;
    const auto records = wholeRecords(readFile(file));
    for (size_t j = 0; j < records.size(); ++j) {
        const int n = static_cast<int>(j) + 1;
        EXPECT_EQ(records[j], recordOf(n, n)) << "record " << n;
    }
    return static_cast<int>(records.size());
}

TEST(CrashSafety, KilledRunsLeaveWholeRecordsAndTheNextRunContinues)
{
    unsigned seed = std::random_device{}();
    if (const char* s = std::getenv("TARVEL_ROBUST_SEED")) seed = static_cast<unsigned>(std::strtoul(s, nullptr, 10));
    std::cout << "seed " << seed << " (set TARVEL_ROBUST_SEED to repeat)" << std::endl;
    RecordProperty("seed", std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(30, 450);

    TempDir tmp;
    const fs::path folder = copyProgramFolder("usb", tmp / "program");
    const fs::path data = tmp / "EXAM.dat";

    // Starts a run on sheets m+1 onwards of a data file holding m records: the append
    // question (when the file is there) is answered Yes and SIRA with m + 1, the value
    // the read-back must offer; No to the empty hopper.
    auto start = [&](int m, int sheets, const fs::path& log) {
        std::string answers = fs::exists(data) ? "y\n" : "";
        answers += std::to_string(m + 1) + "\nn\n";
        writeFile(tmp / "answers.txt", answers);
        writeFile(tmp / "deck.txt", deckOf(m + 1, sheets));
        ChildOptions options;
        options.args = {(binDir() / "tarvel-run").string(), "--folder", "program", "--layout", "ROBUST",
                     "--data", "EXAM", "--answers", "answers.txt"};
        options.env = {"OMRAPI_SIM_DECK=" + (tmp / "deck.txt").string(), "OMRAPI_SIM_LOG=" + log.string(),
                    "OMRAPI_SIM_FEED_DELAY_MS=2"};
        options.cwd = tmp.path();
        options.out = tmp / "run.out";
        options.err = tmp / "run.err";
        return std::make_unique<Child>(options);
    };
    auto offeredCounter = [&](int m) {
        const std::string err = readFile(tmp / "run.err");
        if (err.find("(Artan numaralar)") == std::string::npos) return; // killed before the prompt
        EXPECT_NE(err.find("SIRA alanını giriniz (Artan numaralar) [" + std::to_string(m + 1) + "]"),
                  std::string::npos)
            << err;
    };

    int m = 0;
    int killedMidRun = 0;
    for (int k = 0; k < kKills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k + 1));
        const fs::path log = tmp / ("calls" + std::to_string(k) + ".log");
        const int delay = delayMs(random);
        auto child = start(m, 1000, log);
        const bool ended = child->wait(std::chrono::milliseconds(delay));
        ASSERT_FALSE(ended) << "the run ended by itself: " << readFile(tmp / "run.err");
        child->kill();
        // Sheets fed in this run: the call log is flushed call by call.
        const size_t fed = count(readFile(log), "OMR_FeedSheet");
        const int now = checkDataFile(data);
        ASSERT_FALSE(HasFailure()) << "after " << delay << " ms";
        // Every new record is of a sheet this run had fed: counted ones or the one in hand.
        EXPECT_GE(now, m);
        EXPECT_LE(static_cast<size_t>(now - m), fed);
        offeredCounter(m);
        if (now > m) ++killedMidRun;
        m = now;
    }
    EXPECT_GT(killedMidRun, 0) << "no kill landed while sheets were being read";

    // A last run that is not killed: five more sheets appended after the last record.
    auto child = start(m, 5, tmp / "last.log");
    ASSERT_TRUE(child->wait(20s)) << "the last run did not end";
    EXPECT_EQ(child->exitStatus(), 0) << readFile(tmp / "run.err");
    EXPECT_EQ(readFile(tmp / "run.out"),
              "sheets=5 records=" + std::to_string(m + 5) + " errors=0\n");
    offeredCounter(m);
    EXPECT_EQ(checkDataFile(data), m + 5);
    std::cout << m << " records survived " << kKills << " kills (" << killedMidRun << " mid-run)" << std::endl;
}

} // namespace
} // namespace tarvel::robust
