/*
 * Checks that parseDeck turns deck text into sheets with a status, an optional barcode, and front
 * and back grids read as levels. It also checks that each malformed line is refused with a message
 * naming its 1-based line and the fault.
 */
#include "sim/deck.h"

#include <gtest/gtest.h>

namespace tarvel::sim {
namespace {

TEST(Deck, ReadsSheetsFacesAndKeywords)
{
    // The text mixes CRLF and LF endings, a comment, a blank line and an indented grid line. The
    // line ends are stripped before any value is kept.
    const std::string text =
        "# two sheets\r\n"
        "sheet\r\n"
        "status 41120003\r\n"
        "barcode  12 34 \r\n"
        "front\r\n"
        "..9\r\n"
        "0Z\r\n"
        "back\r\n"
        "A\r\n"
        "\r\n"
        "sheet\n"
        "lines 5\n"
        "  F\n";
    std::string error;
    auto deck = parseDeck(text, &error);
    ASSERT_TRUE(deck) << error;
    ASSERT_EQ(deck->sheets.size(), 2u);

    const auto& a = deck->sheets[0];
    EXPECT_EQ(a.status, "41120003");
    EXPECT_EQ(a.barcode, std::optional<std::string>(" 12 34 ")); // rest of the line as written
    EXPECT_EQ(a.frontLines(), 2);
    EXPECT_EQ(a.level(false, 1, 3), 9);
    EXPECT_EQ(a.level(false, 1, 1), 0);
    EXPECT_EQ(a.level(false, 2, 2), 35);
    EXPECT_EQ(a.level(true, 1, 1), 10);
    // Outside the grid: level 0.
    EXPECT_EQ(a.level(false, 3, 1), 0);
    EXPECT_EQ(a.level(false, 1, 49), 0);
    EXPECT_EQ(a.level(false, 0, 1), 0);
    EXPECT_EQ(a.level(true, 2, 1), 0);

    const auto& b = deck->sheets[1];
    EXPECT_EQ(b.status, "");
    EXPECT_FALSE(b.barcode);
    EXPECT_EQ(b.frontLines(), 5); // grid lines before "front" belong to the front
    // The leading spaces of "  F" are not columns, so F lands in column 1 with level 15.
    EXPECT_EQ(b.level(false, 1, 1), 15);
    EXPECT_EQ(b.level(false, 5, 1), 0);
}

TEST(Deck, LinesCutsTheGrid)
{
    auto deck = parseDeck("sheet\nlines 1\nfront\n1\n2\n", nullptr);
    ASSERT_TRUE(deck);
    EXPECT_EQ(deck->sheets[0].frontLines(), 1);
    EXPECT_EQ(deck->sheets[0].level(false, 1, 1), 1);
    EXPECT_EQ(deck->sheets[0].level(false, 2, 1), 0);
}

TEST(Deck, EmptyTextHasNoSheets)
{
    auto deck = parseDeck("", nullptr);
    ASSERT_TRUE(deck);
    EXPECT_TRUE(deck->sheets.empty());
    deck = parseDeck("# only a comment\n\n", nullptr);
    ASSERT_TRUE(deck);
    EXPECT_TRUE(deck->sheets.empty());
}

TEST(Deck, BadLinesNameTheLineAndTheFault)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // Each case is refused. "Sheet" parses as a grid line because uppercase S is a digit and
    // lowercase h is not. Unprintable bytes are named in hex.
    const Case cases[] = {
        {"front\n", "line 1: \"front\" before the first \"sheet\""},
        {"sheet\nfoo\n", "line 2: unknown keyword \"foo\""},
        {"sheet\nlines x\n", "line 2: \"lines\" needs a whole number from 0 to 9999"},
        {"sheet\nlines -1\n", "line 2: \"lines\" needs a whole number from 0 to 9999"},
        {"sheet\nlines 10000\n", "line 2: \"lines\" needs a whole number from 0 to 9999"},
        {"sheet\nstatus\n", "line 2: \"status\" needs a value"},
        {"sheet\nsheet 2\n", "line 2: \"sheet\" takes no argument"},
        {"sheet\n\nfront\n12a\n", "line 4: bad character 'a' in grid line"},
        {"sheet\n1\xFF\n", "line 2: bad character byte 0xFF in grid line"},
        {"sheet\nSheet\n", "line 2: bad character 'h' in grid line"},
        {"1\n", "line 1: grid line before the first \"sheet\""},
        {"sheet\n0123456789012345678901234567890123456789012345678\n", "line 2: grid line of 49 columns (at most 48)"},
        {"sheet\nfront2\n", "line 2: bad keyword \"front2\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(parseDeck(c.text, &error));
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
} // namespace tarvel::sim
