// tarvel-run through its real executable: options, the answers file, the exit
// statuses, the closing line, and whole runs on the simulated USB library.
#include "cli/run_tarvel.h"
#include "common/cp1254.h"
#include "support/files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using tarvel::operator""_cp;
using tarvel::test::readFile;
using tarvel::test::writeFile;

using Result = tarvel::test::RunResult;

class TarvelRun : public tarvel::test::TarvelRunTest {
protected:
    void SetUp() override
    {
        TarvelRunTest::SetUp();
        if (HasFatalFailure()) return;
        // USB connection; every other line takes its default.
        writeFile(folder / "sekonic.ini", "2\r\n");
        writeFile(folder / "L.fmt", "2=48=8=N=*= =\r\n01=01=01=04=0=D=ABCD=K=AD=\r\n");
    }

    // Runs tarvel-run in `dir` with the arguments (already quoted) and environment.
    Result run(const std::string& args, const std::string& env = "")
    {
        return tarvel::test::runTarvel(dir, binDir, env, args);
    }
    std::string answers(const std::string& lines)
    {
        writeFile(dir / "answers.txt", lines);
        return " --answers answers.txt";
    }
    std::string simulator(const std::string& deck)
    {
        writeFile(dir / "deck.txt", deck);
        return "OMRAPI_SIM_DECK='" + (dir / "deck.txt").string() + "'";
    }
};

TEST_F(TarvelRun, BadUsage)
{
    for (const char* args : {"--bogus", "--folder", "--layout A --layout B", "--folder /no/such/dir"}) {
        SCOPED_TRACE(args);
        const Result r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("usage"), std::string::npos);
    }
    const Result r = run("--folder program --answers missing.txt");
    EXPECT_EQ(r.status, 2);
}

TEST_F(TarvelRun, MissingLayoutAndNoDataFileEndWithoutClosingLine)
{
    Result r = run("--folder program --layout NOPE --data EXAM");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // the message in UTF-8 on standard error
    EXPECT_NE(r.err.find("Dosya bulunamadı. Lütfen"), std::string::npos);

    r = run("--folder program --layout ../program/L --data EXAM"); // a path is no layout name
    EXPECT_EQ(r.status, 2);

    r = run("--folder program --layout L" + answers("\n")); // empty file name: none chosen
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Dosya Aç"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / ".dat"));
}

TEST_F(TarvelRun, AppendQuestionAnswersAndExitStatuses)
{
    struct Case {
        std::string answers;
        int status;
        std::string closing;
        std::string fileAfter;
    } cases[] = {
        {.answers = "i\n",
         .status = 1,
         .closing = "sheets=0 records=3 errors=0\n",
         .fileAfter = "AAAA\r\nBBBB\r\nCCCC\r\n"}, // İptal ends the program
        {.answers = "c\n",
         .status = 1,
         .closing = "sheets=0 records=3 errors=0\n",
         .fileAfter = "AAAA\r\nBBBB\r\nCCCC\r\n"},
        // asked again after an answer it does not know; Hayır, confirmed, empties the file
        // (kept as EXAM.dat.1), and No to the empty hopper (no deck) ends the run
        {.answers = "maybe\nh\ny\nh\n", .status = 0, .closing = "sheets=0 records=0 errors=0\n", .fileAfter = ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers);
        writeFile(dir / "EXAM.dat", "AAAA\r\nBBBB\r\nCCCC\r\n");
        // no deck: the hopper is empty at once, and the run's question takes no answer
        const Result r =
            run("--folder program --layout L --data EXAM" + answers(c.answers), haveSimulator() ? simulator("") : "");
        if (c.status == 0 && !haveSimulator()) continue;
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, c.closing);
        EXPECT_EQ(readFile(dir / "EXAM.dat"), c.fileAfter);
        const std::string q =
            "Daha önceden okutulan kağıt sayısı : 3\n"
            "Bu kağıtlar";
        EXPECT_NE(r.err.find(q), std::string::npos);
        EXPECT_NE(r.err.find("eklensin mi? [y/n/c]"), std::string::npos);
        if (c.status == 0) {
            EXPECT_EQ(readFile(dir / "EXAM.dat.1"), "AAAA\r\nBBBB\r\nCCCC\r\n");
            EXPECT_NE(r.err.find("EXAM.dat -> EXAM.dat.1\n"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("Eski dosyalar saklandı:\n  EXAM.dat -> EXAM.dat.1\n"), std::string::npos) << r.err;
        }
    }
}

TEST_F(TarvelRun, AnswersRunningOutExitThreeWithFilesClosed)
{
    writeFile(dir / "EXAM.dat", "AAAA\r\n");
    const Result r = run("--folder program --layout L --data EXAM" + answers(""));
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "sheets=0 records=1 errors=0\n");
    EXPECT_NE(r.err.find("eklensin mi? [y/n/c]"), std::string::npos);
}

