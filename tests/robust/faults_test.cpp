// Faulty readers through tarvel-run with the real waits: the serial reader simulator's
// fault options and the simulated USB library's statuses, open and column faults and
// short timing lines. Every run ends by itself in a defined state (exit status, closing
// line, message), and no record is ever written from a sheet's partial data.
#include "robust_support.h"

#include <memory>
#include <tuple>

namespace tarvel::robust {
namespace {

using namespace std::chrono_literals;

// Longer than any wait of the run (10 s at most) plus start-up: a run still
// going then is a hang.
constexpr auto kHang = 20s;
// The slowest fault to end, from the start of tarvel-run: the 10-second reset wait of a
// reader that does not answer, with room for a loaded machine.
constexpr double kDefinedStateSeconds = 14.0;

const std::string kCut = "Okuyucunun cevabı eksik geldi.\nOptik okuyucu ayarlarını kontrol edin";
const std::string kGone = "Okuyucuyla bağlantı kesildi.\nOptik okuyucu ayarlarını kontrol edin";

// The serial fixture's sekonic.ini with its wait count (line 11) replaced.
std::string serialSettings(int waitCount)
{
    return "0\r\n0\r\n0\r\n0\r\n0\r\ndat\r\n00\r\n0\r\n\r\n0\r\n" + std::to_string(waitCount) + "\r\n";
}

// Sheet n on the serial link: SIRA keeps what its marks decode to (none: blanks).
std::string serialRecord(int n) { return recordOf(n, 1).substr(0, 4) + "      " + answersOf(n); }

// The bytes of one sheet's reply to DLE "R*" on the ROBUST layout: NO's window gives ten
// groups with four pairs among them (18) and CR, SIRA's one empty group and CR (2),
// CEVAP's ten groups of one pair each (30) and CR.
constexpr int kReplyBytes = 19 + 2 + 31;

struct SerialCase {
    std::string name;
    std::vector<std::string> options; // the simulator's
    int status;
    std::string out;
    std::string message;       // expected on standard error ("" none in particular)
    std::vector<int> recorded; // the sheets in the data file, in order
    int sheets = 2;            // the deck: sheets 1 .. sheets
    std::string answers = "1\nn\nn\nn\n";
    int waitCount = -1; // sekonic.ini line 11; -1 the fixture's 100
};

// Runs the cases side by side, each with its own folder, simulator and tarvel-run, so
// that their waits overlap; at most `batch` at a time.
void runSerialCases(const std::vector<SerialCase>& cases, size_t batch = 8)
{
    struct Running {
        std::unique_ptr<TempDir> tmp;
        std::unique_ptr<Child> sim, run;
    };
    for (size_t first = 0; first < cases.size(); first += batch) {
        std::vector<Running> running;
        const size_t last = std::min(cases.size(), first + batch);
        for (size_t i = first; i < last; ++i) {
            const SerialCase& c = cases[i];
            Running r;
            r.tmp = std::make_unique<TempDir>();
            const TempDir& tmp = *r.tmp;
            const fs::path folder = copyProgramFolder("serial", tmp / "program");
            if (c.waitCount >= 0) writeFile(folder / "sekonic.ini", serialSettings(c.waitCount));
            writeFile(tmp / "deck.txt", deckOf(1, c.sheets));
            writeFile(tmp / "answers.txt", c.answers);
            ChildOptions sim;
            sim.args = {(binDir() / "tarvel-reader-sim").string(), "--deck", (tmp / "deck.txt").string(), "--link",
                        (folder / "COM1").string()};
            sim.args.insert(sim.args.end(), c.options.begin(), c.options.end());
            sim.err = tmp / "sim.err";
            r.sim = std::make_unique<Child>(sim);
            for (int k = 0; k < 500 && !fs::is_symlink(folder / "COM1"); ++k) std::this_thread::sleep_for(10ms);
            ASSERT_TRUE(fs::is_symlink(folder / "COM1")) << "the simulator did not start";
            ChildOptions run;
            run.args = robustRunArgs();
            run.cwd = tmp.path();
            run.out = tmp / "run.out";
            run.err = tmp / "run.err";
            r.run = std::make_unique<Child>(run);
            running.push_back(std::move(r));
        }
        for (size_t i = first; i < last; ++i) {
            const SerialCase& c = cases[i];
            Running& r = running[i - first];
            SCOPED_TRACE(c.name);
            const bool ended = r.run->wait(kHang);
            EXPECT_TRUE(ended) << "hung";
            if (!ended) r.run->kill();
            r.sim->kill();
            const std::string err = readFile(*r.tmp / "run.err");
            EXPECT_LT(r.run->seconds(), kDefinedStateSeconds);
            EXPECT_EQ(r.run->exitStatus(), c.status) << err;
            EXPECT_EQ(readFile(*r.tmp / "run.out"), c.out);
            EXPECT_NE(err.find(c.message), std::string::npos) << err;
            std::string want;
            for (int n : c.recorded) want += serialRecord(n) + "\r\n";
            EXPECT_EQ(readFile(*r.tmp / "EXAM.dat"), want);
        }
    }
}

TEST(FaultyReaders, SerialSimulatorFaults)
{
    runSerialCases({
        {"no ack", {"--no-ack"}, 1, "sheets=0 records=0 errors=0\n", "Bağlantı noktasını kontrol edin", {}},
        {"garbage, stop",
         {"--garbage", "2"},
         0,
         "sheets=1 records=1 errors=0\n",
         "Lütfen bu kağıdı tekrar okutun\nOkuyucudan gelen: <DEL>#<NAK> [y/n]",
         {1}},
        // Going on after a garbage status: its leftover bytes are not taken for the
        // statuses of the sheets after it.
        {"garbage, go on",
         {"--garbage", "2"},
         0,
         "sheets=3 records=3 errors=0\n",
         "Lütfen bu kağıdı tekrar okutun\nOkuyucudan gelen: <DEL>#<NAK> [y/n]",
         {1, 3, 4},
         4,
         "1\ny\nn\n"},
        {"cut inside a line", {"--cut", "2:5"}, 0, "sheets=1 records=1 errors=0\n", kCut, {1}},
        // Right after the first line's CR: two of the three windows' lines are missing.
        {"cut after a CR", {"--cut", "2:19"}, 0, "sheets=1 records=1 errors=0\n", kCut, {1}},
        {"cut before the last CR",
         {"--cut", std::to_string(2) + ":" + std::to_string(kReplyBytes - 1)},
         0,
         "sheets=1 records=1 errors=0\n",
         kCut,
         {1}},
        // Bytes far apart: the quiet wait (100 polls of 1 ms) ends the reply after the first.
        {"slow", {"--slow", "2:400"}, 0, "sheets=1 records=1 errors=0\n", kCut, {1}},
    });
}

// The link closes after every possible part of sheet 2's reply, from none of it to all
// but its last byte: the run ends saying the reader is gone, sheet 2 gets no record.
TEST(FaultyReaders, SerialLinkClosedAtEveryByteOfAReply)
{
    std::vector<SerialCase> cases;
    for (int k = 0; k < kReplyBytes; ++k)
        cases.push_back({"closed after " + std::to_string(k) + " bytes",
                         {"--close", "2:" + std::to_string(k)},
                         0,
                         "sheets=1 records=1 errors=0\n",
                         kGone,
                         {1}});
    runSerialCases(cases, 10);
}

// The reader at its own pace: real line speed, adapter packets, pauses between lines,
// a line too many. Every sheet gives its whole record, whatever the wait count.
TEST(FaultyReaders, SerialRepliesAtTheReadersPace)
{
    const std::string three = "sheets=3 records=3 errors=0\n";
    runSerialCases({
        // 9600 baud: a reply spans several 16 ms packets; a wait count of 0 must not cut it.
        {"packets, wait count 0",
         {"--baud", "9600", "--packet-ms", "16", "--feed-ms", "20"},
         0,
         three,
         "",
         {1, 2, 3},
         3,
         "1\nn\n",
         0},
        {"packets, wait count 20", {"--baud", "38400", "--packet-ms", "16"}, 0, three, "", {1, 2, 3}, 3, "1\nn\n", 20},
        // Lines 60 ms apart, beyond the short silence: the lines still missing keep the
        // wait going until the polls of the wait count run out.
        {"pauses between lines", {"--line-pause", "60"}, 0, three, "", {1, 2, 3}, 3, "1\nn\n", 300},
        {"one line too many",
         {"--extra-line", "--baud", "38400", "--packet-ms", "16"},
         0,
         three,
         "",
         {1, 2, 3},
         3,
         "1\nn\n",
         1000},
    });
}

struct UsbCase {
    const char* name;
    std::string sheet2; // the faulty second sheet of a three-sheet deck
    std::vector<std::string> env;
    std::string answers; // after SIRA
    int status;
    std::string out;
    std::string message;
    std::vector<int> recorded; // the sheets in the data file, in order
    std::string errorFile;     // EXAM.dat.hat with a second tray ("-" no tray)
};

TEST(FaultyReaders, SimulatedUsbLibraryFaults)
{
    const std::string stars(kRecordWidth, '*');
    const UsbCase cases[] = {
        {"status of a unit, No",
         "sheet\nstatus 1020000\n",
         {},
         "n\n",
         0,
         "sheets=1 records=1 errors=0\n",
         "Ön yüz: Şebeke hatası\nDevam edilecek mi? [y/n]",
         {1},
         "-"},
        {"status of a unit, Yes",
         "sheet\nstatus 1020000\n",
         {},
         "y\nn\n",
         0,
         "sheets=2 records=2 errors=0\n",
         "Ön yüz: Şebeke hatası",
         {1, 3},
         "-"},
        {"unknown status",
         "sheet\nstatus DEAD\n",
         {},
         "n\n",
         0,
         "sheets=1 records=1 errors=0\n",
         "DEAD nolu hata\nDevam edilecek mi? [y/n]",
         {1},
         "-"},
        {"unknown cause, Yes",
         "sheet\nstatus 1\n",
         {},
         "y\nn\n",
         0,
         "sheets=2 records=2 errors=0\n",
         "Hatalı Duruş (Ayrıntı bilinmiyor)",
         {1, 3},
         "-"},
        {"front timing marks",
         "sheet\nstatus 41120003\n",
         {},
         "n\n",
         0,
         "sheets=3 records=2 errors=1\n",
         "",
         {1, 3},
         "-"},
        // Fewer timing lines than the layout's ten: the operator's question; No ends the
        // run, Yes takes the bad-sheet path. The partial marks are never recorded.
        {"7 lines, No",
         "sheet\nlines 7\n",
         {},
         "n\n",
         0,
         "sheets=1 records=1 errors=0\n",
         "Okuma çizgisi sayısı yanlış  7 -  10\nDevam edilecek mi? [y/n]",
         {1},
         "-"},
        {"0 lines, Yes",
         "sheet\nlines 0\n",
         {},
         "y\nn\n",
         0,
         "sheets=3 records=2 errors=1\n",
         "yanlış  0 -  10",
         {1, 3},
         "-"},
        // With a second tray the short sheet goes to the error file as error marks.
        {"7 lines, second tray",
         "sheet\nlines 7\n",
         {},
         "n\n",
         0,
         "sheets=3 records=2 errors=1\n",
         "",
         {1, 3},
         stars + "\r\n"},
        {"open fails once",
         "",
         {"OMRAPI_SIM_OPEN_FAIL=1"},
         "",
         0,
         "sheets=2 records=2 errors=0\n",
         "Lütfen Optik Okuyucunun",
         {1, 3},
         "-"},
        {"columns not set once",
         "",
         {"OMRAPI_SIM_COLUMNS_FAIL=1"},
         "",
         0,
         "sheets=2 records=2 errors=0\n",
         "Optik Okuyucu sütun sayısı ayarlanamadı",
         {1, 3},
         "-"},
        {"open never works, No",
         "",
         {"OMRAPI_SIM_OPEN_FAIL=all"},
         "",
         1,
         "sheets=0 records=0 errors=0\n",
         "Lütfen Optik Okuyucunun",
         {},
         "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        const fs::path folder = copyProgramFolder("usb", tmp / "program");
        const bool tray = c.errorFile != "-";
        if (tray) writeFile(folder / "sekonic.ini", "2\r\n0\r\n1\r\n");
        // The set-up faults are answered before SIRA is asked.
        std::string answers;
        if (c.name == std::string("open fails once") || c.name == std::string("columns not set once")) answers += "e\n";
        if (c.name == std::string("open never works, No")) answers += "h\n";
        answers += "1\n" + c.answers;
        if (c.sheet2.empty()) answers += "n\n";
        writeFile(tmp / "answers.txt", answers);
        // Without a faulty sheet of its own, the case reads sheets 1 and 3.
        const std::string marks2 = sheetText(2).substr(sheetText(2).find("front\n"));
        const std::string sheet2 = c.sheet2.empty() ? "" : c.sheet2 + marks2;
        writeFile(tmp / "deck.txt", sheetText(1) + sheet2 + sheetText(3));
        std::vector<std::string> env = c.env;
        env.push_back("OMRAPI_SIM_DECK=" + (tmp / "deck.txt").string());
        const RunResult r = runTarvel(
            tmp.path(), {"--folder", "program", "--layout", "ROBUST", "--data", "EXAM", "--answers", "answers.txt"},
            env, kHang);
        ASSERT_FALSE(r.timedOut) << "hung";
        EXPECT_LT(r.seconds, kDefinedStateSeconds);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, c.out) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        std::string want;
        for (size_t j = 0; j < c.recorded.size(); ++j)
            want += recordOf(c.recorded[j], static_cast<int>(j) + 1) + "\r\n";
        EXPECT_EQ(readFile(tmp / "EXAM.dat"), want);
        if (tray) {
            EXPECT_EQ(readFile(tmp / "EXAM.dat.hat"), c.errorFile);
        }
    }
}

} // namespace
} // namespace tarvel::robust

