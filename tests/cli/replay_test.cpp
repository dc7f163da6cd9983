// Capture and replay through the real tarvel-run: a batch read once (USB on the
// simulated library, serial on tarvel-reader-sim) is read again from its capture with
// another layout, and must give byte for byte what reading the sheets with that layout
// gives. Also the refusals, a damaged capture and the capture's own file rules.
#include "cli/run_tarvel.h"
#include "readers/capture_file.h"
#include "support/files.h"
#include "support/serial_sim_harness.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

using tarvel::test::readFile;
using tarvel::test::writeFile;

using Result = tarvel::test::RunResult;

// Ten timing lines; field 1 one answer per line on column 1 (lines 1-4), field 2 one
// answer per column on line 6 (columns 2-5).
const char* const kGood = "10=48=5==*==\r\n01=04=01=01=0=Y=ABCD=X=S1==\r\n06=06=02=05=0=D=ABCD=X=S2==\r\n";
// The same sheet with a wrong alphabet on field 2.
const char* const kWrongAlphabet = "10=48=5==*==\r\n01=04=01=01=0=Y=ABCD=X=S1==\r\n06=06=02=05=0=D=WXYZ=X=S2==\r\n";
// Field 2 one column wider: another reading window for a serial reader.
const char* const kOtherWindow = "10=48=5==*==\r\n01=04=01=01=0=Y=ABCD=X=S1==\r\n06=06=02=06=0=D=ABCDE=X=S2==\r\n";

// Sheet n (from 0): field 1 marks line 1 + n % 4, field 2 marks column 2 + (n / 4) % 4.
// Sheet `faulty` reports 9 timing lines (a faulty sheet with a second tray).
std::string deckOf(int sheets, bool backAndBarcode = false, int faulty = -1)
{
    std::string d;
    for (int n = 0; n < sheets; ++n) {
        d += "sheet\n";
        if (n == faulty) d += "lines 9\n";
        if (backAndBarcode) d += "barcode 4711" + std::to_string(1000 + n) + "\n";
        d += "front\n";
        for (int line = 1; line <= 10; ++line) {
            std::string g(6, '.');
            if (line == 1 + n % 4) g[0] = 'F';
            if (line == 6) g[1 + (n / 4) % 4] = '9';
            d += g + "\n";
        }
        if (backAndBarcode) {
            d += "back\n";
            for (int line = 1; line <= 10; ++line) d += line == 4 - n % 4 ? "A\n" : ".\n";
        }
    }
    return d;
}

// Offsets of the capture's whole records, the head's first, as the capture's reader
// finds them.
std::vector<size_t> recordOffsets(const std::string& cap)
{
    tarvel::CaptureReader reader;
    if (reader.openBytes(cap)) return {};
    std::vector<size_t> at{tarvel::captureMagic().size()};
    do {
        at.push_back(reader.wholeLength());
    } while (reader.skip() == tarvel::CaptureReader::Next::Sheet);
    at.pop_back(); // the end of the last record
    return at;
}

class Replay : public tarvel::test::TarvelRunTest {
protected:
    void SetUp() override
    {
        TarvelRunTest::SetUp();
        if (HasFatalFailure()) return;
        writeFile(folder / "GOOD.fmt", kGood);
        writeFile(folder / "WRONG.fmt", kWrongAlphabet);
        writeFile(folder / "OTHER.fmt", kOtherWindow);
    }

    // sekonic.ini with the given lines set (1-based), the others at their defaults.
    void settings(std::initializer_list<std::pair<int, const char*>> lines)
    {
        std::vector<std::string> v = {"2",  "0", "0", "0", "0", "dat", "00", "0", "",   "0",   "1000",
                                      "0",  "0", "",  "0", "0", "0",   "0",  "0", "02", "0",   "1",
                                      "28", "0", "",  "1", "0", "0",   "0",  "",  "0",  "GOOD"};
        for (auto [n, text] : lines) v[static_cast<size_t>(n - 1)] = text;
        std::string ini;
        for (const std::string& line : v) ini += line + "\r\n";
        writeFile(folder / "sekonic.ini", ini);
    }

    Result run(const std::string& args, const std::string& answers, const std::string& env = "")
    {
        writeFile(dir / "answers.txt", answers);
        return tarvel::test::runTarvel(dir, binDir, env + " timeout 60",
                                       "--folder program --answers answers.txt " + args);
    }
    std::string usb(const std::string& deck, const std::string& info = "0")
    {
        writeFile(dir / "deck.txt", deck);
        return "OMRAPI_SIM_DECK='" + (dir / "deck.txt").string() + "' OMRAPI_SIM_INFO=" + info;
    }

