// Reader's frame: the Read command's checks, connecting, the sheet loop's ends, the
// faulty-sheet path and the mends of the driver.
#include "core_support.h"

#include "common/file_names.h"
#include "common/program_end.h"
#include "run/display_text.h"

namespace tarvel::test {
namespace {

// Adds nothing to RunFixture: each test gets its own temporary program folder, a Program p, a
// ScriptedOperator op and a ScriptedLink link bound to p.
class ReaderTest : public RunFixture {};

// Each case must end in LayoutMissing with exactly one message: the layout named and the folder
// searched, then the Read command's words in the language of settings.Lisan.
TEST_F(ReaderTest, MissingLayoutInBothLanguagesAndPathsThatAreNoLayoutName)
{
    // OK.fmt exists in the folder, so the "sub/OK" case shows that a name with a folder part is
    // refused even when its last part names a real layout.
    layout({fieldLine(2, "K")}, "OK");
    // A real layout one level above the folder, which "../outside" would reach if followed. It is
    // removed at the end because it lies outside dir.
    writeFile(dir.parent_path() / "outside.fmt", "50=48=12=N=*= =\r\n");
    // The layout named, and the folder it was looked for in, before the Read command's
    // own words.
    const std::string tr = "Dosya bulunamadı. Lütfen başka dosya ismi girin ya da yeni form hazırlayınız."_cp;
    const std::string en = "File not found. Please select another one or create a new one";
    const std::string folder = nameText(p.folder);
    struct Case {
        std::string name;
        int lisan;
        std::string message;
    } cases[] = {
        {.name = "NOPE",
         .lisan = 0,
         .message = "Form dosyası NOPE.fmt program klasöründe bulunamadı: "_cp + folder + "\r" + tr},
        {.name = "NOPE",
         .lisan = 1,
         .message = "Layout file NOPE.fmt not found in the program folder " + folder + ".\r" + en},
        // a path is treated as a missing layout
        {.name = "../outside",
         .lisan = 0,
         .message = "\"../outside\" program klasörü "_cp + folder + " içinde bir form adı değil.\r"_cp + tr},
        {.name = "sub/OK",
         .lisan = 1,
         .message = "\"sub/OK\" is not a layout name in the program folder " + folder + ".\r" + en},
        {.name = "", .lisan = 0, .message = "Form dosyası seçilmedi.\r"_cp + tr},
    };
    // A fresh operator per case, so only this case's message and events are counted.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        op = ScriptedOperator{};
        p.settings.Lisan = c.lisan;
        EXPECT_EQ(ReadCommand(p, op, link, c.name), ReadResult::LayoutMissing);
        ASSERT_EQ(op.messages().size(), 1u);
        EXPECT_EQ(op.messages()[0], c.message);
        // The message is the only event, so no file dialog was opened before the layout check.
        EXPECT_TRUE(op.events.size() == 1); // no file dialog
        EXPECT_FALSE(op.running());
    }
    std::filesystem::remove(dir.parent_path() / "outside.fmt");
}

// An empty choice from the file dialog ends the command with NoDataFile and no message. The
// dialog's title and three filters are checked, data files first and all files last.
TEST_F(ReaderTest, NoDataFileChosenReturnsToIdleSilently)
{
    layout({fieldLine(2, "K")});
    op.chooseFile("");
    EXPECT_EQ(ReadCommand(p, op, link, "L"), ReadResult::NoDataFile);
    EXPECT_TRUE(op.messages().empty());
    EXPECT_FALSE(op.running());
    EXPECT_EQ(op.lastFileRequest.title, "Dosya Aç"_cp);
    ASSERT_EQ(op.lastFileRequest.filters.size(), 3u);
    EXPECT_EQ(op.lastFileRequest.filters[0].caption, "Veri Dosyaları"_cp);
    EXPECT_EQ(op.lastFileRequest.filters[0].patterns, "*.dat; *.txt");
    EXPECT_EQ(op.lastFileRequest.filters[2].patterns, "*.*");
    // The link is untouched, so connecting comes after the data file is chosen.
    EXPECT_TRUE(link.log.empty());
}

// Link calls made while connecting. USB (2) only prepares USB, 3 skips prepareSerialRead, and
// Nanhao gets neither startSerialRun nor a Window. Ports 1 and 4 give the same calls.
TEST_F(ReaderTest, ConnectingByConnectionAndMaker)
{
    struct Case {
        int baglanti, portNo;
        std::string maker;
        std::vector<std::string> log; // link calls up to the first sheet
    } cases[] = {
        // The port numbers themselves: SerialRun.PortsOfTheConnections.
        {.baglanti = 0,
         .portNo = 1,
         .maker = "Sekonic",
         .log = {"prepareSerialRead", "startSerialRun", "Window 010101010401 H", "beforeFirstSheet"}},
        {.baglanti = 1,
         .portNo = 4,
         .maker = "Sekonic",
         .log = {"prepareSerialRead", "startSerialRun", "Window 010101010401 H", "beforeFirstSheet"}},
        {.baglanti = 2, .portNo = 1, .maker = "Sekonic", .log = {"USB_Hazirla", "beforeFirstSheet"}},
        {.baglanti = 3,
         .portNo = 1,
         .maker = "Sekonic",
         .log = {"startSerialRun", "Window 010101010401 H", "beforeFirstSheet"}},
        {.baglanti = 0, .portNo = 1, .maker = "Nanhao", .log = {"prepareSerialRead", "beforeFirstSheet"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.baglanti) + c.maker);
        p.settings.Baglanti = c.baglanti;
        p.settings.PortNo = c.portNo;
        p.settings.OkuyucuMarka = c.maker;
        // A fresh link per case keeps its log to this run. It has no sheets, so its cycle logs
        // "empty" on the first read and ends the run.
        ScriptedLink fresh(p);
        op = ScriptedOperator{};
        layout({fieldLine(4, "K")});
        // An EXAM.dat left by the previous case would raise the append question, and no answer is
        // queued for it.
        std::filesystem::remove(data());
        op.chooseFile((dir / "EXAM").string());
        ASSERT_EQ(ReadCommand(p, op, fresh, "L"), ReadResult::RunEnded);
        // Drops the "empty" of the first readSheet, leaving the calls up to the first sheet.
        std::vector<std::string> upToFirst(fresh.log.begin(), fresh.log.end() - 1); // drop "empty"
        EXPECT_EQ(upToFirst, c.log);
    }
}

// A Nanhao reader on USB is refused before any link call, with one message naming the maker.
TEST_F(ReaderTest, NanhaoWithUsbIsRefused)
{
    p.settings.OkuyucuMarka = "Nanhao";
    p.settings.Baglanti = 2;
    layout({fieldLine(2, "K")});
    EXPECT_EQ(ReadCommand(p, op, link, "L"), ReadResult::Refused);
    ASSERT_EQ(op.messages().size(), 1u);
    EXPECT_NE(op.messages()[0].find("Nanhao"), std::string::npos);
    EXPECT_TRUE(link.log.empty());
    EXPECT_FALSE(op.running());
}

// Barcode setup comes after USB preparation and before the first sheet. HataliSayisi is shown as
// it stood before the run, not reset.
TEST_F(ReaderTest, TitleStripBarcodeAndCountersShown)
{
    p.settings.Barkod = 1;
    p.state.HataliSayisi = 5; // survives from earlier runs
    layout({fieldLine(2, "K")});
    sheet({{1, "AB"}});
    ASSERT_EQ(read(), ReadResult::RunEnded);
    EXPECT_EQ(op.text("Label13"), titleStripText((dir / "EXAM.dat").string()));
    EXPECT_EQ(op.text("Label2(3)"), "5");
    EXPECT_EQ(link.log, (std::vector<std::string>{"USB_Hazirla", "barcode", "beforeFirstSheet", "readSheet",
                                                  "beforeRecord", "empty"}));
    // Reading leaves the current directory at the program folder, and TearDown restores it. The
    // comparison is canonical because dir may be reached through a symbolic link.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(dir));
}

// How the sheet loop ends, and what counts.
TEST_F(ReaderTest, SheetLimitStopRequestAndSkippedSheets)
{
    // Per case: the queued outcomes, DurSayisi (0 for no limit), the pump that raises a stop
    // request, and the expected OkunanSayisi, data lines, unread sheets and eject/hopper pair.
    struct Case {
        const char* name;
        int durSayisi;
        std::vector<SheetOutcome> outcomes;
        int stopAtPump; // 0: never
        int32_t okunan;
        size_t recorded;
        size_t left;
        bool stopped; // eject(1) and hopper(0) made
    } cases[] = {
        {.name = "no limit",
         .durSayisi = 0,
         .outcomes = {SheetOutcome::Validate, SheetOutcome::Validate},
         .stopAtPump = 0,
         .okunan = 2,
         .recorded = 2,
         .left = 0,
         .stopped = false},
        {.name = "limit 3",
         .durSayisi = 3,
         .outcomes = {SheetOutcome::Validate, SheetOutcome::Validate, SheetOutcome::Validate, SheetOutcome::Validate},
         .stopAtPump = 0,
         .okunan = 3,
         .recorded = 3,
         .left = 1,
         .stopped = true},
        {.name = "skipped not counted",
         .durSayisi = 2,
         .outcomes = {SheetOutcome::Validate, SheetOutcome::NextSheet, SheetOutcome::Validate, SheetOutcome::Validate},
         .stopAtPump = 0,
         .okunan = 2,
         .recorded = 2,
         .left = 1,
         .stopped = true},
        {.name = "faulty counted",
         .durSayisi = 2,
         .outcomes = {SheetOutcome::Faulty, SheetOutcome::Validate, SheetOutcome::Validate},
         .stopAtPump = 0,
         .okunan = 2,
         .recorded = 1,
         .left = 1,
         .stopped = true},
        {.name = "stop during sheet 2",
         .durSayisi = 0,
         .outcomes = {SheetOutcome::Validate, SheetOutcome::Validate, SheetOutcome::Validate},
         .stopAtPump = 2,
         .okunan = 2,
         .recorded = 2,
         .left = 1,
         .stopped = true},
        {.name = "early end",
         .durSayisi = 0,
         .outcomes = {SheetOutcome::Validate, SheetOutcome::EndRun, SheetOutcome::Validate},
         .stopAtPump = 0,
         .okunan = 1,
         .recorded = 1,
         .left = 1,
         .stopped = false},
    };
    // Program and link are shared across cases, so the stop flag, log, sheets and data file are
    // reset each time.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        p.settings.DurSayisi = c.durSayisi;
        p.state.DurIstegi = 0;
        op = ScriptedOperator{};
        link.log.clear();
        link.sheets.clear();
        std::filesystem::remove(data());
        layout({fieldLine(2, "K")});
        for (SheetOutcome o : c.outcomes) link.sheets.push_back({{{1, "AB"}}, o});
        int pumps = 0;
        // The second pump comes at the start of sheet 2, so that sheet is still read and recorded
        // before the run stops.
        if (c.stopAtPump)
            op.onPump = [&] {
                if (++pumps == c.stopAtPump) p.state.DurIstegi = 1;
            };
        // Limit 3 reads three of four sheets. A NextSheet is not counted, so limit 2 consumes
        // three. A Faulty sheet counts but is not recorded. EndRun stops without eject or hopper.
        ASSERT_EQ(read(), ReadResult::RunEnded);
        EXPECT_EQ(p.state.OkunanSayisi, c.okunan);
        EXPECT_EQ(lines(data()).size(), c.recorded);
        EXPECT_EQ(link.sheets.size(), c.left);
        EXPECT_EQ(link.count("eject 1") == 1 && link.count("hopper 0") == 1, c.stopped);
        // However the run ended, the stop request is cleared and the data file is closed.
        EXPECT_EQ(p.state.DurIstegi, 0);
        EXPECT_FALSE(holdsOpen(data()));
        EXPECT_FALSE(op.running());
    }
}

