// What sets each decoder apart: its scan, step, choice index and shaping.
#include "members.h"

#include <gtest/gtest.h>

using namespace tarvel;
using namespace tarvel::test;

namespace {

IsaretTamponu usb(std::initializer_list<std::tuple<int, int, int>> marks, int lines = 60)
{
    IsaretTamponu m;
    m.setLineCount(lines);
    for (auto [x, y, v] : marks) m.setLevel(x, y, static_cast<uint8_t>(v));
    return m;
}

IsaretTablosu sr(std::initializer_list<std::tuple<int, int, int>> marks)
{
    IsaretTablosu m;
    for (auto [x, y, v] : marks) m.setCell(x - 1, y - 1, v);
    return m;
}

} // namespace

TEST(UsbKutuCoz, BoxNumbering)
{
    const DecodeContext ctx = baseContext();
    // Default alphabet from a single space; the first choice can be chosen.
    EXPECT_EQ(USB_Kutu_Coz(ctx, usb({{1, 1, 9}}), 1, 1, 1, 5, 3, " ", "", 0), "A");
    // Lines 1-2 by columns 1-4: line 2 column 2 is choice 6.
    EXPECT_EQ(USB_Kutu_Coz(ctx, usb({{2, 2, 8}, {1, 3, 6}}), 1, 2, 1, 4, 3, "ABCDEFGH", "", 0), "F");
    // Lines 1-2 by columns 1-5: line 2 column 3 is choice 8.
    EXPECT_EQ(USB_Kutu_Coz(ctx, usb({{2, 3, 8}}), 1, 2, 1, 5, 3, "ABCDEFGHIJ", "", 0), "H");
    // A step of 2 over columns 1-4: a line holds 2.5 choices, so line 2 column 1 is 3.5 and
    // column 3 is 4.5, both rounded to the even 4.
    EXPECT_EQ(USB_Kutu_Coz(ctx, usb({{2, 1, 8}}), 1, 2, 1, 4, 3, "ABCDEFGH", "", 2), "D");
    EXPECT_EQ(USB_Kutu_Coz(ctx, usb({{2, 3, 8}}), 1, 2, 1, 4, 3, "ABCDEFGH", "", 2), "D");
    EXPECT_EQ(USB_Kutu_Coz(ctx, usb({{1, 3, 8}}), 1, 2, 1, 4, 3, "ABCDEFGH", "", 2), "B");
    // Columns between the steps are not read.
    EXPECT_EQ(USB_Kutu_Coz(ctx, usb({{1, 2, 8}}), 1, 1, 1, 4, 3, "ABCD", "", 2), " ");
}

TEST(UsbKutuCozIkili, TwoLevels)
{
    struct Case {
        const char* what;
        std::initializer_list<std::tuple<int, int, int>> marks;
        const char* expected;
    } cases[] = {
        {.what = "two marks", .marks = {{1, 2, 9}, {1, 4, 9}}, .expected = "BD"},
        {.what = "one mark", .marks = {{1, 2, 9}}, .expected = "B "},
        {.what = "three marks", .marks = {{1, 1, 9}, {1, 2, 9}, {1, 4, 9}}, .expected = "**"},
        {.what = "a level at the threshold adds a space", .marks = {{1, 2, 9}, {1, 5, 3}}, .expected = "B "},
        {.what = "at the threshold first", .marks = {{1, 1, 3}, {1, 5, 9}}, .expected = " E"},
        {.what = "none", .marks = {}, .expected = "  "},
    };
    const DecodeContext ctx = baseContext();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(USB_Kutu_CozIkili(ctx, usb(c.marks), 1, 1, 1, 5, 3, "ABCDE", "", 0, 2), c.expected);
    }
    // The cap comes before both tests: capped to the threshold, a mark is a space.
    DecodeContext capped = ctx;
    capped.KoyulukKullan = 1;
    capped.KoyulukSiniri = 3;
    EXPECT_EQ(USB_Kutu_CozIkili(capped, usb({{1, 2, 9}}), 1, 1, 1, 5, 3, "ABCDE", "", 0, 2), "  ");
    // Reversed after the shaping.
    DecodeContext reversed = ctx;
    reversed.OkumaYonu = "T";
    EXPECT_EQ(USB_Kutu_CozIkili(reversed, usb({{1, 2, 9}}), 1, 1, 1, 5, 3, "ABCDE", "1", 0, 2), " B");
    // A width of 0 takes no answer at all.
    EXPECT_EQ(USB_Kutu_CozIkili(ctx, usb({{1, 2, 9}}), 1, 1, 1, 5, 3, "ABCDE", "", 0, 0), "");
}

