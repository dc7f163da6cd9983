// The files a run opens, through tarvel-run: one run per data file (a second process on
// the same file is refused and writes nothing), and folders or named pipes in place of
// the settings file, the layout, the data file and the error file (a message, never a
// hang or an abort).
#include "robust_support.h"

#include <sys/stat.h>

namespace tarvel::robust {
namespace {

using namespace std::chrono_literals;

const std::string kInUse = "EXAM.dat dosyası başka bir okumada kullanılıyor";

TEST(OneRunPerDataFile, ASecondProcessIsRefusedAndTheFirstKeepsEveryRecord)
{
    TempDir tmp;
    copyProgramFolder("usb", tmp / "program");
    constexpr int kSheets = 100;
    writeFile(tmp / "deck.txt", deckOf(1, kSheets));
    writeFile(tmp / "answers.txt", "1\nn\n");
    ChildOptions options;
    options.args = robustRunArgs();
    // Ten milliseconds a sheet: the first run is still reading when the second comes.
    options.env = {"OMRAPI_SIM_DECK=" + (tmp / "deck.txt").string(), "OMRAPI_SIM_FEED_DELAY_MS=10"};
    options.cwd = tmp.path();
    options.out = tmp / "first.out";
    options.err = tmp / "first.err";
    Child first(options);
    ASSERT_TRUE(firstRecordWritten(first, tmp / "EXAM.dat", tmp / "first.err"));

    // A second run on the same file, from another folder: replacing it (No) would empty
    // it under the first, appending (Yes) would interleave counters.
    fs::create_directories(tmp / "second");
    copyProgramFolder("usb", tmp / "second" / "program");
    writeFile(tmp / "second" / "deck.txt", deckOf(500, 3));
    for (const char* answer : {"n", "y"}) {
        SCOPED_TRACE(answer);
        writeFile(tmp / "second" / "answers.txt", std::string(answer) + "\n1\nn\n");
        const RunResult r = runTarvel(tmp / "second",
                                      {"--folder", "program", "--layout", "ROBUST", "--data", (tmp / "EXAM").string(),
                                       "--answers", "answers.txt"},
                                      {"OMRAPI_SIM_DECK=" + (tmp / "second" / "deck.txt").string()});
        ASSERT_FALSE(r.timedOut);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(r.out, "") << "a refused run prints no closing line";
        EXPECT_NE(r.err.find(kInUse), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("kağıt sayısı"), std::string::npos) << "asked about a file it may not use";
    }
    EXPECT_FALSE(first.wait(0ms)) << "the first run ended before the second was tried; the machine is too slow";

    ASSERT_TRUE(first.wait(60s)) << "the first run did not end";
    EXPECT_EQ(first.exitStatus(), 0) << readFile(tmp / "first.err");
    EXPECT_EQ(readFile(tmp / "first.out"), "sheets=100 records=100 errors=0\n");
    const auto records = wholeRecords(readFile(tmp / "EXAM.dat"));
    ASSERT_EQ(records.size(), size_t{kSheets});
    for (int n = 1; n <= kSheets; ++n) EXPECT_EQ(records[static_cast<size_t>(n - 1)], recordOf(n, n));
}

enum class Kind { Folder, Pipe };

struct KindCase {
    const char* name;
    std::string path; // relative to the test folder
    bool secondTray;  // the error file is used
    int status;
    std::string out;
    std::string message; // on standard error, UTF-8
};

TEST(FileKinds, FoldersAndPipesInPlaceOfTheFilesGetAMessage)
{
    const std::string notAFile = " bir dosya değil (bir klasör ya da özel bir dosya)";
    const KindCase cases[] = {
        // Defaults, as without a settings file: "Com1", and COM1 of the program folder is
        // no port, so the run ends at once with the port message.
        {"settings file", "program/sekonic.ini", false, 1, "sheets=0 records=0 errors=0\n",
         "Ayar dosyası sekonic.ini" + notAFile},
        // The Read command finds no layout file.
        {"layout", "program/ROBUST.fmt", false, 2, "", "Dosya bulunamadı"},
        {"data file", "EXAM.dat", false, 2, "", "EXAM.dat" + notAFile},
        {"error file", "EXAM.dat.hat", true, 2, "", "EXAM.dat.hat" + notAFile},
    };
    for (const auto& c : cases) {
        for (Kind kind : {Kind::Folder, Kind::Pipe}) {
            SCOPED_TRACE(std::string(c.name) + (kind == Kind::Folder ? " as a folder" : " as a named pipe"));
            TempDir tmp;
            const fs::path folder = copyProgramFolder("usb", tmp / "program");
            fs::create_symlink("/dev/null", folder / "COM1");
            if (c.secondTray) writeFile(folder / "sekonic.ini", "2\r\n0\r\n1\r\n");
            const fs::path target = tmp / c.path;
            fs::remove(target);
            if (kind == Kind::Folder) fs::create_directory(target);
            else ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);
            writeFile(tmp / "deck.txt", deckOf(1, 3));
            writeFile(tmp / "answers.txt", "1\nn\n");
            const RunResult r = runTarvel(
                tmp.path(), {"--folder", "program", "--layout", "ROBUST", "--data", "EXAM", "--answers", "answers.txt"},
                {"OMRAPI_SIM_DECK=" + (tmp / "deck.txt").string()}, 20s);
            ASSERT_FALSE(r.timedOut) << "hung";
            EXPECT_EQ(r.signal, 0);
            EXPECT_EQ(r.status, c.status) << r.err;
            EXPECT_EQ(r.out, c.out);
            EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
            // Left as it was, and no record written anywhere.
            EXPECT_EQ(fs::is_directory(target), kind == Kind::Folder);
            EXPECT_EQ(fs::is_fifo(target), kind == Kind::Pipe);
            if (c.status == 2) {
                EXPECT_FALSE(fs::exists(tmp / "EXAM.dat") && fs::is_regular_file(tmp / "EXAM.dat"))
                    << "a refused run made the data file";
            }
        }
    }
}

} // namespace
} // namespace tarvel::robust
