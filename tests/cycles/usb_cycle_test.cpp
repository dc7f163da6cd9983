/*
 * Drives UsbCycle against a simulated OMR reader. Each test builds a layout of fields in the
 * fixture's Program and loads a text deck of sheets into the SimSession. It then calls readSheet
 * or beforeRecord and checks the outcome, the decoded field values and the exact log of library
 * calls. The face helper writes a sheet face as rows of level digits, so a deck and the values
 * expected from it can be read side by side. ScriptedOperator supplies queued answers to the
 * cycle's questions and records their texts. Parameterised suites cover reader status codes, a
 * wrong timing-line count, barcode text and the imprint line.
 */
#include "common/cp1254.h"
#include "common/file_names.h"
#include "cycles/usb_cycle.h"
#include "decode/decoders.h"
#include "support/scripted_operator.h"
#include "support/usb_sim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

namespace tarvel {
namespace {

using test::SimSession;

// One mark on a face: a 1-based line and column, with the level written as a digit character, '9'
// unless given, so {11, 5, '7'} is a lighter mark.
struct Mark {
    int line, column;
    char level = '9';
};

// Grid lines of one face: `lines` rows, the given marks, dots elsewhere.
std::string face(int lines, std::initializer_list<Mark> marks)
{
    // Rows stay empty until marked, and each mark widens its row with '.' up to its column;
    // face(3, {{2, 3}}) gives the rows ".", "..9" and ".", each ending in a newline.
    std::vector<std::string> rows(static_cast<size_t>(lines));
    for (const Mark& m : marks) {
        auto& row = rows[static_cast<size_t>(m.line - 1)];
        if (row.size() < static_cast<size_t>(m.column)) row.resize(static_cast<size_t>(m.column), '.');
        row[static_cast<size_t>(m.column - 1)] = m.level;
    }
    std::string text;
    // An unmarked row is written as a single dot, so the text always has `lines` rows.
    for (auto& row : rows) text += (row.empty() ? "." : row) + "\n";
    return text;
}

// Returned by the cycle's dateAndTime option, so the imprint's date part is fixed; the dateAndTime
// case expects this text as is.
const std::string kFixedClock = "01.02.2026 10:11:12";

class UsbCycleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Twelve timing lines: the front fetch asks for 12 lines of 48 columns, logged as {0 12
        // 48} with a 576-level buffer (12 × 48).
        p.layout.CizgiSayisi = 12;
        // Darkness threshold as text; with "5" both '9' and '7' marks count, and two '7' marks on
        // one line tie as "*".
        p.layout.KoyulukEsigi = "5";
        // No fields yet and no back-face start; addField numbers fields from 1, and the Back tests
        // set ArkaYuzBasi to the first back-face field.
        p.layout.AlanSayisi = 0;
        p.layout.ArkaYuzBasi = 0;
        // The run's file name; imprints take " EXAMRESULTS", the first eleven characters of its
        // base name.
        p.state.DosyaAdi = "/data/EXAMRESULTS2026.dat";
    }

    int addField(int16_t x1, int16_t x2, int16_t y1, int16_t y2, const std::string& tip, const std::string& harf,
                 const std::string& kind, double width, int16_t araligi = 0)
    {
        Layout& L = p.layout;
        const int i = ++L.AlanSayisi;
        L.x1.set(i, x1);
        L.x2.set(i, x2);
        L.y1.set(i, y1);
        L.y2.set(i, y2);
        L.Tip.set(i, tip);
        L.Harf.set(i, harf);
        L.AlanTuru.set(i, kind);
        L.AlanUzunlugu.set(i, width);
        // Record length is "2" for kind F boxes; otherwise it is the width cast to int, so 3.0
        // gives "3".
        L.KayitUzunlugu.set(i, kind == "F" ? "2" : std::to_string(static_cast<int>(width)));
        L.Araligi.set(i, araligi);
        return i;
    }

    // The deck is loaded and the simulator started before OmrApi is built on its bin folder, and
    // the cycle is created last, so start must come before read or beforeRecord.
    void start(const std::string& deck)
    {
        sim.deck(deck);
        sim.start();
        api = std::make_unique<OmrApi>(SimSession::binFolder());
        UsbCycle::Options options;
        // Counts run-file closes, so tests can check that ending the run after a No closes them
        // once.
        options.closeRunFiles = [this] { ++closed; };
        options.dateAndTime = [] { return kFixedClock; };
        cycle = std::make_unique<UsbCycle>(p, op, *api, options);
    }

