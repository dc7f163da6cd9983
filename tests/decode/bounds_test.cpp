// Hostile layouts: windows beyond the raw form, reversed or huge windows, odd steps.
#include "members.h"

#include <gtest/gtest.h>

using namespace tarvel;
using namespace tarvel::test;

namespace {

IsaretTamponu usbWith(int x, int y, int v, int lines = 20)
{
    IsaretTamponu m;
    m.setLineCount(lines);
    m.setLevel(x, y, static_cast<uint8_t>(v));
    return m;
}

} // namespace

TEST(Bounds, WindowsOutsideTheRawFormReadZero)
{
    const DecodeContext ctx = baseContext();
    const IsaretTamponu m = usbWith(2, 2, 9);
    // Lines beyond the count delivered, columns beyond 48, negative positions.
    EXPECT_EQ(USB_Ts_Coz(ctx, m, 21, 22, 1, 5, 3, "ABCDE", "", 0), "  ");
    EXPECT_EQ(USB_Ts_Coz(ctx, m, 2, 2, 47, 60, 3, "ABCDE", "", 0), " ");
    // Lines -3..2 by columns -1..2: line 2 column 2 is choice 1 + 3 + 5 * 4 = 24.
    EXPECT_EQ(USB_Kutu_Coz(ctx, m, -3, 2, -1, 2, 3, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "", 0), "X");
    IsaretTablosu t;
    t.setCell(116, 15, 9);
    EXPECT_EQ(SR410_Ts_Coz(ctx, t, 117, 118, 15, 17, 3, "ABC", "", 0), "B ");
    EXPECT_EQ(SR410_Hr_Coz(ctx, t, 116, 118, 16, 16, 3, "ABC", "", 0), "B");
}

TEST(Bounds, ReversedWindowsAndSteps)
{
    const DecodeContext ctx = baseContext();
    const IsaretTamponu m = usbWith(2, 2, 9);
    EXPECT_EQ(USB_Kutu_Coz(ctx, m, 5, 1, 1, 5, 3, "ABCDE", "", 0), " ");
    EXPECT_EQ(USB_Ts_Coz(ctx, m, 5, 1, 1, 5, 3, "ABCDE", "", 0), "");
    EXPECT_EQ(USB_Hr_Coz(ctx, m, 1, 5, 5, 1, 3, "ABCDE", "", 0), "");
    EXPECT_EQ(USB_Ts_Coz_Coklu(ctx, m, 1, 5, 5, 1, 3, "ABCDE", "", 0), "");
    EXPECT_EQ(USB_Kutu_CozIkili(ctx, m, 5, 1, 1, 5, 3, "ABCDE", "", 0, 2), "  ");
    EXPECT_EQ(USB_Kutu_CozIkili(ctx, m, 1, 5, 1, 5, 3, "ABCDE", "", 0, -4), "");
    // A step below 1 is taken as 1: no endless scan, no downward scan.
    EXPECT_EQ(USB_Ts_Coz(ctx, m, 1, 3, 1, 3, 3, "ABC", "", -4), " B ");
    EXPECT_EQ(USB_Kutu_Coz(ctx, m, 1, 3, 1, 3, 3, "ABCDEFGHI", "", -32768), "E");
    EXPECT_EQ(USB_Kutu_Coz(ctx, m, 1, 3, 1, 3, 3, "ABCDEFGHI", "", 32767), " ");
}

TEST(Bounds, HugeWindowsStayBounded)
{
    DecodeContext ctx = baseContext();
    const IsaretTamponu m = usbWith(2, 2, 9);
    // One answer per unit: the buffer's room and kOutsideSteps either side of it.
    EXPECT_EQ(USB_Ts_Coz(ctx, m, -32768, 32767, 1, 3, 3, "ABC", "", 0).size(),
              size_t{IsaretTamponu::kMaxLines + 2 * kOutsideSteps});
    EXPECT_EQ(USB_Ts_Coz(ctx, m, 1, 30000, -32768, 32767, 3, "ABC", "", 0).substr(0, 2), "  ");
    // A box over everything still finds its one mark, far beyond the alphabet here,
    // so the answer is empty rather than blank.
    EXPECT_EQ(USB_Kutu_Coz(ctx, m, 1, 30000, -32768, 32767, 3, "AB", "", 0), "");
    EXPECT_EQ(USB_Kutu_Coz(ctx, m, -30000, 30000, 1, 3, 3, "AB", "", 0), "");
    EXPECT_EQ(USB_Kutu_Coz(ctx, m, -30000, 30000, 2, 2, 3, std::string(30002, 'a') + "Z", "", 0), "Z");
    // Multiple answers pad to the window's width, whatever the scan visits.
    EXPECT_EQ(USB_Hr_Coz_Coklu(ctx, m, 1, 1, 1, 30000, 3, "ABC", "").size(), size_t{29999});
    EXPECT_LE(USB_Ts_Coz_Coklu(ctx, m, -32768, 32767, -32768, 32767, 3, "ABC", "", 0).size(),
              size_t{IsaretTamponu::kMaxLines + 2 * kOutsideSteps} *
                  size_t{IsaretTamponu::kColumns + 2 * kOutsideSteps});
    // Field lengths are bounded too.
    EXPECT_EQ(Kr_Coz(ctx, "30000", "K", "", "A", "").size(), size_t{kMaxFieldSlots});
    EXPECT_EQ(Hr_Coz(ctx, "1e9", "H", "", "A", "").size(), size_t{kMaxFieldSlots});
    EXPECT_EQ(Hr_Coz(ctx, "-5", "H", "19/", "A", ""), "");
}