    // Reads the deck with the wrong layout (capture kept), then replays the capture
    // with the good one into B, and reads the deck again with the good layout into C:
    // B and C must be the same, data file and error file.
    void expectReplayMatchesReading(const std::string& deck, const std::string& info, const std::string& answers)
    {
        const Result a = run("--layout WRONG --data A", answers, usb(deck, info));
        ASSERT_EQ(a.status, 0) << a.err;
        ASSERT_TRUE(fs::exists(dir / "A.dat.cap"));
        const std::string capture = readFile(dir / "A.dat.cap");

        const Result b = run("--layout GOOD --data B --replay A.dat.cap", answers);
        ASSERT_EQ(b.status, 0) << b.err;
        const Result c = run("--layout GOOD --data C", answers, usb(deck, info));
        ASSERT_EQ(c.status, 0) << c.err;

        EXPECT_EQ(b.out, c.out);
        EXPECT_EQ(b.err, c.err);
        EXPECT_FALSE(readFile(dir / "C.dat").empty());
        EXPECT_EQ(readFile(dir / "B.dat"), readFile(dir / "C.dat"));
        EXPECT_EQ(readFile(dir / "B.dat.hat"), readFile(dir / "C.dat.hat"));
        EXPECT_NE(readFile(dir / "A.dat"), readFile(dir / "C.dat")) << "the wrong layout must read differently";
        // A replay keeps no capture and leaves the one it read as it was.
        EXPECT_FALSE(fs::exists(dir / "B.dat.cap"));
        EXPECT_EQ(readFile(dir / "A.dat.cap"), capture);
    }
};

TEST_F(Replay, UsbCaptureReadAgainWithTheCorrectedLayout)
{
    if (!haveSimulator()) GTEST_SKIP() << "libOMRAPI.so not built";
    settings({{1, "2"}, {3, "1"}}); // USB, second output tray
    expectReplayMatchesReading(deckOf(12, false, 3), "0", "n\n");
    EXPECT_FALSE(readFile(dir / "C.dat.hat").empty()) << "the deck has a faulty sheet";
    // A USB sheet of ten lines costs well under 1 kB.
    EXPECT_LT(fs::file_size(dir / "A.dat.cap"), 13u * 1024 / 4);
}

TEST_F(Replay, DoubleSidedUsbCaptureWithBarcode)
{
    if (!haveSimulator()) GTEST_SKIP() << "libOMRAPI.so not built";
    // USB, duplex machine, double-sided sheets, barcode; the device word names a back unit.
    settings({{1, "2"}, {4, "1"}, {5, "1"}, {12, "1"}});

    writeFile(folder / "GOOD.fmt",
              std::string(kGood) + "01=01=40=47=0=D=0123456789=A=BARKOD==\r\n" + "/01=04=01=01=0=Y=ABCD=X=B1==\r\n");
    writeFile(folder / "WRONG.fmt", std::string(kWrongAlphabet) + "01=01=40=47=0=D=0123456789=A=BARKOD==\r\n" +
                                        "/01=04=01=01=0=Y=DCBA=X=B1==\r\n");
    expectReplayMatchesReading(deckOf(6, true), "10000", "n\n");
    EXPECT_NE(readFile(dir / "C.dat").find("47111005"), std::string::npos) << readFile(dir / "C.dat");
}