// A stop request set before the run ends it before any read: the queued sheet stays, the flag is
// cleared and eject 1 is still sent.
TEST_F(ReaderTest, LeftoverStopRequestEndsBeforeTheFirstSheet)
{
    layout({fieldLine(2, "K")});
    sheet({{1, "AB"}});
    p.state.DurIstegi = 1;
    ASSERT_EQ(read(), ReadResult::RunEnded);
    EXPECT_EQ(link.sheets.size(), 1u);
    EXPECT_EQ(p.state.DurIstegi, 0);
    EXPECT_EQ(link.count("eject 1"), 1);
}

// Kind Ş labelled SON: the typed "son" matches the sheet value "SON", so that sheet is recorded
// and the run stops through hopper 0, leaving the third sheet.
TEST_F(ReaderTest, StopValueFinishesTheSheetThenStops)
{
    layout({fieldLine(3, "Ş"_cp, "", "", "SON")});
    op.type("son");
    sheet({{1, "ABC"}});
    sheet({{1, "SON"}});
    sheet({{1, "XYZ"}});
    ASSERT_EQ(read(), ReadResult::RunEnded);
    EXPECT_EQ(lines(data()), (std::vector<std::string>{"ABC", "SON"}));
    EXPECT_EQ(link.sheets.size(), 1u);
    EXPECT_EQ(link.count("hopper 0"), 1);
}