TEST(UsbTsCoz, StepAppliesToLinesAndColumns)
{
    const DecodeContext ctx = baseContext();
    // Lines 1 and 3 only; columns 1, 3, 5 are choices 1, 2, 3.
    const IsaretTamponu m = usb({{1, 5, 9}, {2, 1, 9}, {3, 3, 9}, {4, 1, 9}});
    EXPECT_EQ(USB_Ts_Coz(ctx, m, 1, 4, 1, 5, 3, "ABCDE", "", 2), "CB");
    EXPECT_EQ(USB_Ts_Coz(ctx, m, 1, 4, 1, 5, 3, "ABCDE", "", 0), "EACA");
}

TEST(UsbHrCoz, StepAppliesToColumnsAndLines)
{
    const DecodeContext ctx = baseContext();
    const IsaretTamponu m = usb({{5, 1, 9}, {1, 2, 9}, {3, 3, 9}});
    EXPECT_EQ(USB_Hr_Coz(ctx, m, 1, 5, 1, 3, 3, "ABCDE", "", 2), "CB");
    // Default for an empty alphabet: the 29 letters (the fifth is "D"); spaces become
    // dashes.
    EXPECT_EQ(USB_Hr_Coz(ctx, m, 1, 5, 1, 3, 3, "", "", 0), "DAC");
    EXPECT_EQ(USB_Hr_Coz(ctx, m, 1, 5, 1, 3, 3, "A C E", "", 0), "EAC");
    EXPECT_EQ(USB_Hr_Coz(ctx, usb({{2, 1, 9}}), 1, 5, 1, 1, 3, "A C E", "", 0), "-");
}

TEST(MultipleAnswer, PerLineShaping)
{
    const DecodeContext ctx = baseContext();
    // Columns 1-10 by 2, marks at 1 and 5: "A C  ", padded to N = 9.
    const IsaretTamponu m = usb({{1, 1, 9}, {1, 5, 9}});
    EXPECT_EQ(USB_Ts_Coz_Coklu(ctx, m, 1, 1, 1, 10, 3, "ABCDE", "", 2), "A C      ");
    const IsaretTablosu t = sr({{1, 1, 9}, {1, 5, 9}});
    EXPECT_EQ(SR410_Ts_Coz_Coklu(ctx, t, 1, 1, 1, 10, 3, "ABCDE", "", 2), "A C      ");
    // Two lines join in order.
    EXPECT_EQ(USB_Ts_Coz_Coklu(ctx, usb({{1, 2, 9}, {2, 1, 9}, {2, 3, 9}}), 1, 2, 1, 3, 3, "ABC", "", 0), " B A C");
    // No cap at all: a capped level would tie, yet both count.
    DecodeContext capped = ctx;
    capped.KoyulukKullan = 1;
    capped.KoyulukSiniri = 2;
    EXPECT_EQ(USB_Ts_Coz_Coklu(capped, m, 1, 1, 1, 5, 3, "ABCDE", "", 0), "A   E");
}

TEST(MultipleAnswer, OneColumnNumbersDownTheLines)
{
    const DecodeContext ctx = baseContext();
    // y1 = y2: choice 1 + (x - x1)/s rounded, halves to even: 1, 2, 2, 2, 3.
    IsaretTamponu m = usb({});
    IsaretTablosu t;
    for (int x = 1; x <= 5; ++x) {
        m.setLevel(x, 3, 9);
        t.setCell(x - 1, 2, 9);
    }
    EXPECT_EQ(USB_Ts_Coz_Coklu(ctx, m, 1, 5, 3, 3, 3, "ABCDE", "", 2), "ABBBC");
    EXPECT_EQ(SR410_Ts_Coz_Coklu(ctx, t, 1, 5, 3, 3, 3, "ABCDE", "", 2), "ABBBC");
    // N = x2 - x1 for one column: four marks of an empty alphabet pad to 4.
    EXPECT_EQ(USB_Ts_Coz_Coklu(ctx, m, 1, 5, 3, 3, 3, "", "", 0), "    ");
}

