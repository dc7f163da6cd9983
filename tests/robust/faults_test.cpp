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

const std::string kCut = "Okuyucunun cevab\xC4\xB1 eksik geldi.\nOptik okuyucu ayarlar\xC4\xB1n\xC4\xB1 kontrol edin";

struct SerialCase {
    std::vector<std::string> options;
    int status;
    std::string out;
    std::string message; // expected on standard error ("" none in particular)
    bool recordOne;      // the data file holds sheet 1's record (else nothing)
};

// Sheet 1 on the serial link: SIRA keeps what its marks decode to (none: blanks).
std::string serialRecordOne() { return recordOf(1, 1).substr(0, 4) + "      " + answersOf(1); }

TEST(FaultyReaders, SerialSimulatorFaults)
{
    const SerialCase cases[] = {
        {{"--no-ack"}, 1, "sheets=0 records=0 errors=0\n", "Ba\xC4\x9Flant\xC4\xB1 noktas\xC4\xB1n\xC4\xB1 kontrol edin", false},
        {{"--garbage", "2"}, 0, "sheets=1 records=1 errors=0\n", "L\xC3\xBCtfen bu ka\xC4\x9F\xC4\xB1" "d\xC4\xB1 tekrar okutun [y/n]", true},
        {{"--cut", "2:5"}, 0, "sheets=1 records=1 errors=0\n", kCut, true},
        // Bytes far apart: the quiet wait (100 polls of 1 ms) ends the reply after the first.
        {{"--slow", "2:400"}, 0, "sheets=1 records=1 errors=0\n", kCut, true},
        // A hung-up pseudo-terminal may drop what was queued: the run then ends quietly
        // or with the cut-reply message; either way sheet 2 gets no record.
        {{"--close", "2:5"}, 0, "sheets=1 records=1 errors=0\n", "", true},
    };
    // The cases run side by side, each with its own folder and simulator, so the
    // 10-second waits overlap.
    struct Running {
        std::unique_ptr<TempDir> tmp;
        std::unique_ptr<Child> sim, run;
    };
    std::vector<Running> running;
    for (const auto& c : cases) {
        Running r;
        r.tmp = std::make_unique<TempDir>();
        const TempDir& tmp = *r.tmp;
        const fs::path folder = copyProgramFolder("serial", tmp / "program");
        writeFile(tmp / "deck.txt", deckOf(1, 2));
        writeFile(tmp / "answers.txt", "1\nn\nn\nn\n");
        ChildOptions sim;
        sim.args = {(binDir() / "tarvel-reader-sim").string(), "--deck", (tmp / "deck.txt").string(), "--link",
                    (folder / "COM1").string()};
        sim.args.insert(sim.args.end(), c.options.begin(), c.options.end());
        sim.err = tmp / "sim.err";
        r.sim = std::make_unique<Child>(sim);
        for (int i = 0; i < 500 && !fs::is_symlink(folder / "COM1"); ++i) std::this_thread::sleep_for(10ms);
        ASSERT_TRUE(fs::is_symlink(folder / "COM1")) << "the simulator did not start";
        ChildOptions run;
        run.args = {(binDir() / "tarvel-run").string(), "--folder", "program", "--layout", "ROBUST",
                    "--data", "EXAM", "--answers", "answers.txt"};
        run.cwd = tmp.path();
        run.out = tmp / "run.out";
        run.err = tmp / "run.err";
        r.run = std::make_unique<Child>(run);
        running.push_back(std::move(r));
    }
    for (size_t i = 0; i < running.size(); ++i) {
        const SerialCase& c = cases[i];
        Running& r = running[i];
        SCOPED_TRACE(c.options[0]);
        const bool ended = r.run->wait(kHang);
        EXPECT_TRUE(ended) << "hung";
        if (!ended) r.run->kill();
        r.sim->kill();
        const std::string err = readFile(*r.tmp / "run.err");
        EXPECT_LT(r.run->seconds(), kDefinedStateSeconds);
        EXPECT_EQ(r.run->exitStatus(), c.status) << err;
        EXPECT_EQ(readFile(*r.tmp / "run.out"), c.out);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        const std::string data = readFile(*r.tmp / "EXAM.dat");
        EXPECT_EQ(data, c.recordOne ? serialRecordOne() + "\r\n" : "");
    }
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
        {"status of a unit, No", "sheet\nstatus 1020000\n", {}, "n\n", 0, "sheets=1 records=1 errors=0\n",
         "\xC3\x96n y\xC3\xBCz: \xC5\x9E" "ebeke hatas\xC4\xB1\nDevam edilecek mi? [y/n]", {1}, "-"},
        {"status of a unit, Yes", "sheet\nstatus 1020000\n", {}, "y\nn\n", 0, "sheets=2 records=2 errors=0\n",
         "\xC3\x96n y\xC3\xBCz: \xC5\x9E" "ebeke hatas\xC4\xB1", {1, 3}, "-"},
        {"unknown status", "sheet\nstatus DEAD\n", {}, "n\n", 0, "sheets=1 records=1 errors=0\n",
         "DEAD nolu hata\nDevam edilecek mi? [y/n]", {1}, "-"},
        {"unknown cause, Yes", "sheet\nstatus 1\n", {}, "y\nn\n", 0, "sheets=2 records=2 errors=0\n",
         "Hatal\xC4\xB1 Duru\xC5\x9F (Ayr\xC4\xB1nt\xC4\xB1 bilinmiyor)", {1, 3}, "-"},
        {"front timing marks", "sheet\nstatus 41120003\n", {}, "n\n", 0, "sheets=3 records=2 errors=1\n", "", {1, 3},
         "-"},
        // Fewer timing lines than the layout's ten: the operator's question; No ends the
        // run, Yes takes the bad-sheet path. The partial marks are never recorded.
        {"7 lines, No", "sheet\nlines 7\n", {}, "n\n", 0, "sheets=1 records=1 errors=0\n",
         "Okuma \xC3\xA7izgisi say\xC4\xB1s\xC4\xB1 yanl\xC4\xB1\xC5\x9F  7 -  10\nDevam edilecek mi? [y/n]", {1}, "-"},
        {"0 lines, Yes", "sheet\nlines 0\n", {}, "y\nn\n", 0, "sheets=3 records=2 errors=1\n",
         "yanl\xC4\xB1\xC5\x9F  0 -  10", {1, 3}, "-"},
        // With a second tray the short sheet goes to the error file as error marks.
        {"7 lines, second tray", "sheet\nlines 7\n", {}, "n\n", 0, "sheets=3 records=2 errors=1\n", "", {1, 3},
         stars + "\r\n"},
        {"open fails once", "", {"OMRAPI_SIM_OPEN_FAIL=1"}, "", 0, "sheets=2 records=2 errors=0\n",
         "L\xC3\xBCtfen Optik Okuyucunun", {1, 3}, "-"},
        {"columns not set once", "", {"OMRAPI_SIM_COLUMNS_FAIL=1"}, "", 0, "sheets=2 records=2 errors=0\n",
         "Optik Okuyucu s\xC3\xBCtun say\xC4\xB1s\xC4\xB1 ayarlanamad\xC4\xB1", {1, 3}, "-"},
        {"open never works, No", "", {"OMRAPI_SIM_OPEN_FAIL=all"}, "", 1, "sheets=0 records=0 errors=0\n",
         "L\xC3\xBCtfen Optik Okuyucunun", {}, "-"},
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
        const RunResult r = runTarvel(tmp.path(),
                                      {"--folder", "program", "--layout", "ROBUST", "--data", "EXAM", "--answers",
                                       "answers.txt"},
                                      env, kHang);
        ASSERT_FALSE(r.timedOut) << "hung";
        EXPECT_LT(r.seconds, kDefinedStateSeconds);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, c.out) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        std::string want;
        for (size_t j = 0; j < c.recorded.size(); ++j) want += recordOf(c.recorded[j], static_cast<int>(j) + 1) + "\r\n";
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
        const RunResult r = runTarvel(tmp.path(),
                                      {"--folder", "program", "--layout", "ROBUST", "--data", "EXAM", "--answers",
                                       "answers.txt"},
                                      {"OMRAPI_SIM_DECK=" + (tmp / "deck.txt").string(),
                                       std::string("OMRAPI_SIM_REPEAT=") + repeat});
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