// A faulty sheet is rejected by eject 2 on USB or by a Port_Yaz command on serial Sekonic.
// Baglanti 3 with SR410, and Nanhao, send no reject. Each case counts one faulty sheet.
TEST_F(ReaderTest, FaultySheetPathRejectsByConnection)
{
    struct Case {
        int baglanti;
        std::string maker;
        int sr410;
        std::string reject; // "" none
    } cases[] = {
        {.baglanti = 2, .maker = "Sekonic", .sr410 = 0, .reject = "eject 2"},
        {.baglanti = 0, .maker = "Sekonic", .sr410 = 0, .reject = "Port_Yaz \x13R05"},
        {.baglanti = 3, .maker = "Sekonic", .sr410 = 1, .reject = ""},
        {.baglanti = 0, .maker = "Nanhao", .sr410 = 0, .reject = ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.baglanti) + c.maker);
        p.settings.Baglanti = c.baglanti;
        p.settings.OkuyucuMarka = c.maker;
        p.settings.SR410 = c.sr410;
        p.settings.pauseIntervalMs = 1;
        op = ScriptedOperator{};
        link.log.clear();
        std::filesystem::remove(data());
        layout({fieldLine(2, "K")});
        link.sheets.push_back({{}, SheetOutcome::Faulty});
        ASSERT_EQ(read(), ReadResult::RunEnded);
        int rejects = 0;
        // Every reject-like entry is counted, so no second or different reject may appear. rfind
        // at 0 tests the Port_Yaz prefix.
        for (const auto& e : link.log) rejects += e == "eject 2" || e.rfind("Port_Yaz", 0) == 0;
        EXPECT_EQ(rejects, c.reject.empty() ? 0 : 1);
        if (!c.reject.empty()) {
            EXPECT_EQ(link.count(c.reject), 1);
        }
        EXPECT_EQ(p.state.HataliSayisi, 1);
        // HataliSayisi carries over between runs, so it is reset for the next case.
        p.state.HataliSayisi = 0;
    }
}

