#include "common/numbers.h"

#include <gtest/gtest.h>

using namespace tarvel;

TEST(Numbers, LeadingNumericPart)
{
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},        {"abc", 0},  {"  12", 12},  {"12abc", 12}, {"-3.5x", -3.5},
        {"1 2 3", 123}, {"4;5", 4},  {"&HC", 12},   {"&H1F", 31},  {"&HFFFF", -1},
        {"+7", 7},      {".5", 0.5}, {"1e3", 1000}, {"1ex", 1},    {"\t\n 9", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(leadingNumber(c.text), c.value);
    }
}

TEST(Numbers, IntegersRoundHalfToEvenAndReportOverflow)
{
    EXPECT_EQ(textToInt16("2.5"), 2);
    EXPECT_EQ(textToInt16("3.5"), 4);
    EXPECT_EQ(textToInt16("-2.5"), -2);
    EXPECT_EQ(textToInt16("32767"), 32767);
    EXPECT_FALSE(textToInt16("32768").has_value());
    EXPECT_EQ(textToInt16("x"), 0);
    EXPECT_EQ(textToInt32("40000"), 40000);
    EXPECT_FALSE(textToInt32("3000000000").has_value());
}

TEST(Numbers, WholeNumberRefusesTrailingText)
{
    EXPECT_EQ(wholeNumber(" 0041 "), 41);
    EXPECT_FALSE(wholeNumber("12a").has_value());
    EXPECT_FALSE(wholeNumber("").has_value());
    EXPECT_FALSE(wholeNumber("abc").has_value());
}

TEST(Numbers, HexadecimalTexts)
{
    EXPECT_EQ(hexText(12), "C");
    EXPECT_EQ(hexText(0x40110000), "40110000");
    EXPECT_EQ(hexText(0), "0");
    EXPECT_EQ(hexValue("C"), 12);
    EXPECT_EQ(hexValue("41120003"), 0x41120003);
    EXPECT_FALSE(hexValue("").has_value());
    EXPECT_FALSE(hexValue("G").has_value());
    EXPECT_FALSE(hexValue("123456789").has_value());
}

TEST(Numbers, PrintedForms)
{
    EXPECT_EQ(settingsNumber(1), " 1 ");
    EXPECT_EQ(settingsNumber(-4), "-4 ");
    EXPECT_EQ(spacedNumber(48), " 48");
    EXPECT_EQ(decimalText(42), "42");
}

TEST(Numbers, CountersStopAtTheLargestValue)
{
    struct Case {
        int32_t before, after;
    } cases[] = {{0, 1}, {-1, 0}, {INT32_MAX - 1, INT32_MAX}, {INT32_MAX, INT32_MAX}};
    for (const auto& c : cases) {
        int32_t n = c.before;
        countUp(n);
        EXPECT_EQ(n, c.after) << c.before;
    }
}
