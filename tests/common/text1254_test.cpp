/*
 * Checks conversion between code page 1254 bytes and UTF-8: each single byte must survive a round
 * trip, while UTF-8 outside the code page or malformed UTF-8 becomes a question mark.
 */
#include "common/text1254.h"

#include <gtest/gtest.h>

using namespace tarvel;

TEST(Text1254, EveryByteRoundTripsThroughUtf8)
{
    // All 256 byte values, so no byte lacks a mapping either way.
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const std::string one(1, static_cast<char>(b));
        const std::string utf8 = cp1254ToUtf8(one);
        EXPECT_TRUE(isValidUtf8(utf8));
        EXPECT_EQ(utf8ToCp1254(utf8), one);
    }
}

TEST(Text1254, TurkishLettersAndEuro)
{
    EXPECT_EQ(cp1254ToUtf8("\xDD\xDE\xD0\xFD\xFE\xF0\x80"), "İŞĞışğ€");
    EXPECT_EQ(utf8ToCp1254("Çıkış"), "\xC7\xFDk\xFD\xFE");
}

TEST(Text1254, OutsideTheCodePageAndBrokenUtf8BecomeQuestionMarks)
{
    EXPECT_EQ(utf8ToCp1254("a\xE2\x82\xB9z"), "a?z"); // rupee sign
    EXPECT_EQ(utf8ToCp1254("a\xC3"), "a?");           // cut sequence
    EXPECT_EQ(utf8ToCp1254("\xFF\xFE"), "??");
    EXPECT_FALSE(isValidUtf8("\xC0\x80")); // overlong
    EXPECT_TRUE(isValidUtf8("plain"));
}
