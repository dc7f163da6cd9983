/*
 * Checks the numeric text helpers: reading the leading number of a text, rounding to 16- and
 * 32-bit integers with overflow reported as an empty optional, strict whole numbers, hexadecimal
 * text in both directions, printed forms and a saturating counter. The tests share no state.
 */
#include "common/numbers.h"

#include <gtest/gtest.h>

using namespace tarvel;

TEST(Numbers, LeadingNumericPart)
{
    // Spaces inside the digits are skipped, so "1 2 3" gives 123, while ";" ends the number at 4;
    // "&HFFFF" gives -1 because four hex digits are read as a signed 16-bit value.
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {.text = "", .value = 0},        {.text = "abc", .value = 0},      {.text = "  12", .value = 12},
        {.text = "12abc", .value = 12},  {.text = "-3.5x", .value = -3.5}, {.text = "1 2 3", .value = 123},
        {.text = "4;5", .value = 4},     {.text = "&HC", .value = 12},     {.text = "&H1F", .value = 31},
        {.text = "&HFFFF", .value = -1}, {.text = "+7", .value = 7},       {.text = ".5", .value = 0.5},
        {.text = "1e3", .value = 1000},  {.text = "1ex", .value = 1},      {.text = "\t\n 9", .value = 9},
    };
    for (const auto& c : cases) {
        // All cases share one assertion, so the trace names the failing text.
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(leadingNumber(c.text), c.value);
    }
}

TEST(Numbers, IntegersRoundHalfToEvenAndReportOverflow)
{
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
    EXPECT_EQ(textToInt16("2.5"), 2);
    EXPECT_EQ(textToInt16("3.5"), 4);
    EXPECT_EQ(textToInt16("-2.5"), -2);
    EXPECT_EQ(textToInt16("32767"), 32767);
    // 32768 is one past the 16-bit maximum, so the result is empty rather than wrapped.
    EXPECT_FALSE(textToInt16("32768").has_value());
    // Text with no number gives 0, not an empty result.
    EXPECT_EQ(textToInt16("x"), 0);
    EXPECT_EQ(textToInt32("40000"), 40000);
    EXPECT_FALSE(textToInt32("3000000000").has_value());
}

TEST(Numbers, WholeNumberRefusesTrailingText)
{
    // Surrounding spaces and leading zeros pass; any other character makes the result empty.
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
    // Nine hex digits exceed 32 bits, so no value.
    EXPECT_FALSE(hexValue("123456789").has_value());
}

TEST(Numbers, PrintedForms)
{
    // A positive number gets a space where a minus sign would stand, and both signs get a trailing
    // space.
    EXPECT_EQ(settingsNumber(1), " 1 ");
    EXPECT_EQ(settingsNumber(-4), "-4 ");
    EXPECT_EQ(spacedNumber(48), " 48");
    EXPECT_EQ(decimalText(42), "42");
}

TEST(Numbers, CountersStopAtTheLargestValue)
{
    struct Case {
        int32_t before, after;
    } cases[] = {{.before = 0, .after = 1},
                 {.before = -1, .after = 0},
                 {.before = INT32_MAX - 1, .after = INT32_MAX},
                 {.before = INT32_MAX, .after = INT32_MAX}};
    for (const auto& c : cases) {
        int32_t n = c.before;
        // INT32_MAX stays put: the counter saturates instead of overflowing.
        countUp(n);
        EXPECT_EQ(n, c.after) << c.before;
    }
}
