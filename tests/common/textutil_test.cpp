/*
 * Tests upper-casing, trimming, case-blind comparison and bounded substrings, the bounded PerField
 * table, the environment the end-to-end tests need, and two line splitters that must agree:
 * LineReader over a whole text and PieceLineReader fed in pieces.
 */
#include "common/per_field.h"
#include "common/textutil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace tarvel;

TEST(TextUtil, UpperCasingKeepsDotlessAndDotted)
{
    EXPECT_EQ(upper("istanbul"), "ISTANBUL");
    EXPECT_EQ(upper("\xE7\xF0\xFD\xF6\xFE\xFC"), "\xC7\xD0I\xD6\xDE\xDC");
    EXPECT_EQ(upper("\xDD"), "\xDD"); // İ stays
}

TEST(TextUtil, TrimAndCompare)
{
    EXPECT_EQ(trim("  a b  "), "a b");
    EXPECT_EQ(trim("   "), "");
    EXPECT_TRUE(equalsIgnoreCase("abc\xFE", "ABC\xDE"));
    EXPECT_FALSE(equalsIgnoreCase("abc", "abcd"));
    // A start past the end gives empty, and a length past the end is cut to what remains.
    EXPECT_EQ(safeMid("abc", 5, 2), "");
    EXPECT_EQ(safeMid("abc", 1, 9), "bc");
}

TEST(PerField, WritesBeyondTheRoomVanish)
{
    // Only indices 1 to 500 keep values: writes beyond 500 are dropped and reads outside give 0.
    PerField<int> t;
    t.set(1, 5);
    t.set(500, 7);
    t.set(501, 9);
    // Even a write through at(0) is not kept, as the later read of index 0 shows.
    t.at(0) = 3;
    EXPECT_EQ(t[1], 5);
    EXPECT_EQ(t[500], 7);
    EXPECT_EQ(t[501], 0);
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[-4], 0);
}

// The end-to-end tests find the executables and the sources through these.
TEST(TestEnvironment, FoldersReachTheTests)
{
    EXPECT_NE(std::getenv("TARVEL_BIN_DIR"), nullptr);
    EXPECT_NE(std::getenv("TARVEL_SOURCE_DIR"), nullptr);
    EXPECT_NE(std::getenv("QT_QPA_PLATFORM"), nullptr);
}

TEST(LineReader, EveryLineEndCountsAndALastLineWithoutOne)
{
    // CR LF is one line end, and a lone CR or LF each is one. A last line without an end still
    // counts, but an end at the very end adds no empty line.
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\n", {""}},
        {"a\r", {"a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LineReader reader(c.text);
        std::vector<std::string> got;
        for (std::string_view line; reader.next(line);) got.emplace_back(line);
        EXPECT_EQ(got, c.lines);
    }
}

// Cut anywhere, a text read piece by piece gives the lines LineReader gives it whole,
// a CR LF split between two pieces and a line spanning three included.
TEST(PieceLineReader, AnyCutGivesTheLinesOfTheWholeText)
{
    const std::string texts[] = {"",    "a\r\nb\r\n",         "a\rb\nc", "a\r\n\r\nb", "\n",
                                 "a\r", "ab\r\ncd\ref\n\ngh", "\r\r\n\n"};
    for (const std::string& text : texts) {
        std::vector<std::string> whole;
        LineReader reader(text);
        for (std::string_view line; reader.next(line);) whole.emplace_back(line);
        // True only when the text ends mid-line, so the fed pieces leave a line unfinished until
        // finish.
        const bool inside = !text.empty() && text.back() != '\r' && text.back() != '\n';
        const std::string_view t(text);
        // Every pair of cuts i <= j, empty pieces included; for "a\r\nb\r\n" cut at 2 the CR and
        // LF land in different pieces.
        for (size_t i = 0; i <= text.size(); ++i) {
            for (size_t j = i; j <= text.size(); ++j) {
                SCOPED_TRACE(::testing::PrintToString(text) + " cut at " + std::to_string(i) + ", " +
                             std::to_string(j));
                PieceLineReader pieces;
                std::vector<std::string> got;
                auto take = [&got](std::string_view line) { got.emplace_back(line); };
                pieces.feed(t.substr(0, i), take);
                pieces.feed(t.substr(i, j - i), take);
                pieces.feed(t.substr(j), take);
                // Checked before finish, which must hand over the unfinished last line, since
                // whole includes it.
                EXPECT_EQ(pieces.insideLine(), inside);
                pieces.finish(take);
                EXPECT_EQ(got, whole);
            }
        }
    }
}