TEST_F(Replay, UsbLayoutTheCaptureCannotServeIsRefusedBeforeTheRun)
{
    if (!haveSimulator()) GTEST_SKIP() << "libOMRAPI.so not built";
    settings({{1, "2"}});
    ASSERT_EQ(run("--layout GOOD --data A", "n\n", usb(deckOf(3))).status, 0);
    struct Case {
        const char* name;
        std::string layout;
        const char* says;
    } cases[] = {
        {.name = "more lines", .layout = "12=48=5==*==\r\n01=04=01=01=0=Y=ABCD=X=S1==\r\n", .says = "12 çizgi istiyor"},
        {.name = "a back face",
         .layout = std::string(kGood) + "/01=04=01=01=0=Y=ABCD=X=B1==\r\n",
         .says = "arka yüzü yok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(folder / "NEEDS.fmt", c.layout);
        const Result r = run("--layout NEEDS --data R --replay A.dat.cap", "n\n");
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(fs::exists(dir / "R.dat"));
    }
}

TEST_F(Replay, DamagedOrCutCaptureReplaysTheSheetsBeforeTheDamage)
{
    if (!haveSimulator()) GTEST_SKIP() << "libOMRAPI.so not built";
    settings({{1, "2"}});
    ASSERT_EQ(run("--layout GOOD --data A", "n\n", usb(deckOf(6))).status, 0);
    const std::string cap = readFile(dir / "A.dat.cap");
    const std::vector<size_t> at = recordOffsets(cap);
    ASSERT_EQ(at.size(), 1u + 6 + 1); // head, six sheets, the empty hopper
    const std::string whole = readFile(dir / "A.dat");
    // The first three records of the data file: the sheets before the damaged fourth.
    const size_t third = [&] {
        size_t p = 0;
        for (int k = 0; k < 3; ++k) p = whole.find("\r\n", p) + 2;
        return p;
    }();

    std::string flipped = cap;
    flipped[at[4] + 20] ^= 0x55;
    const std::string cut = cap.substr(0, at[4] + 30);
    for (const auto& [name, bytes] : {std::pair{"damaged", flipped}, std::pair{"cut short", cut}}) {
        SCOPED_TRACE(name);
        writeFile(dir / "D.cap", bytes);
        fs::remove(dir / "D.dat");
        const Result r = run("--layout GOOD --data D --replay D.cap", "n\n");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "sheets=3 records=3 errors=0\n");
        EXPECT_NE(r.err.find("4. kağıtta bozuk ya da eksik"), std::string::npos) << r.err;
        EXPECT_EQ(readFile(dir / "D.dat"), whole.substr(0, third));
        EXPECT_EQ(readFile(dir / "D.cap"), bytes) << "the capture read is never written";
    }

    writeFile(dir / "X.cap", "sheet\nfront\nF\n");
    const Result r = run("--layout GOOD --data X --replay X.cap", "");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("okuma kaydı değil"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "X.dat"));
    // The data file may not be the capture being read.
    writeFile(dir / "K.dat", cap);
    const Result self = run("--layout GOOD --data K --replay K.dat", "");
    EXPECT_EQ(self.status, 2);
    EXPECT_NE(self.err.find("okuma kaydının kendisi olamaz"), std::string::npos) << self.err;
    EXPECT_EQ(readFile(dir / "K.dat"), cap);
}

