/*
 * Checks expandLabels, which maps each character of a value to a label from a "~"-ended list, pads
 * every label to the longest one, fills characters without a label with the error mark at that
 * width, and leaves the value unchanged when the list has no "~".
 */
#include "common/cp1254.h"
#include "decode/decoders.h"

#include <gtest/gtest.h>

using namespace tarvel;

TEST(ExpandLabels, Cases)
{
    struct Case {
        const char* what;
        std::string value, harf, expected;
    } cases[] = {
        {.what = "labels padded to the longest",
         .value = "AB ",
         .harf = "Evet~Hayır~"_cp,
         .expected = "Evet Hayır     "_cp},
        {.what = "outside the 80 characters", .value = "A?", .harf = "Evet~Hayır~"_cp, .expected = "Evet *****"},
        {.what = "beyond the last label", .value = "C", .harf = "Evet~Hayır~"_cp, .expected = "*****"},
        {.what = "text after the last ~ is no label", .value = "B", .harf = "AB~CDE~F", .expected = "CDE"},
        {.what = "letter case matters", .value = "a", .harf = "x~", .expected = "*"},
        {.what = "30th label through the 80 characters",
         .value = "a",
         .harf = std::string(29, '~') + "last~",
         .expected = "last"},
        {.what = "no list: value unchanged", .value = "AB", .harf = "ABCDE", .expected = "AB"},
        {.what = "empty pieces", .value = "AB", .harf = "~~", .expected = ""},
    };
    // A default context: the first table expects "*" as the error mark with no context field set.
    DecodeContext ctx;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(expandLabels(ctx, c.value, c.harf), c.expected);
    }
}

TEST(ExpandLabels, AtMostEightyLabelsAndTheHeaderMarks)
{
    std::string harf;
    for (int i = 0; i < 90; ++i) harf += "L~";
    DecodeContext ctx;
    // Non-default marks let the test tell the blank mark, expected to give a space, and the error
    // mark "#" apart from a label.
    ctx.BosIsareti = "-";
    ctx.HataIsareti = "#";
    // "_" is the 80th character; there is no 81st label to reach.
    EXPECT_EQ(expandLabels(ctx, "_-A", harf), "L L");
    EXPECT_EQ(expandLabels(ctx, "?", harf), "#");
}