    SheetOutcome read()
    {
        // Each read begins as a valid, not yet decoded sheet, so false flags after a Faulty
        // outcome come from this read alone.
        p.state.KagitGecerli = true;
        p.state.fieldsDecoded = false;
        return cycle->readSheet();
    }

    // Field values are indexed from 1, like the layout tables.
    std::string value(int i) const { return p.tables.AlanDegeri[i]; }
    std::vector<std::string> calls() const { return sim.log(); }
    // Compares whole lines of the simulator's call log exactly; count returns how many lines are
    // equal to the given one.
    bool called(const std::string& line) const
    {
        const auto log = sim.log();
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    int count(const std::string& line) const
    {
        const auto log = sim.log();
        return static_cast<int>(std::count(log.begin(), log.end(), line));
    }

    SimSession sim;
    Program p;
    ScriptedOperator op;
    int closed = 0;
    std::unique_ptr<OmrApi> api;
    std::unique_ptr<UsbCycle> cycle;
};

TEST_F(UsbCycleTest, CleanSheetsAreDecodedThenTheEmptyHopperEndsTheRun)
{
    const int number = addField(1, 10, 1, 3, "H", "0123456789", "X", 3); // digit per column, line = digit + 1
    const int answers = addField(11, 12, 5, 9, "T", "ABCDE", "X", 2);    // one answer per line
    start("sheet\n" + face(12, {{5, 1}, {1, 2}, {8, 3}, {11, 6}, {12, 9}}) + "sheet\n" +
          face(12, {{10, 1}, {10, 2}, {10, 3}, {11, 5, '7'}, {11, 7, '7'}}));

    EXPECT_EQ(read(), SheetOutcome::Validate);
    EXPECT_EQ(value(number), "407");
    EXPECT_EQ(value(answers), "BE");
    EXPECT_TRUE(p.state.KagitGecerli);

    EXPECT_EQ(read(), SheetOutcome::Validate);
    EXPECT_EQ(value(number), "999");
    EXPECT_EQ(value(answers), "* "); // a double mark, then a blank line

    // The deck holds two sheets, so the third feed finds the hopper empty; a No ends the run and
    // closes the run files.
    op.answer(Answer::No);
    EXPECT_EQ(read(), SheetOutcome::EndRun);
    EXPECT_EQ(op.questions(), std::vector<std::string>{"Tepsi Boş \rDevam edilecek mi?"_cp});
    EXPECT_EQ(closed, 1);

    // Marks are fetched only for the two real sheets; the empty-hopper feed ends with two ejects
    // to output 1, as in the no-tray empty-hopper status case.
    const std::vector<std::string> expected = {
        "OMR_FeedSheet",    "OMR_GetStatus", "OMR_GetMarks 0 {0 12 48} [576]",
        "OMR_FeedSheet",    "OMR_GetStatus", "OMR_GetMarks 0 {0 12 48} [576]",
        "OMR_FeedSheet",    "OMR_GetStatus", "OMR_EjectSheet 1",
        "OMR_EjectSheet 1",
    };
    EXPECT_EQ(calls(), expected);
}

// One row of the status table: the simulated status code (empty for no sheet at all), the tray and
// stop settings, the queued answer when a question is expected, and the outcome, ejects, mark
// fetch and device reopen that must follow.
struct StatusCase {
    const char* name;
    const char* status;
    int tray;
    int HatadaDur;
    std::optional<Answer> answer;
    SheetOutcome outcome;
    std::vector<std::string> ejects; // the eject calls, in order
    bool marksFetched;
    bool setUpAgain;
};

class UsbCycleStatus : public UsbCycleTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(UsbCycleStatus, FeedAndStatus)
{
    const StatusCase& c = GetParam();
    p.settings.CiftCikisTepsisi = c.tray;
    p.settings.HatadaDur = c.HatadaDur;
    // Check2 is the stop-on-error box, ticked for any HatadaDur of 1 or more; this lets the box
    // and the value differ in the frontTimingBoxTickedStopTwo case.
    p.settings.Check2 = c.HatadaDur >= 1 ? 1 : 0;
    const int f = addField(1, 1, 1, 5, "T", "ABCDE", "X", 1);
    // A stale value, so a Validate row must overwrite it with the fresh "B".
    p.tables.AlanDegeri.set(f, "old");
    const std::string sheet =
        std::string(c.status).empty() ? "" : std::string("sheet\nstatus ") + c.status + "\n" + face(12, {{1, 2}});
    start(sheet);
    if (c.answer) op.answer(*c.answer);