TEST_F(Replay, ReplaceKeepsTheOldCaptureAppendContinuesItNoCaptureKeepsNone)
{
    if (!haveSimulator()) GTEST_SKIP() << "libOMRAPI.so not built";
    settings({{1, "2"}});
    ASSERT_EQ(run("--layout GOOD --data E", "n\n", usb(deckOf(2))).status, 0);
    const std::string first = readFile(dir / "E.dat.cap");
    // Replace: the previous capture is kept under the next free name, as the data file.
    const std::string firstData = readFile(dir / "E.dat");
    const Result replaced = run("--layout GOOD --data E", "n\ny\nn\n", usb(deckOf(3)));
    ASSERT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_EQ(readFile(dir / "E.dat.cap.1"), first);
    EXPECT_EQ(readFile(dir / "E.dat.1"), firstData);
    EXPECT_NE(replaced.err.find("  E.dat -> E.dat.1\n  E.dat.cap -> E.dat.cap.1\n"), std::string::npos) << replaced.err;
    // Append: the second batch follows the first in one capture, and a replay of it
    // (going on past the first batch's empty hopper) gives the whole data file.
    ASSERT_EQ(run("--layout GOOD --data E", "y\nn\n", usb(deckOf(5))).status, 0);
    EXPECT_FALSE(fs::exists(dir / "E.dat.cap.2"));
    const Result r = run("--layout GOOD --data F --replay E.dat.cap", "y\nn\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "sheets=8 records=8 errors=0\n");
    EXPECT_EQ(readFile(dir / "F.dat"), readFile(dir / "E.dat"));

    ASSERT_EQ(run("--layout GOOD --data G --no-capture", "n\n", usb(deckOf(2))).status, 0);
    EXPECT_TRUE(fs::exists(dir / "G.dat"));
    EXPECT_FALSE(fs::exists(dir / "G.dat.cap"));
}

class SerialReplay : public Replay {};

TEST_F(SerialReplay, SerialCaptureReplaysWithTheSameWindowsAndRefusesOthers)
{
    if (!fs::exists(binDir / "tarvel-reader-sim")) GTEST_SKIP() << "tarvel-reader-sim not built";
    settings({{1, "0"}, {3, "1"}}); // Com1, second output tray
    std::string direct;
    {
        tarvel::test::ReaderSimProcess sim(folder, deckOf(6, false, 3));
        const Result a = run("--layout GOOD --data A", "n\n");
        ASSERT_EQ(a.status, 0) << a.err;
        direct = a.out;
    }
    ASSERT_TRUE(fs::exists(dir / "A.dat.cap"));
    const Result b = run("--layout GOOD --data B --replay A.dat.cap", "n\n");
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(b.out, direct);
    EXPECT_FALSE(readFile(dir / "A.dat").empty());
    EXPECT_EQ(readFile(dir / "B.dat"), readFile(dir / "A.dat"));
    EXPECT_EQ(readFile(dir / "B.dat.hat"), readFile(dir / "A.dat.hat"));
    EXPECT_FALSE(fs::exists(dir / "B.dat.cap"));

    const Result other = run("--layout OTHER --data O --replay A.dat.cap", "n\n");
    EXPECT_EQ(other.status, 2);
    EXPECT_NE(other.err.find("2. pencere farklı"), std::string::npos) << other.err;
    EXPECT_FALSE(fs::exists(dir / "O.dat"));
}

TEST_F(SerialReplay, ALinkOutOfStepReplaysAsItWasRead)
{
    if (!fs::exists(binDir / "tarvel-reader-sim")) GTEST_SKIP() << "tarvel-reader-sim not built";
    // Garbage for sheet 2's status and a late line after every reply, at a real line
    // speed with adapter packets: whatever came unasked, and wherever the run dropped
    // it, the replay meets it at the same place and reads the same.
    settings({{1, "0"}, {3, "1"}}); // Com1, second output tray
    std::string direct, said;
    {
        tarvel::test::ReaderSimProcess sim(
            folder, deckOf(6, false, 3),
            {"--garbage", "2", "--extra-line", "--line-pause", "30", "--baud", "19200", "--packet-ms", "16"});
        const Result a = run("--layout GOOD --data A", "y\nn\n");
        ASSERT_EQ(a.status, 0) << a.err;
        direct = a.out;
        said = a.err;
    }
    EXPECT_EQ(direct, "sheets=5 records=4 errors=1\n");
    EXPECT_NE(said.find("Okuyucudan gelen: <DEL>#<NAK>"), std::string::npos) << said;
    const Result b = run("--layout GOOD --data B --replay A.dat.cap", "y\nn\n");
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(b.out, direct);
    EXPECT_EQ(b.err, said);
    EXPECT_EQ(readFile(dir / "B.dat"), readFile(dir / "A.dat"));
    EXPECT_EQ(readFile(dir / "B.dat.hat"), readFile(dir / "A.dat.hat"));
}

TEST_F(SerialReplay, DuplexReaderBothFacesAndTheBarcode)
{
    if (!fs::exists(binDir / "tarvel-reader-sim")) GTEST_SKIP() << "tarvel-reader-sim not built";
    // Com1, duplex machine, double-sided sheets, barcode: the back face's reply and the
    // barcode answer come from the capture by their own commands. The third sheet has
    // no barcode: "Barkod hatası" and no record, in the replay too.
    settings({{1, "0"}, {4, "1"}, {5, "1"}, {12, "1"}});
    writeFile(folder / "GOOD.fmt", std::string(kGood) + "/01=04=01=01=0=Y=ABCD=X=B1==\r\n");
    std::string deck = deckOf(5, true);
    deck.erase(deck.find("barcode 47111002\n"), std::string("barcode 47111002\n").size());
    std::string direct, said;
    {
        tarvel::test::ReaderSimProcess sim(folder, deck, {"--duplex"});
        const Result a = run("--layout GOOD --data A", "n\n");
        ASSERT_EQ(a.status, 0) << a.err;
        direct = a.out;
        said = a.err;
    }
    EXPECT_EQ(direct, "sheets=4 records=4 errors=0\n");
    EXPECT_NE(said.find("Barkod hatası"), std::string::npos) << said;
    const Result b = run("--layout GOOD --data B --replay A.dat.cap", "n\n");
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(b.out, direct);
    EXPECT_EQ(b.err, said);
    EXPECT_EQ(readFile(dir / "B.dat"), readFile(dir / "A.dat"));
}

} // namespace
