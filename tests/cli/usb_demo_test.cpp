// Whole reading runs on the demo program folder through the terminal front end and
// the simulated USB library.
#include "common/text1254.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

using tarvel::test::readFile;
using tarvel::test::writeFile;

// Lines of a CR LF file, without the CR LF.
std::vector<std::string> records(const fs::path& p)
{
    std::vector<std::string> out;
    const std::string text = readFile(p);
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        out.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "a partial line at the end of " << p;
    return out;
}

std::vector<std::string> lines(const fs::path& p)
{
    std::vector<std::string> out;
    std::istringstream in(readFile(p));
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

int count(const std::vector<std::string>& v, const std::string& s)
{
    return static_cast<int>(std::count(v.begin(), v.end(), s));
}

fs::path binFolder()
{
    if (const char* v = std::getenv("TARVEL_BIN_DIR")) return v;
    return fs::read_symlink("/proc/self/exe").parent_path(); // built beside tarvel-run
}

fs::path sourceFolder()
{
    if (const char* v = std::getenv("TARVEL_SOURCE_DIR")) return v;
    return TARVEL_SOURCE_FOLDER;
}

// The record width of the demo's SINAV layout: number 8, name 12, booklet 1, four
// answer blocks of 20, session 10, counter 6.
constexpr size_t kSinavWidth = 8 + 12 + 1 + 80 + 10 + 6;

class UsbDemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        bin = binFolder();
        std::random_device rd;
        folder = fs::temp_directory_path() / ("tarvel-usb-demo-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(folder);
        fs::copy(sourceFolder() / "examples" / "demo", folder, fs::copy_options::recursive);
    }
    void TearDown() override
    {
        std::error_code ec;
        if (!HasFailure()) fs::remove_all(folder, ec);
    }

    // The settings file with line n (from 1) replaced.
    void setting(int n, const std::string& value)
    {
        std::vector<std::string> ls;
        const std::string text = readFile(folder / "sekonic.ini");
        size_t start = 0;
        for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            ls.push_back(text.substr(start, end - start));
        ls.at(static_cast<size_t>(n - 1)) = value;
        std::string out;
        for (const auto& l : ls) out += l + "\r\n";
        writeFile(folder / "sekonic.ini", out);
    }

    std::string command(const std::string& env, const std::string& answers) const
    {
        writeFile(folder / "answers.run", answers);
        return "cd '" + folder.string() + "' && OMRAPI_SIM_DECK='" + (folder / "sinav.deck").string() +
               "' OMRAPI_SIM_LOG='" + (folder / "calls.log").string() + "' " + env + " '" +
               (bin / "tarvel-run").string() +
               "' --folder . --layout SINAV --data EXAM --answers answers.run >out.txt 2>err.txt";
    }
    int run(const std::string& env, const std::string& answers)
    {
        const int raw = std::system(command(env, answers).c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    std::string err() const { return readFile(folder / "err.txt"); }

    fs::path bin, folder;
};

TEST_F(UsbDemo, TheDeckIsReadIntoTheDataAndErrorFiles)
{
    ASSERT_EQ(run("", readFile(folder / "answers.txt")), 0) << err();
    EXPECT_EQ(readFile(folder / "out.txt"), "sheets=22 records=18 errors=4\n");

    const auto data = records(folder / "EXAM.dat");
    ASSERT_EQ(data.size(), 18u);
    for (const auto& r : data) EXPECT_EQ(r.size(), kSinavWidth) << r;
    EXPECT_EQ(data.front().substr(0, 20), tarvel::utf8ToCp1254("20260101AYŞE YILMAZ "));
    EXPECT_EQ(data.front().substr(101), "2026-BAHAR000001");
    // A double mark on question 5 and a blank question 12.
    EXPECT_EQ(data[3].substr(0, 21), tarvel::utf8ToCp1254("20260122ALİ ÇELİK   D"));
    EXPECT_EQ(data[3][21 + 4], '*');
    EXPECT_EQ(data[3][21 + 11], ' ');
    EXPECT_EQ(data.back().substr(21, 80), std::string("ABCDE")
                                              .append("ABCDE")
                                              .append("ABCDE")
                                              .append("ABCDE")
                                              .append("ABCDE")
                                              .append("ABCDE")
                                              .append("ABCDE")
                                              .append("ABCDE")
                                              .append("ABCDE")
                                              .append("ABCDE")
                                              .append("ABCDE")
                                              .append("ABCDE")
                                              .append("ABCDE")
                                              .append("ABCDE")
                                              .append("ABCDE")
                                              .append("ABCDE"));
    // The summary on standard error names the two sheets without a record by their
    // places in the run, and leaves out the empty hopper, through which no sheet went.
    const std::string e = err();
    for (const char* line : {"Okuma bitti: tepside kağıt kalmadı. (Tepsi Boş)\n",
                             "Beslenen kağıt: 24, kaydedilen: 18, hatalı: 4, kaydı olmayan: 2\n",
                             "Yeniden okutulacak kağıtlar:\n  14. kağıt: Çift kağıt geçti - okuyucu geçti\n"
                             "  17. kağıt: Ana gövde : Kapak açık - \"Evet\" ile devam edildi\n"})
        EXPECT_NE(e.find(line), std::string::npos) << line << "\nin\n" << e;
    EXPECT_EQ(e.find("25. kağıt"), std::string::npos);
    // The double-fed and the cover-open sheets are passed over: no record, no count.
    for (const auto& r : data) {
        EXPECT_EQ(r.find(tarvel::utf8ToCp1254("MERVE")), std::string::npos);
        EXPECT_EQ(r.find(tarvel::utf8ToCp1254("OĞUZ")), std::string::npos);
    }

    const auto errors = records(folder / "EXAM.dat.hat");
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0].substr(0, 8), "20260 57"); // a digit left out
    EXPECT_EQ(errors[1][20], '*');                 // two booklet types
    // The crumpled sheet never reached the decoders: error marks, not the last sheet.
    EXPECT_EQ(errors[2], std::string(kSinavWidth, '*'));
    EXPECT_EQ(errors[3], std::string(101, ' ') + "2026-BAHAR000020"); // the blank sheet

    const auto log = lines(folder / "calls.log");
    ASSERT_GE(log.size(), 7u);
    const std::vector<std::string> setUp = {"OMR_CloseDevice",
                                            "OMR_OpenDeviceUSB",
                                            "OMR_Reset",
                                            "OMR_SetReadingMethod 3 0",
                                            "OMR_SetNumberOfColumnsToRead 48",
                                            "OMR_GetMachineName [16]",
                                            "OMR_GetDeviceInfo"};
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 7), setUp);
    EXPECT_EQ(count(log, "OMR_FeedSheet"), 25);
    // The timing-line check asked for the layout's 50 lines on every sheet with marks.
    EXPECT_EQ(count(log, "OMR_GetMarks 0 {0 50 48} [2400]"), 22);
    // After the double feed and after the open cover the reader is set up again.
    EXPECT_EQ(count(log, "OMR_OpenDeviceUSB"), 3);
    // The faulty-sheet path ejects to the reject tray; so do the status and
    // timing-line rules with a second tray.
    EXPECT_EQ(count(log, "OMR_EjectSheet 2"), 4 + 2 + 1 + 2);
    EXPECT_EQ(log.back(), "OMR_EjectSheet 2");
    EXPECT_TRUE(err().find("Tepsi Boş ") != std::string::npos);
}