    EXPECT_EQ(read(), c.outcome);
    // Exactly one question is asked when an answer was queued, and none otherwise.
    EXPECT_EQ(op.questions().size(), c.answer ? 1u : 0u);
    std::vector<std::string> ejects;
    // Only the eject calls are compared, in order; rfind at position 0 is a prefix test.
    for (const auto& line : calls())
        if (line.rfind("OMR_EjectSheet", 0) == 0) ejects.push_back(line);
    EXPECT_EQ(ejects, c.ejects);
    EXPECT_EQ(called("OMR_GetMarks 0 {0 12 48} [576]"), c.marksFetched);
    // OMR_OpenDeviceUSB in the log means the reader was set up again; in this table that happens
    // with every NextSheet outcome and with no other.
    EXPECT_EQ(called("OMR_OpenDeviceUSB"), c.setUpAgain);
    // Run files close only when a No answer ends the run.
    EXPECT_EQ(closed, c.outcome == SheetOutcome::EndRun && c.answer == Answer::No ? 1 : 0);
    if (c.outcome == SheetOutcome::Faulty) {
        EXPECT_FALSE(p.state.KagitGecerli);
        EXPECT_FALSE(p.state.fieldsDecoded);
    }
    if (c.outcome == SheetOutcome::Validate) {
        EXPECT_EQ(value(f), "B");
    }
}

// Rows read as name, status, tray, HatadaDur, answer, outcome, ejects, marks fetched and set up
// again. With a tray the ejects go to output 2, without one to output 1, and only
// backTimingSingleSided reaches the mark fetch.
const StatusCase kStatusCases[] = {
    // Front timing-mark status: faulty at once unless stop-on-error is ticked.
    {"frontTimingNoStopTray", "41120003", 1, 0, std::nullopt, SheetOutcome::Faulty, {}, false, false},
    {"frontTimingNoStopNoTray", "41120003", 0, 0, std::nullopt, SheetOutcome::Faulty, {}, false, false},
    {"frontTimingStopTrayYes",
     "41120003",
     1,
     1,
     Answer::Yes,
     SheetOutcome::NextSheet,
     {"OMR_EjectSheet 2"},
     false,
     true},
    {"frontTimingStopNoTrayNo", "41120003", 0, 1, Answer::No, SheetOutcome::EndRun, {"OMR_EjectSheet 1"}, false, false},
    // A "Dursun" line of 2: the box is ticked, but HatadaDur is not 1, so the status
    // routine takes the minor code without asking.
    {"frontTimingBoxTickedStopTwo",
     "41120003",
     1,
     2,
     std::nullopt,
     SheetOutcome::NextSheet,
     {"OMR_EjectSheet 2"},
     false,
     true},
    // Minor code with a second tray: the next sheet without a question.
    {"doubleFeedTray", "40110001", 1, 0, std::nullopt, SheetOutcome::NextSheet, {"OMR_EjectSheet 2"}, false, true},
    {"doubleFeedTrayStopNo", "40110001", 1, 1, Answer::No, SheetOutcome::EndRun, {"OMR_EjectSheet 2"}, false, false},
    // A single-sided code on single-sided paper without a tray: the sheet is read.
    {"backTimingSingleSided", "42120003", 0, 1, std::nullopt, SheetOutcome::Validate, {}, true, false},
    {"coverOpenNoTrayYes", "20070000", 0, 0, Answer::Yes, SheetOutcome::NextSheet, {"OMR_EjectSheet 1"}, false, true},
    // Empty hopper: ejected, asked; Yes ejects again.
    {"emptyHopperTrayYes",
     "",
     1,
     0,
     Answer::Yes,
     SheetOutcome::NextSheet,
     {"OMR_EjectSheet 2", "OMR_EjectSheet 2"},
     false,
     true},
    {"emptyHopperNoTrayNo",
     "",
     0,
     1,
     Answer::No,
     SheetOutcome::EndRun,
     {"OMR_EjectSheet 1", "OMR_EjectSheet 1"},
     false,
     false},
};

// Each case's name becomes its test name, so names must stay unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(ReaderStatus, UsbCycleStatus, ::testing::ValuesIn(kStatusCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A row of the wrong-line-count table; eject is the single eject call expected after the mark
// fetch, or nullptr for none.
struct TimingCase {
    const char* name;
    int tray;
    int HatadaDur;
    std::optional<Answer> answer;
    SheetOutcome outcome;
    const char* eject; // nullptr: none
};

class UsbCycleTimingLines : public UsbCycleTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(UsbCycleTimingLines, WrongCountFollowsTheTable)
{
    const TimingCase& c = GetParam();
    p.settings.CiftCikisTepsisi = c.tray;
    p.settings.HatadaDur = c.HatadaDur;
    // The layout asks for 50 lines while the deck reports 48, so the fetch is {0 50 48} with 2400
    // levels (50 × 48), and the question quotes 48 and 50.
    p.layout.CizgiSayisi = 50;
    const int f = addField(1, 1, 1, 5, "T", "ABCDE", "X", 1);
    // One line with a mark at column 3, so a Validate result decodes as C.
    start("sheet\nlines 48\n" + face(1, {{1, 3}}));
    if (c.answer) op.answer(*c.answer);