TEST_F(TarvelRun, WholeRunOnTheSimulatedReader)
{
    if (!haveSimulator()) GTEST_SKIP() << "libOMRAPI.so not built";
    writeFile(folder / "L.fmt",
              "2=48=8=N=*= =\r\n01=01=01=04=0=D=ABCD=K=AD=\r\n"
              "01=01=01=03=0=D=0123456789=R=NO==SIRA\r\n");
    fs::create_directories(dir / "out");
    const Result r = run("--folder program --layout L --data out/EXAM" +
                             answers("5\nn\n"), // the counter, then No to the empty hopper
                         simulator("sheet\nfront\n.F..\n....\nsheet\nfront\nF...\n....\n"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "sheets=2 records=2 errors=0\n");
    // relative to the folder tarvel-run was started in, with the extension rule
    EXPECT_EQ(readFile(dir / "out" / "EXAM.dat"), " A  005\r\nA   006\r\n");
    EXPECT_NE(r.err.find("SIRA alanını giriniz (Artan numaralar) [1]"), std::string::npos);
    EXPECT_NE(r.err.find("Devam edilecek mi? [y/n]"), std::string::npos);
    EXPECT_EQ(readFile(folder / "sekonic.ini"), "2\r\n"); // nothing saved back
}

TEST_F(TarvelRun, SettingsLayoutIsTheDefaultAndAnswersComeFromStandardInput)
{
    if (!haveSimulator()) GTEST_SKIP() << "libOMRAPI.so not built";
    // 32 lines: connection USB, line 32 the last layout
    std::string ini = "2\r\n";
    for (int i = 2; i <= 31; ++i) ini += i == 6 ? "dat\r\n" : "\r\n";
    ini += "L\r\n";
    writeFile(folder / "sekonic.ini", ini);
    writeFile(dir / "in.txt", "EXAM\nh\n");
    const fs::path out = dir / "o.txt";
    const std::string cmd = "cd '" + dir.string() + "' && " + simulator("sheet\nfront\n.F..\n....\n") + " '" +
                            (binDir / "tarvel-run").string() + "' --folder program <in.txt >'" + out.string() +
                            "' 2>/dev/null";
    const int raw = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    EXPECT_EQ(readFile(out), "sheets=1 records=1 errors=0\n");
    EXPECT_TRUE(fs::exists(dir / "EXAM.dat"));
}

} // namespace

namespace {

// File names are the system's UTF-8: Turkish letters in the program folder, the data
// file's folder and name; layouts whose names are not all capitals, read by the names
// the list shows; an old Windows-1254 name appended to; a name the code page cannot hold.
TEST_F(TarvelRun, NamesAreTheSystemsOwn)
{
    if (!haveSimulator()) GTEST_SKIP() << "libOMRAPI.so not built";
    const fs::path turkishFolder = dir / "SINIFLAR_ÖĞ";
    fs::create_directories(turkishFolder);
    writeFile(turkishFolder / "sekonic.ini", "2\r\n");
    const std::string layout = "2=48=8=N=*= =\r\n01=01=01=04=0=D=ABCD=K=AD=\r\n";
    writeFile(turkishFolder / "form1.fmt", layout);
    writeFile(turkishFolder / "Test.FMT", layout);
    writeFile(turkishFolder / "ÖĞRENCİ.fmt", layout);
    const fs::path desk = dir / "Masaüstü";
    fs::create_directories(desk);

    struct Case {
        std::string layoutName, data;
    } cases[] = {
        {.layoutName = "FORM1", .data = "sınav1"},
        {.layoutName = "TEST", .data = "sınav2"},
        {.layoutName = "ÖĞRENCİ", .data = "öğrenci"},
        {.layoutName = "form1", .data = "日本"}, // a name Windows-1254 cannot hold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layoutName + " " + c.data);
        const Result r = run("--folder 'SINIFLAR_ÖĞ' --layout '" + c.layoutName + "' --data 'Masaüstü/" + c.data + "'" +
                                 answers("n\n"),
                             simulator("sheet\nfront\n.F..\n....\n"));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "sheets=1 records=1 errors=0\n");
        EXPECT_EQ(readFile(desk / (c.data + ".dat")), " A  \r\n") << "under exactly the name given";
        EXPECT_TRUE(fs::exists(desk / (c.data + ".dat.cap"))) << "the capture beside it, under its name";
    }
    // Nothing but the four files the runs were given, each with its capture.
    int files = 0;
    for (const auto& e : fs::directory_iterator(desk))
        if (e.path().extension() != ".cap") ++files;
    EXPECT_EQ(files, 4);
}

