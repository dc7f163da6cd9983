// All of a run's files claimed together, and Replace by renames, through tarvel-run:
// two runs started at once on a new file, paths that are links to another run's files
// or planted in the place of a file beside the data file, names beside the data file
// too long for the file system, a note beside a data file copied to another folder, and
// Replace keeping the old data, error and capture files byte for byte.
#include "output/journal.h"
#include "robust_support.h"

namespace tarvel::robust {
namespace {

using namespace std::chrono_literals;

const std::string kInUse = " dosyası başka bir okumada kullanılıyor";
const std::string kNotAFile = " bir dosya değil (bir klasör ya da özel bir dosya)";

// A run in `dir` on the ROBUST layout writing `data`, answering from `answers`.
RunResult runOn(const fs::path& dir, const std::string& data, const std::string& answers, const std::string& deck,
                const std::vector<std::string>& env = {})
{
    writeFile(dir / "answers.txt", answers);
    writeFile(dir / "deck.txt", deck);
    std::vector<std::string> all = {"OMRAPI_SIM_DECK=" + (dir / "deck.txt").string()};
    all.insert(all.end(), env.begin(), env.end());
    return runTarvel(dir, {"--folder", "program", "--layout", "ROBUST", "--data", data, "--answers", "answers.txt"},
                     all);
}

// A run started and left running in `dir`, a sheet every `feedMs` milliseconds.
std::unique_ptr<Child> startRun(const fs::path& dir, const std::string& data, const std::string& answers,
                                const std::string& deck, int feedMs, const std::string& tag)
{
    writeFile(dir / (tag + ".answers"), answers);
    writeFile(dir / (tag + ".deck"), deck);
    ChildOptions options;
    options.args = {(binDir() / "tarvel-run").string(),
                    "--folder",
                    "program",
                    "--layout",
                    "ROBUST",
                    "--data",
                    data,
                    "--answers",
                    tag + ".answers"};
    options.env = {"OMRAPI_SIM_DECK=" + (dir / (tag + ".deck")).string(),
                   "OMRAPI_SIM_FEED_DELAY_MS=" + std::to_string(feedMs)};
    options.cwd = dir;
    options.out = dir / (tag + ".out");
    options.err = dir / (tag + ".err");
    return std::make_unique<Child>(options);
}

TEST(OneClaim, RunsStartedAtOnceOnANewFileLeaveOneWinnerAndInUseMessages)
{
    // Several runs start together on a data file that is not there yet; all but the one
    // that made it must get the in-use message and exit status 2, never a write error.
    TempDir tmp;
    copyProgramFolder("usb", tmp / "program");
    constexpr int kGroups = 25;
    constexpr int kRuns = 4;
    int refused = 0;
    for (int group = 0; group < kGroups; ++group) {
        SCOPED_TRACE("group " + std::to_string(group));
        const std::string data = "RACE" + std::to_string(group);
        // Twenty sheets, five milliseconds each: the runs overlap.
        std::vector<std::unique_ptr<Child>> runs;
        for (int k = 0; k < kRuns; ++k)
            runs.push_back(startRun(tmp.path(), data, "1\nn\n", deckOf(1, 20), 5, "r" + std::to_string(k)));
        int winners = 0;
        for (int k = 0; k < kRuns; ++k) {
            const std::string tag = "r" + std::to_string(k);
            ASSERT_TRUE(runs[static_cast<size_t>(k)]->wait(30s));
            const int status = runs[static_cast<size_t>(k)]->exitStatus();
            const std::string out = readFile(tmp / (tag + ".out"));
            const std::string err = readFile(tmp / (tag + ".err"));
            EXPECT_EQ(err.find("Dosya yazma hatası"), std::string::npos) << tag << ": " << err;
            if (status == 2) {
                ++refused;
                EXPECT_EQ(out, "") << "a refused run prints no closing line";
                // The in-use file is the data file or one beside it (the winner may already
                // hold its capture when this run comes to claim it).
                const size_t inUse = err.find(kInUse);
                ASSERT_NE(inUse, std::string::npos) << tag << ": " << err;
                const size_t name = err.rfind(data + ".dat", inUse);
                EXPECT_TRUE(name != std::string::npos && err.find('\n', name) > inUse) << tag << ": " << err;
            } else {
                EXPECT_EQ(status, 0) << tag << ": " << err;
                ++winners;
            }
        }
        EXPECT_EQ(winners, 1);
        EXPECT_EQ(wholeRecords(readFile(tmp / (data + ".dat"))).size(), 20u);
        ASSERT_FALSE(HasFailure());
    }
    std::cout << refused << " of " << kGroups * kRuns << " runs found the file in use" << std::endl;
}

TEST(OneClaim, APathThatIsALinkToAnotherRunsFileIsRefused)
{
    TempDir tmp;
    copyProgramFolder("usb", tmp / "program");
    copyProgramFolder("usb", tmp / "second" / "program");
    auto first = startRun(tmp.path(), "EXAM", "1\nn\n", deckOf(1, 300), 10, "first");
    ASSERT_TRUE(firstRecordWritten(*first, tmp / "EXAM.dat", tmp / "first.err"));
    // A second run whose data file is another name of the first run's capture or note
    // (a hard link, as a copy tool or an operator may leave), with Replace: it must not
    // empty or move them under the first run.
    for (const char* target : {"EXAM.dat.cap", "EXAM.dat.jrn"}) {
        SCOPED_TRACE(target);
        const fs::path link = tmp / "second" / "LINKED.dat";
        fs::remove(link);
        fs::create_hard_link(tmp / target, link);
        const std::string before = readFile(tmp / target);
        const RunResult r = runOn(tmp / "second", "LINKED", "n\n1\nn\n", deckOf(500, 2));
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("LINKED.dat" + kInUse), std::string::npos) << r.err;
        // The capture only grows (the note is the first run's to rewrite).
        if (std::string(target) == "EXAM.dat.cap") {
            EXPECT_EQ(readFile(tmp / target).substr(0, before.size()), before) << "changed under the first run";
        }
        fs::remove(link);
    }
    ASSERT_TRUE(first->wait(60s));
    EXPECT_EQ(first->exitStatus(), 0) << readFile(tmp / "first.err");
    EXPECT_EQ(readFile(tmp / "first.out"), "sheets=300 records=300 errors=0\n");
}

TEST(OneClaim, LinksPlantedBesideTheDataFileAreRefusedAndNotFollowed)
{
    struct Case {
        const char* name;
        const char* planted;
        bool secondTray;
    } cases[] = {
        {"note", "EXAM.dat.jrn", false},       {"error file", "EXAM.dat.hat", true}, {"capture", "EXAM.dat.cap", false},
        {"torn file", "EXAM.dat.torn", false}, {"data file", "EXAM.dat", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        copyProgramFolder("usb", tmp / "program");
        if (c.secondTray) writeFile(tmp / "program" / "sekonic.ini", "2\r\n0\r\n1\r\n");
        if (std::string(c.planted) != "EXAM.dat") writeFile(tmp / "EXAM.dat", recordOf(1, 1) + "\r\n");
        // Out of the folder, where a run must never write.
        fs::create_directories(tmp / "elsewhere");
        writeFile(tmp / "elsewhere" / "target", "not the run's");
        fs::create_symlink(tmp / "elsewhere" / "target", tmp / c.planted);
        const RunResult r = runOn(tmp.path(), "EXAM", "n\n2\nn\n", deckOf(2, 2));
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(std::string(c.planted) + kNotAFile), std::string::npos) << r.err;
        EXPECT_EQ(readFile(tmp / "elsewhere" / "target"), "not the run's");
        EXPECT_TRUE(fs::is_symlink(tmp / c.planted));
        if (std::string(c.planted) != "EXAM.dat") {
            EXPECT_EQ(readFile(tmp / "EXAM.dat"), recordOf(1, 1) + "\r\n");
        }
    }
}

TEST(OneClaim, NamesBesideTheDataFileThatWouldNotFitAreRefusedAtTheStart)
{
    // NAME.dat fits the file system's 255 bytes, NAME.dat.hat.torn does not: refused
    // before anything is made, naming the file, so that no later run ends on it.
    TempDir tmp;
    copyProgramFolder("usb", tmp / "program");
    const std::string name(244, 'N');
    const RunResult r = runOn(tmp.path(), name, "1\nn\n", deckOf(1, 2));
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(name + ".dat.hat.jrn: dosya adı bu klasör için çok uzun"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(tmp / (name + ".dat")));
    // NAME.dat.hat.torn of a name one shorter still does not fit; two shorter, every
    // name fits.
    const RunResult torn = runOn(tmp.path(), name.substr(1), "1\nn\n", deckOf(1, 2));
    EXPECT_EQ(torn.status, 2) << torn.err;
    EXPECT_NE(torn.err.find(name.substr(1) + ".dat.hat.torn: dosya adı"), std::string::npos) << torn.err;
    const RunResult fits = runOn(tmp.path(), name.substr(2), "1\nn\n", deckOf(1, 2));
    EXPECT_EQ(fits.status, 0) << fits.err;
}

TEST(OneClaim, ANoteBesideACopiedDataFileStillSetsItsUnfinishedRecordAside)
{
    // A run cut off inside its third record, then the folder copied (a backup
    // restored): the copy's files have new identities, the note still fits.
    TempDir tmp;
    copyProgramFolder("usb", tmp / "first" / "program");
    ASSERT_EQ(runOn(tmp / "first", "EXAM", "1\nn\n", deckOf(1, 2)).status, 0);
    const std::string whole = readFile(tmp / "first" / "EXAM.dat");
    const std::string third = recordOf(3, 3) + "\r\n";
    writeFile(tmp / "first" / "EXAM.dat", whole + third.substr(0, 7));
    writeFile(tmp / "first" / "EXAM.dat.jrn",
              journalText({whole.size(), third.size(), JournalNote::kNone, 0, whole.substr(whole.size() - 32), {}}));
    fs::copy(tmp / "first", tmp / "copy", fs::copy_options::recursive);

    const RunResult r = runOn(tmp / "copy", "EXAM", "y\n3\nn\n", deckOf(3, 1));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "sheets=1 records=3 errors=0\n");
    EXPECT_NE(r.err.find("Veri dosyasının son kaydı yarım kalmış: 3. kayıt"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("kağıt sayısı : 2\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("(Artan numaralar) [3]"), std::string::npos) << r.err;
    EXPECT_EQ(readFile(tmp / "copy" / "EXAM.dat"), whole + third);
    EXPECT_EQ(readFile(tmp / "copy" / "EXAM.dat.torn"), third.substr(0, 7));
}

TEST(Replace, KeepsTheOldDataErrorAndCaptureFilesByteForByte)
{
    TempDir tmp;
    copyProgramFolder("usb", tmp / "program");
    writeFile(tmp / "program" / "sekonic.ini", "2\r\n0\r\n1\r\n"); // a second tray
    // Sheet 3 comes with a front timing-mark error: an error record.
    const std::string bad = "sheet\nstatus 41120003\n";
    ASSERT_EQ(runOn(tmp.path(), "EXAM", "1\nn\n", deckOf(1, 2) + bad + deckOf(4, 1)).status, 0);
    const std::string data = readFile(tmp / "EXAM.dat"), errors = readFile(tmp / "EXAM.dat.hat"),
                      capture = readFile(tmp / "EXAM.dat.cap");
    ASSERT_EQ(wholeRecords(data).size(), 3u);
    ASSERT_EQ(wholeRecords(errors).size(), 1u);

    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE("Replace " + std::to_string(n));
        const std::string beforeData = readFile(tmp / "EXAM.dat"), beforeErrors = readFile(tmp / "EXAM.dat.hat"),
                          beforeCapture = readFile(tmp / "EXAM.dat.cap");
        const RunResult r = runOn(tmp.path(), "EXAM", "n\ny\n1\nn\n", deckOf(10, 1));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "sheets=1 records=1 errors=0\n");
        const std::string suffix = "." + std::to_string(n);
        EXPECT_EQ(readFile(tmp / ("EXAM.dat" + suffix)), beforeData);
        EXPECT_EQ(readFile(tmp / ("EXAM.dat.hat" + suffix)), beforeErrors);
        EXPECT_EQ(readFile(tmp / ("EXAM.dat.cap" + suffix)), beforeCapture);
        // Where they go, asked before; where they went, in the summary. An empty file
        // (the second time, the error file) has nothing to keep and is written on.
        std::string list;
        for (const std::string name : {"EXAM.dat", "EXAM.dat.hat", "EXAM.dat.cap"})
            if (name != "EXAM.dat.hat" || !beforeErrors.empty()) list += "\n  " + name + " -> " + name + suffix;
        EXPECT_EQ(fs::exists(tmp / ("EXAM.dat.hat" + suffix)), !beforeErrors.empty());
        EXPECT_NE(r.err.find("şu adlarla saklanacak:" + list + "\n"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Eski dosyalar saklandı:" + list + "\n"), std::string::npos) << r.err;
        EXPECT_EQ(readFile(tmp / "EXAM.dat"), recordOf(10, 1) + "\r\n");
        EXPECT_EQ(readFile(tmp / "EXAM.dat.hat"), "");
    }
    EXPECT_EQ(readFile(tmp / "EXAM.dat.1"), data);
    EXPECT_EQ(readFile(tmp / "EXAM.dat.hat.1"), errors);
    EXPECT_EQ(readFile(tmp / "EXAM.dat.cap.1"), capture);
}

} // namespace
} // namespace tarvel::robust