    EXPECT_EQ(read(), c.outcome);
    if (c.answer) {
        EXPECT_EQ(op.questions(), std::vector<std::string>{"Okuma çizgisi sayısı yanlış  48 -  50\r"
                                                           "Devam edilecek mi?"_cp});
    } else {
        EXPECT_TRUE(op.questions().empty());
    }
    // The first three calls are feed, status and mark fetch; a fourth, if present, may only be the
    // expected eject.
    const auto log = calls();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[2], "OMR_GetMarks 0 {0 50 48} [2400]");
    if (c.eject) {
        ASSERT_EQ(log.size(), 4u);
        EXPECT_EQ(log[3], c.eject);
    } else {
        EXPECT_EQ(log.size(), 3u);
    }
    if (c.outcome == SheetOutcome::Validate) {
        EXPECT_EQ(value(f), "C");
    }
    if (c.outcome == SheetOutcome::Faulty) {
        EXPECT_FALSE(p.state.KagitGecerli);
    }
}

// Faulty after a Yes or without stopping, and EndRun after a No without a tray; with a tray and
// stop set, a No keeps the sheet and validates it without an eject.
const TimingCase kTimingCases[] = {
    {"trayStopYes", 1, 1, Answer::Yes, SheetOutcome::Faulty, "OMR_EjectSheet 2"},
    {"trayStopNo", 1, 1, Answer::No, SheetOutcome::Validate, nullptr},
    {"trayNoStop", 1, 0, std::nullopt, SheetOutcome::Faulty, "OMR_EjectSheet 2"},
    {"noTrayYes", 0, 0, Answer::Yes, SheetOutcome::Faulty, "OMR_EjectSheet 1"},
    {"noTrayStopYes", 0, 1, Answer::Yes, SheetOutcome::Faulty, "OMR_EjectSheet 1"},
    {"noTrayNo", 0, 0, Answer::No, SheetOutcome::EndRun, "OMR_EjectSheet 1"},
    {"noTrayStopNo", 0, 1, Answer::No, SheetOutcome::EndRun, "OMR_EjectSheet 1"},
};

INSTANTIATE_TEST_SUITE_P(TimingLineCount, UsbCycleTimingLines, ::testing::ValuesIn(kTimingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UsbCycleTest, MarksMissingFromTheReaderReadAsBlank)
{
    const int f = addField(1, 1, 1, 5, "T", "ABCDE", "X", 1);
    // The second sheet reports 12 lines but gives no face rows, so all of its levels are zero.
    start("sheet\n" + face(12, {{1, 1}}) + "sheet\nlines 12\n");
    EXPECT_EQ(read(), SheetOutcome::Validate);
    EXPECT_EQ(value(f), "A");
    EXPECT_EQ(read(), SheetOutcome::Validate);
    EXPECT_EQ(value(f), " "); // not the previous sheet's mark
}

class UsbCycleBack : public UsbCycleTest {
protected:
    void SetUp() override
    {
        UsbCycleTest::SetUp();
        p.layout.CizgiSayisi = 4;
        front = addField(1, 1, 1, 5, "T", "ABCDE", "X", 1);
        back = addField(2, 2, 1, 5, "T", "ABCDE", "X", 1);
        backBox = addField(3, 4, 1, 2, "K", "ABCD", "F", 2);
        backFixed = addField(1, 1, 10, 14, "T", "ABCDE", "D", 3);
        p.layout.ArkaYuzBasi = back;
        p.tables.SabitDeger.set(backFixed, "Z");
        deck = "sheet\nfront\n" + face(4, {{1, 1}, {2, 2}, {3, 2}}) + "back\n" + face(4, {{2, 4}, {4, 1}});
    }
    // Builds the same faces as IsaretTamponu buffers, so the box's expected text comes from the
    // decoder itself, given the field's window, threshold and alphabet.
    IsaretTamponu marks(bool backFace) const
    {
        IsaretTamponu t;
        t.setLineCount(4);
        if (backFace) {
            t.setLevel(2, 4, 9);
            t.setLevel(4, 1, 9);
        } else {
            t.setLevel(1, 1, 9);
            t.setLevel(2, 2, 9);
            t.setLevel(3, 2, 9);
        }
        return t;
    }
    int front = 0, back = 0, backBox = 0, backFixed = 0;
    std::string deck;
};

TEST_F(UsbCycleBack, WithoutABackSensorTheBackFieldsComeFromTheFrontFace)
{
    p.state.ArkaSensorVar = false;
    p.settings.CiftYuzluMakine = p.settings.CiftYuzluKagit = 1;
    start(deck);
    EXPECT_EQ(read(), SheetOutcome::Validate);
    EXPECT_EQ(value(front), "A");
    EXPECT_EQ(value(back), "B");
    DecodeContext ctx;
    ctx.KoyulukEsigi = "5";
    ctx.CiftYuzluKagit = true;
    // On the front face a kind "F" box takes the two-level decoder.
    EXPECT_EQ(value(backBox), USB_Kutu_CozIkili(ctx, marks(false), 3, 4, 1, 2, 5, "ABCD", "", 0, 2));
    // The fixed value "Z" is padded with blanks to the field width of 3.
    EXPECT_EQ(value(backFixed), "Z  ");
    EXPECT_FALSE(called("OMR_GetMarks 1 {0 154 48} [7392]"));
}

TEST_F(UsbCycleBack, WithTheSensorAndDoubleSidedPaperTheBackFaceIsRead)
{
    p.state.ArkaSensorVar = true;
    p.settings.CiftYuzluMakine = p.settings.CiftYuzluKagit = 1;
    start(deck);
    EXPECT_EQ(read(), SheetOutcome::Validate);
    EXPECT_EQ(value(front), "A");
    EXPECT_EQ(value(back), "D");
    DecodeContext ctx;
    ctx.KoyulukEsigi = "5";
    ctx.CiftYuzluKagit = true;
    EXPECT_EQ(value(backBox), USB_Kutu_Coz(ctx, marks(true), 3, 4, 1, 2, 5, "ABCD", "", 0));
    EXPECT_EQ(value(backFixed), "Z  ");
    const std::vector<std::string> expected = {"OMR_FeedSheet", "OMR_GetStatus", "OMR_GetMarks 0 {0 4 48} [192]",
                                               "OMR_GetMarks 1 {0 154 48} [7392]"};
    EXPECT_EQ(calls(), expected);
}

TEST_F(UsbCycleTest, LinesBeyondThoseAskedForReadZero)
{
    // The library reports the lines the sheet has, which may be more than were asked
    // for: the back face is asked for 154, and its lines beyond that still hold the
    // front face's levels, which must not be read as the back face's marks.
    p.layout.CizgiSayisi = 200;
    p.state.ArkaSensorVar = true;
    p.settings.CiftYuzluMakine = p.settings.CiftYuzluKagit = 1;
    const int front = addField(180, 180, 1, 3, "T", "ABC", "X", 1);
    const int back = addField(180, 180, 1, 3, "T", "ABC", "X", 1);
    const int backInside = addField(150, 150, 1, 3, "T", "ABC", "X", 1);
    p.layout.ArkaYuzBasi = back;
    start("sheet\nfront\n" + face(200, {{180, 2}}) + "back\n" + face(200, {{150, 3}}));
    EXPECT_EQ(read(), SheetOutcome::Validate);
    EXPECT_EQ(value(front), "B");
    EXPECT_EQ(value(back), " ");
    EXPECT_EQ(value(backInside), "C");
    EXPECT_TRUE(called("OMR_GetMarks 1 {0 154 48} [7392]"));
}

TEST_F(UsbCycleTest, ThresholdIsTheAmpersandHReading)
{
    // As the serial link reads it: four digits a signed 16-bit number, anything beyond
    // 16 bits no number (t stays 0), never clamped.
    const struct {
        const char* KoyulukEsigi;
        const char* unmarked;
        const char* marked;
    } cases[] = {
        {.KoyulukEsigi = "7FFF", .unmarked = " ", .marked = " "},
        {.KoyulukEsigi = "8000", .unmarked = "*", .marked = "B"},
        {.KoyulukEsigi = "FFFF", .unmarked = "*", .marked = "B"},
        {.KoyulukEsigi = "10000", .unmarked = " ", .marked = "B"},
        {.KoyulukEsigi = "18000", .unmarked = " ", .marked = "B"},
    };
    const int marked = addField(1, 1, 1, 3, "T", "ABC", "X", 1);
    const int unmarked = addField(2, 2, 1, 3, "T", "ABC", "X", 1);
    std::string deck;
    for (size_t i = 0; i < std::size(cases); ++i) deck += "sheet\n" + face(12, {{1, 2}});
    start(deck);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.KoyulukEsigi);
        p.layout.KoyulukEsigi = c.KoyulukEsigi;
        EXPECT_EQ(read(), SheetOutcome::Validate);
        EXPECT_EQ(value(marked), c.marked);
        EXPECT_EQ(value(unmarked), c.unmarked);
    }
}