TEST_F(TarvelRun, OldWindows1254DataFileIsFoundAndAppendedTo)
{
    if (!haveSimulator()) GTEST_SKIP() << "libOMRAPI.so not built";
    const fs::path old = dir / "sınav1.dat"_cp; // as an old Windows program wrote it
    writeFile(old, "BBBB\r\nCCCC\r\n");
    const Result r =
        run("--folder program --layout L --data 'sınav1'" + answers("e\nn\n"), simulator("sheet\nfront\n.F..\n....\n"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "sheets=1 records=3 errors=0\n");
    EXPECT_NE(r.err.find("okutulan kağıt sayısı : 2"), std::string::npos);
    EXPECT_EQ(readFile(old), "BBBB\r\nCCCC\r\n A  \r\n");
    EXPECT_FALSE(fs::exists(dir / "sınav1.dat")) << "no second file beside the old one";
}

TEST_F(TarvelRun, RunStartedElsewhereWritesWhereItShould)
{
    if (!haveSimulator()) GTEST_SKIP() << "libOMRAPI.so not built";
    // Started in a folder beside the program folder, with the program folder named by a
    // relative path: the layout comes from the program folder, the data file lands
    // relative to where tarvel-run was started, not in the program folder.
    fs::create_directories(dir / "elsewhere" / "out");
    writeFile(dir / "elsewhere" / "answers.txt", "n\n");
    writeFile(dir / "elsewhere" / "deck.txt", "sheet\nfront\n.F..\n....\n");
    const std::string cmd = "cd '" + (dir / "elsewhere").string() + "' && OMRAPI_SIM_DECK='" +
                            (dir / "elsewhere" / "deck.txt").string() + "' '" + (binDir / "tarvel-run").string() +
                            "' --folder ../program --layout l --data out/EXAM --answers answers.txt"
                            " >/dev/null 2>&1 </dev/null";
    const int raw = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    EXPECT_EQ(readFile(dir / "elsewhere" / "out" / "EXAM.dat"), " A  \r\n");
    EXPECT_FALSE(fs::exists(folder / "out"));
    EXPECT_FALSE(fs::exists(folder / "EXAM.dat"));
}

} // namespace

namespace {

using namespace std::string_literals;

// An answers file as Notepad saves it (UTF-8 with a byte-order mark), and the same
// answers saved in Windows-1254: the typed letters reach the data file either way.
TEST_F(TarvelRun, AnswersFileWithAByteOrderMarkOrInWindows1254)
{
    if (!haveSimulator()) GTEST_SKIP() << "libOMRAPI.so not built";
    writeFile(folder / "L.fmt",
              "2=48=8=N=*= =\r\n01=01=01=04=0=D=ABCD=K=AD=\r\n01=01=01=10=0=D= =D=Oturum=Oturum=\r\n");
    for (const std::string& typed : {"\xEF\xBB\xBF"
                                     "ŞUBAT ığüİ\r\nn\r\n"s,
                                     "ŞUBAT ığüİ\r\nn\r\n"_cp + ""s}) {
        SCOPED_TRACE(typed.substr(0, 3));
        fs::remove(dir / "EXAM.dat");
        const Result r = run("--folder program --layout L --data EXAM --no-capture" + answers(typed),
                             simulator("sheet\nfront\n.F..\n....\n"));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(readFile(dir / "EXAM.dat"), " A  "s + "ŞUBAT ığüİ"_cp + "\r\n");
    }
}

TEST_F(TarvelRun, FoldersThatAreNoProgramFoldersAreNamedInBothLanguages)
{
    const Result missing = run("--folder nowhere");
    EXPECT_EQ(missing.status, 2);
    const std::string nowhere = (dir / "nowhere").string();
    EXPECT_EQ(missing.err.rfind("tarvel-run: Program klasörü bulunamadı: " + nowhere +
                                    "\ntarvel-run: The program folder was not found: " + nowhere + "\n",
                                0),
              0u)
        << missing.err;
    EXPECT_NE(missing.err.find("usage"), std::string::npos);

    // An empty folder: no settings, no layout. Named, with the way to give another,
    // before the run's own message about the missing layout.
    fs::create_directories(dir / "empty");
    const Result empty = run("--folder empty");
    EXPECT_EQ(empty.status, 2);
    const std::string named =
        "Program klasöründe ayar dosyası (sekonic.ini) ve form dosyası (.fmt) yok: " + (dir / "empty").string() +
        "\n            Başka bir klasör için: tarvel-run --folder";
    EXPECT_NE(empty.err.find(named), std::string::npos) << empty.err;
    EXPECT_LT(empty.err.find(named), empty.err.find("Dosya bulunamadı."));
    // A program folder says nothing of the kind.
    EXPECT_EQ(run("--folder program").err.find("--folder"), std::string::npos);
}

} // namespace