namespace tarvel::robust {
namespace {

// Long runs from a short deck (the memory figure of the benchmarks relies on it): the
// deck is played again from its first sheet, and the hopper is empty after the last
// round; an empty deck stays empty.
TEST(SimulatedLibrary, RepeatPlaysTheDeckOver)
{
    for (const auto& [deck, repeat, out] : {std::tuple{deckOf(1, 2), "3", "sheets=6 records=6 errors=0\n"},
                                            std::tuple{std::string(), "3", "sheets=0 records=0 errors=0\n"}}) {
        SCOPED_TRACE(repeat + (" rounds of " + std::to_string(count(deck, "sheet\n"))));
        TempDir tmp;
        copyProgramFolder("usb", tmp / "program");
        writeFile(tmp / "deck.txt", deck);
        writeFile(tmp / "answers.txt", "1\nn\n");
        const RunResult r = runTarvel(
            tmp.path(), {"--folder", "program", "--layout", "ROBUST", "--data", "EXAM", "--answers", "answers.txt"},
            {"OMRAPI_SIM_DECK=" + (tmp / "deck.txt").string(), std::string("OMRAPI_SIM_REPEAT=") + repeat});
        ASSERT_FALSE(r.timedOut);
        EXPECT_EQ(r.out, out) << r.err;
        if (!deck.empty()) {
            const auto records = wholeRecords(readFile(tmp / "EXAM.dat"));
            ASSERT_EQ(records.size(), 6u);
            for (int j = 1; j <= 6; ++j) EXPECT_EQ(records[static_cast<size_t>(j - 1)], recordOf((j - 1) % 2 + 1, j));
        }
    }
}

} // namespace
} // namespace tarvel::robust