// With the second tray on, faulty sheets go to EXAM.dat.hat. An undecoded sheet is "*" across the
// record width (3+2=5, as the Q field takes no room), while a decoded one keeps its values.
TEST_F(ReaderTest, UndecodedFaultySheetIsWrittenAsErrorMarks)
{
    p.settings.CiftCikisTepsisi = 1;
    layout({fieldLine(3, "K"), fieldLine(2, "Q"), fieldLine(2, "K")});
    sheet({{1, "ABC"}, {2, "qq"}, {3, "DE"}});
    link.sheets.push_back({{}, SheetOutcome::Faulty});                                // before decoding
    link.sheets.push_back({{{1, "XYZ"}, {3, "**"}}, SheetOutcome::Faulty, {}, true}); // decoded
    ASSERT_EQ(read(), ReadResult::RunEnded);
    EXPECT_EQ(lines(data()), (std::vector<std::string>{"ABCDE"}));
    EXPECT_EQ(lines(data("EXAM.dat.hat")), (std::vector<std::string>{"*****", "XYZ**"}));
    EXPECT_EQ(p.state.HataliSayisi, 2);
    EXPECT_EQ(op.text("Label2(3)"), "2");
    EXPECT_EQ(op.text("Text14").substr(164), "ABC\r\nDE\r\n"); // the last good sheet stays shown
}

// The first sheet fails by its blank U field, and HatadaDur names window 2. The undecoded sheet
// after it is written as "****" and adds no message repeating window 2.
TEST_F(ReaderTest, UndecodedSheetNamesNoFaultyWindowOfThePreviousSheet)
{
    p.settings.CiftCikisTepsisi = 1;
    p.settings.HatadaDur = 1;
    layout({fieldLine(2, "K"), fieldLine(2, "U")});
    sheet({{1, "AB"}, {2, "C "}});                     // faulty by its field 2
    link.sheets.push_back({{}, SheetOutcome::Faulty}); // before decoding
    ASSERT_EQ(read(), ReadResult::RunEnded);
    EXPECT_EQ(lines(data("EXAM.dat.hat")), (std::vector<std::string>{"ABC ", "****"}));
    EXPECT_EQ(op.messages(), (std::vector<std::string>{" 2 nolu pencere(ler)de hata var!"}));
}