TEST(MultipleAnswer, PerColumnShaping)
{
    const DecodeContext ctx = baseContext();
    const IsaretTamponu m = usb({{1, 1, 9}, {2, 2, 9}});
    const IsaretTablosu t = sr({{1, 1, 9}, {2, 2, 9}});
    EXPECT_EQ(USB_Hr_Coz_Coklu(ctx, m, 1, 2, 1, 2, 3, "ABC", ""), "A  B");
    // The SR-410 member starts each column with the blank mark.
    DecodeContext blank = ctx;
    blank.BosIsareti = "_";
    EXPECT_EQ(SR410_Hr_Coz_Coklu(blank, t, 1, 2, 1, 2, 3, "ABC", ""), "_A _ B");
    // An empty result of the USB member becomes one space; a reversed window scans nothing.
    EXPECT_EQ(USB_Hr_Coz_Coklu(ctx, m, 2, 1, 1, 1, 3, "ABC", ""), " ");
    EXPECT_EQ(SR410_Hr_Coz_Coklu(ctx, t, 2, 1, 1, 1, 3, "ABC", ""), " ");
    // Padding to N = y2 - y1 for several columns.
    EXPECT_EQ(USB_Hr_Coz_Coklu(ctx, m, 1, 1, 1, 6, 3, "ABC", ""), "A     ");
}

TEST(Sr410, PerLineAndPerColumn)
{
    const DecodeContext ctx = baseContext();
    const IsaretTablosu t = sr({{1, 5, 9}, {2, 1, 9}, {3, 3, 9}});
    // Lines by 1 (the step applies to the columns only).
    EXPECT_EQ(SR410_Ts_Coz(ctx, t, 1, 3, 1, 5, 3, "ABCDE", "", 2), "CAB");
    // Columns by 1, lines by the step.
    const IsaretTablosu c = sr({{5, 1, 9}, {3, 2, 9}});
    EXPECT_EQ(SR410_Hr_Coz(ctx, c, 1, 5, 1, 2, 3, "ABCDE", "", 2), "CB");
    EXPECT_EQ(SR410_Hr_Coz(ctx, c, 1, 5, 1, 2, 3, " ", "", 0), "DC");
}

TEST(TsCoz, GroupsAndReversal)
{
    DecodeContext ctx = baseContext();
    ctx.KoyulukEsigi = "3";
    EXPECT_EQ(Ts_Coz(ctx, "1529/3716/", "ABCDE", "2"), "BC");
    // Pairs of a group in any order, unmarked positions absent.
    EXPECT_EQ(Ts_Coz(ctx, "3714/", "ABCDE", "2"), "C");
    // OkumaYonu "T", single-sided, Tersmi "2": alphabet then result reversed.
    ctx.OkumaYonu = "T";
    EXPECT_EQ(Ts_Coz(ctx, "19/", "ABCDE", "2"), "E");
    EXPECT_EQ(Ts_Coz(ctx, "19/29/", "ABCDE", "2"), "DE");
    // Empty groups are blank units; a position below 1 names no choice.
    ctx.OkumaYonu = "";
    EXPECT_EQ(Ts_Coz(ctx, "//0919/", "ABCDE", "2"), "  A");
    EXPECT_EQ(Ts_Coz(ctx, "", "ABCDE", "2"), "");
}

TEST(TsCozCoklu, OneCharacterPerPair)
{
    DecodeContext ctx = baseContext();
    EXPECT_EQ(Ts_Coz_Coklu(ctx, "1925/3132/", "ABCDE", "2"), "AB  ");
    // In the order received, no shaping, and no cap.
    ctx.KoyulukKullan = 1;
    ctx.KoyulukSiniri = 1;
    EXPECT_EQ(Ts_Coz_Coklu(ctx, "5919/", "ABCDE", "2"), "EA");
    ctx.OkumaYonu = "T";
    EXPECT_EQ(Ts_Coz_Coklu(ctx, "1925/", "ABCDE", "2"), "DE");
}