TEST_F(UsbCycleBack, WithTheSensorAndSingleSidedPaperTheBackFieldsHoldNothing)
{
    p.state.ArkaSensorVar = true;
    p.settings.CiftYuzluKagit = 0;
    // Single-sided paper empties the back field, replacing "stale", and skips the back fetch,
    // while the fixed field still gets its value.
    p.tables.AlanDegeri.set(back, "stale");
    start(deck);
    EXPECT_EQ(read(), SheetOutcome::Validate);
    EXPECT_EQ(value(front), "A");
    EXPECT_EQ(value(back), "");
    EXPECT_EQ(value(backFixed), "Z  ");
    EXPECT_FALSE(called("OMR_GetMarks 1 {0 154 48} [7392]"));
}

TEST_F(UsbCycleTest, FixedCounterAndConstantFields)
{
    const int counter2 = addField(1, 1, 1, 2, "T", "", "R", 2);
    const int counter5 = addField(1, 1, 1, 5, "T", "", "r", 5);
    const int fixed = addField(1, 1, 1, 5, "T", "", "D", 5);
    const int constant = addField(1, 1, 1, 5, "T", "", "H", 1);
    // Counter R of width 2 starts at 99 and shows 99, then 100 cut to "10", leaving 101 stored.
    // Counter r of width 5 is zero-padded: 42 shows as 00042, then 00043.
    p.tables.ArtanNumara.set(counter2, "99");
    p.tables.ArtanNumara.set(counter5, "42");
    // Kind D is padded with blanks to width 5, while kind H keeps XYZ whole despite its width of
    // 1.
    p.tables.SabitDeger.set(fixed, "AB");
    p.tables.SabitDeger.set(constant, "XYZ");
    start("sheet\n" + face(12, {{1, 1}}) + "sheet\n" + face(12, {}));
    EXPECT_EQ(read(), SheetOutcome::Validate);
    EXPECT_EQ(value(counter2), "99");
    EXPECT_EQ(value(counter5), "00042");
    EXPECT_EQ(value(fixed), "AB   ");
    EXPECT_EQ(value(constant), "XYZ");
    EXPECT_EQ(read(), SheetOutcome::Validate);
    EXPECT_EQ(value(counter2), "10");
    EXPECT_EQ(value(counter5), "00043");
    EXPECT_EQ(p.tables.ArtanNumara[counter2], "101");
}