// A negative threshold makes every position outside the buffer a mark of level 0. The
// result must be that of scanning every position, though the scan skips most of them.
TEST(Bounds, NegativeThresholdOutsideMarks)
{
    const DecodeContext ctx = baseContext();
    IsaretTamponu m;
    m.setLineCount(2);
    // Everything at level 0 and marked: the first choice is taken, the second ties.
    EXPECT_EQ(USB_Kutu_Coz(ctx, m, 1, 400, 1, 100, -1, "ABC", "", 0), "*");
    EXPECT_EQ(USB_Ts_Coz(ctx, m, 1, 3, 1, 100, -1, "ABC", "", 0), "***");
    // One darker mark wins over all of them, wherever it lies.
    m.setLevel(2, 30, 1);
    EXPECT_EQ(USB_Kutu_Coz(ctx, m, 1, 400, 1, 100, -1, std::string(129, 'a') + "Z", "", 0), "Z");
    EXPECT_EQ(USB_Hr_Coz(ctx, m, -40, 2, 29, 31, -1, std::string(42, 'a') + "Z", "", 0), "*Z*");
    // A single position outside is the answer.
    EXPECT_EQ(USB_Kutu_Coz(ctx, m, 5, 5, 60, 60, -1, "ABC", "", 0), "A");
    // Two-level box: outside positions at the threshold fill the text with spaces.
    EXPECT_EQ(USB_Kutu_CozIkili(ctx, m, 100, 100, 1, 3, 0, "ABC", "", 0, 3), "   ");
    EXPECT_EQ(USB_Kutu_CozIkili(ctx, m, 100, 200, 1, 3, 0, "ABC", "", 0, 3), "***");
}

// A field that spans more lines or columns than a real sheet has, starting before the
// raw form, is decoded to the end of what the form holds: no held line is cut.
TEST(Bounds, FieldsBeyondTheFormAreDecodedWhole)
{
    const DecodeContext ctx = baseContext();
    IsaretTamponu m;
    m.setLineCount(IsaretTamponu::kMaxLines);
    m.setLevel(256, 2, 9);
    m.setLevel(1, 48, 9);
    // Lines -9..256: ten lines before the buffer, then all its 256.
    const std::string perLine = USB_Ts_Coz(ctx, m, -9, 256, 1, 3, 3, "ABC", "", 0);
    ASSERT_EQ(perLine.size(), 266u);
    EXPECT_EQ(perLine.back(), 'B');
    EXPECT_EQ(USB_Ts_Coz_Coklu(ctx, m, -9, 256, 1, 3, 3, "ABC", "", 0).substr(265 * 3), " B ");
    // Columns -299..48, one answer per column: the last is column 48's line 1 mark.
    const std::string perColumn = USB_Hr_Coz(ctx, m, 1, 3, -299, 48, 3, "ABC", "", 0);
    EXPECT_EQ(perColumn.back(), 'A');
    EXPECT_EQ(perColumn.size(), size_t{kOutsideSteps + 48});

    IsaretTablosu t;
    t.setCell(116, 0, 9);
    const std::string sr410 = SR410_Ts_Coz(ctx, t, -199, 117, 1, 2, 3, "AB", "", 0);
    EXPECT_EQ(sr410.size(), size_t{kOutsideSteps + 117});
    EXPECT_EQ(sr410.back(), 'A');
    EXPECT_EQ(SR410_Ts_Coz_Coklu(ctx, t, -199, 117, 1, 2, 3, "AB", "", 0)
                  .substr(static_cast<size_t>(kOutsideSteps + 116) * 2),
              "A ");
}