TEST_F(UsbDemo, EnglishWithoutASecondTray)
{
    setting(3, " 0 ");  // no second output tray
    setting(27, " 1 "); // English
    // Without a second tray the minor double feed is asked too; then the cover, the
    // crumpled sheet's timing-line question (Yes: the faulty-sheet path, whose error
    // file needs a second tray) and the empty hopper.
    ASSERT_EQ(run("", "2026-BAHAR\n1\ny\ny\ny\nn\n"), 0) << err();
    const std::string e = err();
    EXPECT_NE(e.find("Double feed error\nContinue?"), std::string::npos) << e;
    EXPECT_NE(e.find("Main body: Cover open\nContinue?"), std::string::npos) << e;
    EXPECT_NE(e.find("Sheet empty\nContinue?"), std::string::npos) << e;
    EXPECT_NE(e.find("Okuma çizgisi sayısı yanlış  48 -  50"), std::string::npos) << e;
    // The summary follows the language: both asked statuses answered Yes.
    EXPECT_NE(e.find("Reading ended: the hopper is empty. (Sheet empty)\n"
                     "Sheets fed: 24, recorded: 21, bad: 1, without a record: 2\n"),
              std::string::npos)
        << e;
    EXPECT_NE(e.find("  sheet 14: Double feed error - went on after \"Yes\"\n"
                     "  sheet 17: Main body: Cover open - went on after \"Yes\"\n"),
              std::string::npos)
        << e;
    const auto log = lines(folder / "calls.log");
    // Without a second tray the marking checks do not run: only the crumpled sheet is
    // faulty, and the faulty-sheet path ejects it to tray 2 whatever the setting.
    EXPECT_EQ(readFile(folder / "out.txt"), "sheets=22 records=21 errors=1\n");
    EXPECT_EQ(count(log, "OMR_EjectSheet 2"), 1);
    EXPECT_EQ(log.back(), "OMR_EjectSheet 1");
    EXPECT_FALSE(fs::exists(folder / "EXAM.dat.hat"));
}