// Windows 3 (blank) and 4 ("*") fail the sheet, which goes to the error file with no question
// asked. Only HatadaDur shows the windows message.
TEST_F(ReaderTest, FaultyWindowsMessageWithStopOnError)
{
    p.settings.CiftCikisTepsisi = 1;
    for (int hatadaDur : {0, 1}) {
        SCOPED_TRACE(hatadaDur);
        p.settings.HatadaDur = hatadaDur;
        op = ScriptedOperator{};
        std::filesystem::remove(data());
        layout({fieldLine(2, "K"), fieldLine(2, "K"), fieldLine(2, "U"), fieldLine(2, "U")});
        sheet({{1, "AB"}, {2, "CD"}, {3, "E "}, {4, "*F"}});
        ASSERT_EQ(read(), ReadResult::RunEnded);
        EXPECT_EQ(op.questions().size(), 0u);
        EXPECT_EQ(lines(data()).size(), 0u);
        EXPECT_EQ(lines(data("EXAM.dat.hat")), (std::vector<std::string>{"ABCDE *F"}));
        if (hatadaDur == 1) {
            EXPECT_EQ(op.messages(), (std::vector<std::string>{" 3 4 nolu pencere(ler)de hata var!"}));
        } else {
            EXPECT_TRUE(op.messages().empty());
        }
    }
}

// A NextSheet from beforeRecord drops a sheet already read, so it is neither written nor counted.
TEST_F(ReaderTest, BeforeRecordCanSkipTheSheet)
{
    layout({fieldLine(2, "K")});
    link.sheets.push_back({{{1, "AB"}}, SheetOutcome::Validate, SheetOutcome::NextSheet});
    sheet({{1, "CD"}});
    ASSERT_EQ(read(), ReadResult::RunEnded);
    EXPECT_EQ(lines(data()), (std::vector<std::string>{"CD"}));
    EXPECT_EQ(p.state.OkunanSayisi, 1);
}

// The program can end mid-run in two ways: the operator has no answer for the range question (75
// outside 1..50), or the cycle throws ProgramEnd. Either way the data file exists and is closed.
TEST_F(ReaderTest, EndsOfTheProgramLeaveFilesClosed)
{
    struct Case {
        const char* name;
        bool answersRunOut;
    } cases[] = {{.name = "answers run out", .answersRunOut = true},
                 {.name = "link ends the program", .answersRunOut = false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        op = ScriptedOperator{};
        std::filesystem::remove(data());
        layout({fieldLine(2, "K"), fieldLine(2, "B", "1", "50")});
        // A cycle whose first readSheet throws ProgramEnd, handed out by the ending link in place
        // of the scripted cycle.
        class EndingCycle : public SheetCycle {
        public:
            SheetOutcome readSheet() override { throw ProgramEnd{"link"}; }
        };
        class EndingLink : public ScriptedLink {
        public:
            using ScriptedLink::ScriptedLink;
            std::unique_ptr<SheetCycle> makeSheetCycle() override { return std::make_unique<EndingCycle>(); }
        } ending(p);
        // Queued on the fixture's link, which only the first case reads, and cleared at the end of
        // each case.
        sheet({{1, "AB"}, {2, "75"}}); // the range question finds no answer
        op.chooseFile((dir / "EXAM").string());
        if (c.answersRunOut) {
            EXPECT_THROW(ReadCommand(p, op, link, "L"), AnswersExhausted);
        } else {
            EXPECT_THROW(ReadCommand(p, op, ending, "L"), ProgramEnd);
        }
        EXPECT_TRUE(std::filesystem::exists(data()));
        EXPECT_FALSE(holdsOpen(data()));
        EXPECT_FALSE(op.running());
        link.sheets.clear();
    }
}

TEST_F(ReaderTest, NanhaoPausesBetweenSheetsUntilTwoTicks)
{
    p.settings.OkuyucuMarka = "Nanhao";
    p.settings.Baglanti = 0;
    p.settings.pauseIntervalMs = 60000; // the ticks, not the time limit, end each pause
    layout({fieldLine(2, "K")});
    sheet({{1, "AB"}});
    link.sheets.push_back({{}, SheetOutcome::NextSheet});
    int ticks = 0;
    // Each pump advances TikSayaci by one, so every pause takes exactly two pumps.
    op.onPump = [&] {
        ++ticks;
        ++p.state.TikSayaci;
    };
    // The last 1 of the expected count is the pump before the read that finds no sheet left.
    ASSERT_EQ(read(), ReadResult::RunEnded);
    // per sheet: one pump at the start, two in the pause (also after the skipped sheet)
    EXPECT_EQ(ticks, 3 + 3 + 1);
    EXPECT_EQ(lines(data()), (std::vector<std::string>{"AB"}));
}

} // namespace
} // namespace tarvel::test