TEST(FieldLine, LevelCharacters)
{
    DecodeContext ctx = baseContext();
    struct Case {
        const char* threshold;
        char level;
        bool marked;
    } cases[] = {
        {.threshold = "9", .level = ':', .marked = true},  // 10 reads "A"
        {.threshold = "E", .level = '?', .marked = true},  // 15 reads "F"
        {.threshold = "F", .level = '@', .marked = false}, // 16 reads "F": at the threshold
        {.threshold = "E", .level = '\xFF', .marked = true},
        {.threshold = "3", .level = '3', .marked = false}, // equal is no mark
        {.threshold = "0", .level = '.', .marked = false}, // below "0" reads "0"
        {.threshold = "0", .level = ' ', .marked = false},
        {.threshold = "10", .level = '2', .marked = true}, // compared as texts: "2" is above "10"
        {.threshold = "10", .level = '1', .marked = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.threshold) + " vs code " + std::to_string(static_cast<unsigned char>(c.level)));
        ctx.KoyulukEsigi = c.threshold;
        const std::string line = std::string("2") + c.level + "/";
        EXPECT_EQ(Ts_Coz(ctx, line, "ABC", ""), c.marked ? "B" : " ");
        EXPECT_EQ(Ts_Coz_Coklu(ctx, line, "ABC", ""), c.marked ? "B" : " ");
    }
}

TEST(KrCoz, WholeLineIsOneUnit)
{
    DecodeContext ctx = baseContext();
    EXPECT_EQ(Kr_Coz(ctx, "1", "K", "", "ABCDE", ""), " ");
    ctx.BosIsareti = "_";
    EXPECT_EQ(Kr_Coz(ctx, "1", "K", "", "ABCDE", ""), "_");
    EXPECT_EQ(Kr_Coz(ctx, "3", "K", "", "ABCDE", ""), "___");
    // The groups are not cut apart: "/" joins the pairs. "15" then "/2" (position
    // below 1, passed over) then "9/"... the pairing runs across the slashes.
    EXPECT_EQ(Kr_Coz(ctx, "1", "K", "15/29/", "ABCDE", ""), "A");
    EXPECT_EQ(Kr_Coz(ctx, "1", "K", "1529", "ABCDE", ""), "B");
    // A single space stays: choice 1 is a space, any other choice nothing; an empty
    // result becomes one space.
    EXPECT_EQ(Kr_Coz(ctx, "1", "K", "19", " ", ""), " ");
    EXPECT_EQ(Kr_Coz(ctx, "1", "K", "29", " ", ""), " ");
    EXPECT_EQ(Kr_Coz(ctx, "0", "K", "", " ", ""), " ");
    // Defaults by Tip.
    EXPECT_EQ(Kr_Coz(ctx, "1", "R", "39", " ", ""), "2");
    EXPECT_EQ(Kr_Coz(ctx, "1", "H", "39", " ", ""), "C");
    EXPECT_EQ(Kr_Coz(ctx, "1", "K", "1929", "ABCDE", ""), "*");
}

TEST(HrCoz, PerSlot)
{
    DecodeContext ctx = baseContext();
    ctx.KoyulukEsigi = "5";
    // Group 1: column 2 at 9; group 2: column 2 at 9 and column 3 at 7.
    EXPECT_EQ(Hr_Coz(ctx, "3", "H", "29/2937/", " ", ""), " *B");
    // A position beyond the field's length has no slot; the length stays.
    EXPECT_EQ(Hr_Coz(ctx, "2", "H", "39/19/", "ABCDE", ""), "B ");
    EXPECT_EQ(Hr_Coz(ctx, "2", "H", "09/", "ABCDE", ""), "  ");
    // Darker later in the same slot replaces; a choice beyond the alphabet empties it.
    EXPECT_EQ(Hr_Coz(ctx, "1", "H", "17/19/", "ABCDE", ""), "B");
    EXPECT_EQ(Hr_Coz(ctx, "2", "H", "/29/", "A", ""), " ");
    // Reversal of the result: single "2", double "3".
    ctx.OkumaYonu = "T";
    EXPECT_EQ(Hr_Coz(ctx, "3", "H", "19/", "ABCDE", "2"), "  E");
    ctx.CiftYuzluKagit = true;
    EXPECT_EQ(Hr_Coz(ctx, "3", "H", "19/", "ABCDE", "3"), "  A");
}