TEST_F(UsbCycleTest, BoxFieldOfKindFTakesTheTwoLevelDecoder)
{
    p.layout.CizgiSayisi = 2;
    const int f = addField(1, 2, 1, 4, "K", "0123456789", "F", 2);
    start("sheet\n" + face(2, {{1, 2}, {2, 3, '7'}}));
    EXPECT_EQ(read(), SheetOutcome::Validate);
    IsaretTamponu t;
    t.setLineCount(2);
    t.setLevel(1, 2, 9);
    t.setLevel(2, 3, 7);
    DecodeContext ctx;
    ctx.KoyulukEsigi = "5";
    EXPECT_EQ(value(f), USB_Kutu_CozIkili(ctx, t, 1, 2, 1, 4, 5, "0123456789", "", 0, 2));
}

// A barcode row: the Barkod setting, the barcode text on the sheet (or none), and the outcome and
// field text expected.
struct BarcodeCase {
    const char* name;
    int Barkod;
    const char* barcodeLine; // nullptr: the sheet has no barcode
    SheetOutcome outcome;
    const char* value;
};

class UsbCycleBarcode : public UsbCycleTest, public ::testing::WithParamInterface<BarcodeCase> {};

TEST_P(UsbCycleBarcode, BarcodeText)
{
    const BarcodeCase& c = GetParam();
    p.settings.Barkod = c.Barkod;
    const int code = addField(1, 1, 1, 1, "K", "", "A", 8);
    const int later = addField(1, 1, 1, 2, "T", "Evet~Hayır~"_cp, "X", 1);
    // A stale barcode from the sheet before, so a leftover value cannot pass as the new one.
    p.tables.AlanDegeri.set(code, "87654321"); // the sheet before's barcode
    std::string deck = "sheet\n";
    if (c.barcodeLine) deck += std::string("barcode ") + c.barcodeLine + "\n";
    start(deck + face(12, {{1, 1}}));

    EXPECT_EQ(read(), c.outcome);
    if (c.outcome == SheetOutcome::Validate) {
        EXPECT_EQ(value(code), c.value);
        EXPECT_EQ(value(later), "Evet ");
    } else {
        EXPECT_FALSE(p.state.KagitGecerli);
        EXPECT_TRUE(p.state.fieldsDecoded);
        EXPECT_EQ(value(later), "A"); // later fields are not expanded
        // The barcode that made the sheet faulty is written as an unread field.
        EXPECT_EQ(value(code), "********");
    }
    // The barcode is fetched only when Barkod is 1; with 0 the sheet is Faulty without any fetch.
    EXPECT_EQ(called("OMR_GetBarcodeData 1 {\"e\"} 8 [8]"), c.Barkod == 1);
    EXPECT_EQ(called("OMR_GetBarcodeInfo 1 1"), c.Barkod == 1);
}

