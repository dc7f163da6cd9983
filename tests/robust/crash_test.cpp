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
    std::mt19937 random = seededRandom();
    std::uniform_int_distribution<int> delayMs(30, 450);

    TempDir tmp;
    const fs::path folder = copyProgramFolder("usb", tmp / "program");
    const fs::path data = tmp / "EXAM.dat";

    auto start = [&](int m, int sheets, const fs::path& log) {
        return startKillableRun(tmp.path(), m, sheets, {"OMRAPI_SIM_LOG=" + log.string()});
    };
    auto offeredCounter = [&](int m) {
        const std::string err = readFile(tmp / "run.err");
        if (err.find("(Artan numaralar)") == std::string::npos) return; // killed before the prompt
        EXPECT_NE(err.find("SIRA alanını giriniz (Artan numaralar) [" + std::to_string(m + 1) + "]"), std::string::npos)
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
    EXPECT_EQ(readFile(tmp / "run.out"), "sheets=5 records=" + std::to_string(m + 5) + " errors=0\n");
    offeredCounter(m);
    EXPECT_EQ(checkDataFile(data), m + 5);
    std::cout << m << " records survived " << kKills << " kills (" << killedMidRun << " mid-run)" << std::endl;
}

} // namespace
} // namespace tarvel::robust
