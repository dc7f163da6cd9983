// Where the window lies on the screen and how readable its texts are, from the model's
// tables and colours alone.
#include "window/contrast.h"
#include "window/controls.h"
#include "window/placement.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvel::test {
namespace {

// Black on white gives the top of the contrast scale, 21:1, and a colour on itself gives 1:1, so
// these two pin both ends of contrastRatio.
TEST(Contrast, WcagRatiosOfKnownPairs)
{
    EXPECT_NEAR(contrastRatio(kBlack, kWhite), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(kWhite, kWhite), 1.0, 1e-9);
    // The disabled buttons as they were drawn: #BEBEBE on the cyan, about 1.5:1.
    EXPECT_NEAR(contrastRatio({0xBE, 0xBE, 0xBE}, kCyan), 1.5, 0.1);
    // #777777 on white comes out at 4.48, just under 4.5:1; the tight tolerance of 0.01 keeps it
    // from being read as 4.5.
    EXPECT_NEAR(contrastRatio({0x77, 0x77, 0x77}, kWhite), 4.48, 0.01);
}

TEST(Contrast, DisabledTextIsDimmerYetReadable)
{
    // Each background is paired with each text colour. Pairs below kEnabledContrast when enabled
    // are skipped. For the rest, the dimmed colour must still reach kDisabledContrast but stay
    // under four fifths of the enabled ratio. For example, an enabled 10:1 pair needs its disabled
    // ratio under 8:1.
    for (const Rgb background : {kCyan, kPanelColour, kSekonicBlue, kNanhaoGreen, kPaleYellow, kWhite}) {
        for (const Rgb text : {kBlack, kYellow, kWhite}) {
            const double enabled = contrastRatio(background, text);
            if (enabled < kEnabledContrast) continue;
            // The trace names the background by all three channels but the text colour by its red
            // channel only.
            SCOPED_TRACE(std::to_string(background.r) + "," + std::to_string(background.g) + "," +
                         std::to_string(background.b) + " / " + std::to_string(text.r));
            const Rgb dim = disabledTextColour(background, text);
            EXPECT_GE(contrastRatio(background, dim), kDisabledContrast);
            EXPECT_LT(contrastRatio(background, dim), enabled * 0.8) << "plainly dimmer than enabled";
        }
    }
}

// The window is centred in the work area, or pushed to the area's origin when it is larger. The
// first case gives (1366-800)/2 = 283 across and (728-500)/2 = 114 down. With the area starting at
// 60 it gives 60+(1306-800)/2 = 313. On the left screen it gives -1920+(1920-1000)/2 = -1460.
TEST(Placement, CentredInTheWorkAreaAndKeptInside)
{
    const struct {
        const char* name;
        PixelRect area;
        int width, height;
        PixelRect want;
    } cases[] = {
        {.name = "fits: centred", .area = {0, 0, 1366, 728}, .width = 800, .height = 500, .want = {283, 114, 800, 500}},
        {.name = "task bar on the left",
         .area = {60, 0, 1306, 768},
         .width = 800,
         .height = 500,
         .want = {313, 134, 800, 500}},
        {.name = "125 %: the design width is wider than the screen",
         .area = {0, 0, 1093, 582},
         .width = 1482,
         .height = 600,
         .want = {0, 0, 1482, 600}},
        {.name = "second screen to the left",
         .area = {-1920, 0, 1920, 1040},
         .width = 1000,
         .height = 600,
         .want = {-1460, 220, 1000, 600}},
        {.name = "exactly the area",
         .area = {0, 0, 1366, 728},
         .width = 1366,
         .height = 728,
         .want = {0, 0, 1366, 728}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(placeWindow(c.area, c.width, c.height), c.want);
    }
}

} // namespace
} // namespace tarvel::test
