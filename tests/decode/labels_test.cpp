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
        {"labels padded to the longest", "AB ", "Evet~Hayır~"_cp, "Evet Hayır     "_cp},
        {"outside the 80 characters", "A?", "Evet~Hayır~"_cp, "Evet *****"},
        {"beyond the last label", "C", "Evet~Hayır~"_cp, "*****"},
        {"text after the last ~ is no label", "B", "AB~CDE~F", "CDE"},
        {"letter case matters", "a", "x~", "*"},
        {"30th label through the 80 characters", "a", std::string(29, '~') + "last~", "last"},
        {"no list: value unchanged", "AB", "ABCDE", "AB"},
        {"empty pieces", "AB", "~~", ""},
    };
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
    ctx.BosIsareti = "-";
    ctx.HataIsareti = "#";
    // "_" is the 80th character; there is no 81st label to reach.
    EXPECT_EQ(expandLabels(ctx, "_-A", harf), "L L");
    EXPECT_EQ(expandLabels(ctx, "?", harf), "#");
}
