// Output files that refuse writes part-way through a run, through tarvel-run: the
// operator reads "Dosya yazma hatası" with the error's description, the sheet is not
// counted, the run ends with its files closed, and what was written before stays.
#include "robust_support.h"

#include <cstring>

namespace tarvel::robust {
namespace {

const std::string kWriteError = "Dosya yazma hatası "; // UTF-8 on the terminal
const std::string kEmptyHopper = "Tepsi Boş";

struct WriteFailure : ::testing::Test {
    TempDir tmp;
    fs::path folder = copyProgramFolder("usb", tmp / "program");

    RunResult run(const std::string& answers, const std::string& deck,
                  const std::function<void(ChildOptions&)>& adjust = nullptr)
    {
        writeFile(tmp / "answers.txt", answers);
        writeFile(tmp / "deck.txt", deck);
        return runTarvel(
            tmp.path(), {"--folder", "program", "--layout", "ROBUST", "--data", "EXAM", "--answers", "answers.txt"},
            {"OMRAPI_SIM_DECK=" + (tmp / "deck.txt").string(), "OMRAPI_SIM_LOG=" + (tmp / "calls.log").string()},
            std::chrono::seconds(20), adjust);
    }
    // Without the call log: under a file-size limit the simulated library's own log
    // would meet the limit first.
    RunResult runUnlogged(const std::string& answers, const std::string& deck,
                          const std::function<void(ChildOptions&)>& adjust)
    {
        writeFile(tmp / "answers.txt", answers);
        writeFile(tmp / "deck.txt", deck);
        return runTarvel(tmp.path(),
                         {"--folder", "program", "--layout", "ROBUST", "--data", "EXAM", "--answers", "answers.txt"},
                         {"OMRAPI_SIM_DECK=" + (tmp / "deck.txt").string()}, std::chrono::seconds(20), adjust);
    }
    size_t feeds() const { return count(readFile(tmp / "calls.log"), "OMR_FeedSheet"); }
};

TEST_F(WriteFailure, DataFileOnADeviceIsRefused)
{
    // The data file is a link to a device: no regular file, so the run does not start
    // (exit status 2, no closing line) and the device is never written to.
    fs::create_symlink("/dev/full", tmp / "EXAM.dat");
    const RunResult r = run("y\n1\nn\n", deckOf(1, 3));
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("EXAM.dat bir dosya değil"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(kWriteError), std::string::npos) << r.err;
    EXPECT_EQ(feeds(), 0u);
    EXPECT_TRUE(fs::is_symlink(tmp / "EXAM.dat"));
}

TEST_F(WriteFailure, FileSizeLimitInTheMiddleOfARecord)
{
    // A hundred records are there (so that the limit lies beyond what the run prints on
    // its redirected output); the limit falls in the middle of the second new one. A
    // program started normally gets SIGXFSZ from such a write unless it ignores it; a
    // shell may also hand the signal on ignored. Both must end the same way.
    std::string old;
    for (int n = 1; n <= 100; ++n) old += recordOf(n, n) + "\r\n";
    const rlim_t limit = old.size() + (kRecordWidth + 2) + (kRecordWidth + 2) / 2;
    for (bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "SIGXFSZ ignored" : "SIGXFSZ as it comes");
        writeFile(tmp / "EXAM.dat", old);
        const RunResult r = runUnlogged("y\n101\nn\n", deckOf(101, 3), [&](ChildOptions& options) {
            options.fileSizeLimit = limit;
            options.ignoreFileSizeSignal = ignored;
        });
        ASSERT_FALSE(r.timedOut);
        EXPECT_EQ(r.signal, 0) << "tarvel-run was ended by signal " << r.signal;
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "sheets=1 records=101 errors=0\n");
        EXPECT_NE(r.err.find(kWriteError + std::strerror(EFBIG)), std::string::npos) << r.err;
        EXPECT_EQ(readFile(tmp / "EXAM.dat"), old + recordOf(101, 101) + "\r\n");
    }
}

TEST_F(WriteFailure, ErrorFileThatRefusesARecord)
{
    // A second output tray: the bad sheet's record goes to EXAM.dat.hat, which already
    // reaches the file-size limit and refuses it, as a full device would; the bad sheet
    // is not counted and the run ends after it.
    writeFile(folder / "sekonic.ini", "2\r\n0\r\n1\r\n");
    std::string old;
    for (int n = 1; n <= 200; ++n) old += recordOf(n, n) + "\r\n";
    writeFile(tmp / "EXAM.dat.hat", old);
    writeFile(tmp / "EXAM.dat", recordOf(1, 1) + "\r\n"); // appended to, so the error file is kept
    // Sheet 3 comes with a front timing-mark error: a bad sheet without a question.
    const std::string deck = deckOf(2, 1) + "sheet\nstatus 41120003\n" + deckOf(4, 1);
    const RunResult r = run("y\n2\nn\n", deck, [&](ChildOptions& options) { options.fileSizeLimit = old.size() + 11; });
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "sheets=1 records=2 errors=0\n");
    EXPECT_NE(r.err.find(kWriteError + std::strerror(EFBIG)), std::string::npos) << r.err;
    EXPECT_EQ(readFile(tmp / "EXAM.dat"), recordOf(1, 1) + "\r\n" + recordOf(2, 2) + "\r\n");
    EXPECT_EQ(readFile(tmp / "EXAM.dat.hat"), old);
    EXPECT_EQ(feeds(), 2u);
}

} // namespace
} // namespace tarvel::robust