TEST_F(UsbDemo, ImprinterAndBackUnitFromTheDeviceWord)
{
    setting(13, " 1 "); // imprinter used
    setting(14, "12");
    setting(15, " 1 "); // sequence number
    setting(16, " 1 "); // "Sinav Okundu"
    setting(28, " 1 "); // "Sinav Okunmadi"
    ASSERT_EQ(run("OMRAPI_SIM_INFO=1010000 OMRAPI_SIM_NAME=SR-DEMO", readFile(folder / "answers.txt")), 0) << err();
    const auto log = lines(folder / "calls.log");
    EXPECT_GE(count(log, "OMR_SetBackSensorUnit 0"), 1);
    EXPECT_GE(count(log, "OMR_SetPrintPosition 12"), 1);
    auto imprint = [](const std::string& text) {
        std::string t = text;
        t.resize(42, ' ');
        return "OMR_SetPrintString 1 \"" + t + "\"";
    };
    EXPECT_EQ(count(log, imprint(" 1 Sinav Okundu")), 1);
    EXPECT_EQ(count(log, imprint(" 18 Sinav Okundu")), 1);
    // Sheets the validation marks faulty are still imprinted, as unread.
    EXPECT_EQ(count(log, imprint(" 9 Sinav Okunmadi")), 1);
    // 18 records and the 3 sheets that the validation only marks faulty.
    EXPECT_EQ(count(log, "OMR_SetPrintOrder 1 2 3"), 21);
}

TEST_F(UsbDemo, SetUpThatCannotOpenEndsTheProgram)
{
    EXPECT_EQ(run("OMRAPI_SIM_OPEN_FAIL=all OMRAPI_SIM_COLUMNS_FAIL=all", "e\nh\n"), 1);
    EXPECT_NE(err().find("Optik Okuyucu sütun sayısı ayarlanamadı"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "EXAM.dat"));
}

TEST_F(UsbDemo, AKilledRunLeavesOnlyWholeRecords)
{
    const std::string cmd = command("OMRAPI_SIM_FEED_DELAY_MS=40", readFile(folder / "answers.txt"));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setpgid(0, 0);
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Wait for a few records, then end the process without warning.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
        if (fs::exists(folder / "EXAM.dat") && fs::file_size(folder / "EXAM.dat") >= 5 * (kSinavWidth + 2)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(-pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    const auto data = records(folder / "EXAM.dat"); // fails on a partial line
    EXPECT_GE(data.size(), 5u);
    EXPECT_LT(data.size(), 18u);
    for (const auto& r : data) EXPECT_EQ(r.size(), kSinavWidth);
}

} // namespace