// Text is cut to the 8-wide field and trimmed of blanks; in this table only eight zeros or the
// setting off make a sheet faulty, so "0000000 " trims to seven zeros and passes.
const BarcodeCase kBarcodeCases[] = {
    {"digits", 1, "12345678", SheetOutcome::Validate, "12345678"},
    {"longerIsCut", 1, "1234567890", SheetOutcome::Validate, "12345678"},
    {"shortLeavesZeroBytes", 1, "42", SheetOutcome::Validate, "42"},
    {"blanksTrimmed", 1, " 12 ", SheetOutcome::Validate, "12"},
    {"sevenZerosAndABlankPass", 1, "0000000 ", SheetOutcome::Validate, "0000000"},
    {"noBarcodeGivesEmptyText", 1, nullptr, SheetOutcome::Validate, ""},
    {"onlyZerosIsFaulty", 1, "00000000", SheetOutcome::Faulty, ""},
    {"barcodeSettingOffIsFaulty", 0, "12345678", SheetOutcome::Faulty, ""},
};

INSTANTIATE_TEST_SUITE_P(BarcodeText, UsbCycleBarcode, ::testing::ValuesIn(kBarcodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UsbCycleTest, BarcodeOfFourDigitsAndZeroBytesGivesTheDigits)
{
    // The deck cannot hold zero bytes; a short barcode leaves the rest of the zeroed
    // buffer as it was, which is the same.
    p.settings.Barkod = 1;
    const int code = addField(1, 1, 1, 1, "K", "", "A", 8);
    start("sheet\nbarcode 1234\n" + face(12, {}));
    EXPECT_EQ(read(), SheetOutcome::Validate);
    EXPECT_EQ(value(code), "1234");
}

TEST_F(UsbCycleTest, BarcodeFieldsShareTheLastFetch)
{
    // The buffer in use is as long as the last fetch: a longer field is padded with "0".
    p.settings.Barkod = 1;
    // Both fields fetch, giving two GetBarcodeInfo calls. The last fetch is 4 bytes, so the 8-wide
    // field gets 1234 padded with zeros to 00001234.
    const int longer = addField(1, 1, 1, 1, "K", "", "A", 8);
    const int shorter = addField(1, 1, 1, 1, "K", "", "a", 4);
    start("sheet\nbarcode 12345678\n" + face(12, {}));
    EXPECT_EQ(read(), SheetOutcome::Validate);
    EXPECT_EQ(value(longer), "00001234");
    EXPECT_EQ(value(shorter), "1234");
    EXPECT_EQ(count("OMR_GetBarcodeInfo 1 1"), 2);
    EXPECT_TRUE(called("OMR_GetBarcodeData 1 {\"e\"} 4 [4]"));
}

TEST_F(UsbCycleTest, LabelListsAreExpanded)
{
    const int f = addField(1, 3, 1, 2, "T", "Evet~Hayır~"_cp, "X", 3);
    start("sheet\n" + face(12, {{1, 1}, {2, 2}}));
    EXPECT_EQ(read(), SheetOutcome::Validate);
    EXPECT_EQ(value(f), "Evet Hayır     "_cp);
}

// Imprint settings for one case, whether the sheet is valid, and the text of line one before it is
// padded to 42 columns.
struct ImprintCase {
    const char* name;
    int SiraNo, DosyaAdiBas, Okundu, Okunmadi, TarihSaat;
    bool valid;
    const char* text; // before padding
};

class UsbCycleImprint : public UsbCycleTest, public ::testing::WithParamInterface<ImprintCase> {};

TEST_P(UsbCycleImprint, TextOfLineOne)
{
    const ImprintCase& c = GetParam();
    p.settings.YaziciKullan = 1;
    p.settings.SiraNo = c.SiraNo;
    p.settings.DosyaAdiBas = c.DosyaAdiBas;
    p.settings.Okundu = c.Okundu;
    p.settings.Okunmadi = c.Okunmadi;
    p.settings.TarihSaat = c.TarihSaat;
    // Sequence number 7 prints as " 7", and beforeRecord advances it to 8.
    p.state.BaskiSiraNo = 7;
    start("");
    p.state.KagitGecerli = c.valid;
    EXPECT_EQ(cycle->beforeRecord(), SheetOutcome::Validate);
    std::string text = c.text;
    // Shorter text is padded with blanks to 42 characters; longer text is expected whole, as the
    // 47 characters of the longerThan42 case show.
    if (text.size() < 42) text.resize(42, ' ');
    const std::string blank(42, ' ');
    const std::vector<std::string> expected = {"OMR_SetPrintString 1 \"" + text + "\"",
                                               "OMR_SetPrintString 2 \"" + blank + "\"",
                                               "OMR_SetPrintString 3 \"" + blank + "\"", "OMR_SetPrintOrder 1 2 3"};
    EXPECT_EQ(calls(), expected);
    EXPECT_EQ(p.state.BaskiSiraNo, 8);
}

// Parts come in this order: number, file name, the Okundu text for a valid sheet only, the
// Okunmadi text for a faulty sheet only, then date and time; each part begins with a blank.
const ImprintCase kImprintCases[] = {
    {"numberAndRead", 1, 0, 1, 0, 0, true, " 7 Sinav Okundu"},
    {"readOnFaultySheet", 1, 0, 1, 0, 0, false, " 7"},
    {"notRead", 0, 0, 1, 1, 0, false, " Sinav Okunmadi"},
    {"fileName", 0, 1, 0, 0, 0, true, " EXAMRESULTS"},
    {"dateAndTime", 0, 0, 0, 0, 1, true, " 01.02.2026 10:11:12"},
    {"nothing", 0, 0, 0, 0, 0, true, ""},
    {"longerThan42", 1, 1, 1, 0, 1, true, " 7 EXAMRESULTS Sinav Okundu 01.02.2026 10:11:12"},
};

INSTANTIATE_TEST_SUITE_P(ImprintText, UsbCycleImprint, ::testing::ValuesIn(kImprintCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UsbCycleTest, NoImprintWithoutThePrinterSetting)
{
    // With YaziciKullan at 0 nothing is sent to the reader, and the sequence number stays at 1.
    p.settings.YaziciKullan = 0;
    p.settings.SiraNo = 1;
    start("");
    EXPECT_EQ(cycle->beforeRecord(), SheetOutcome::Validate);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(p.state.BaskiSiraNo, 1);
}

TEST_F(UsbCycleTest, ImprintedFileNameIsItsWindows1254Text)
{
    // The name on disk is UTF-8; the imprint takes its first eleven characters, each
    // one Windows-1254 byte, never a cut UTF-8 sequence.
    p.settings.YaziciKullan = 1;
    p.settings.DosyaAdiBas = 1;
    p.state.DosyaAdi = utf8Name("/veri/Öğrenci_sınavı.dat");
    start("");
    EXPECT_EQ(cycle->beforeRecord(), SheetOutcome::Validate);
    // Thirteen bytes are checked: a leading blank, eleven name characters each converted to one
    // Windows-1254 byte, then a blank.
    EXPECT_EQ(cycle->lastImprint().substr(0, 13), " Öğrenci_sın "_cp);
}

TEST_F(UsbCycleTest, ImprintNumbersFollowOneAnother)
{
    p.settings.YaziciKullan = 1;
    p.settings.SiraNo = 1;
    start("");
    // Each beforeRecord prints the current number and then advances it: 1, then 2.
    cycle->beforeRecord();
    EXPECT_EQ(cycle->lastImprint().substr(0, 3), " 1 ");
    cycle->beforeRecord();
    EXPECT_EQ(cycle->lastImprint().substr(0, 3), " 2 ");
}

TEST_F(UsbCycleTest, BarcodeSetUp)
{
    start("");
    // setUpUsbBarcode sends exactly these three set-up calls, in this order.
    setUpUsbBarcode(*api);
    const std::vector<std::string> expected = {"OMR_SetBarcodeReaderUnit 1", "OMR_SetBarCodeArea {0 0 0 0}",
                                               "OMR_SetBarCodeReadType 25"};
    EXPECT_EQ(calls(), expected);
}

} // namespace
} // namespace tarvel
