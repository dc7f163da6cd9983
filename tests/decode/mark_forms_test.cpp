/*
 * Checks the two raw mark stores and the field-line parser. IsaretTamponu reads levels by 1-based
 * line and column, and only within the line count it was given. IsaretTablosu parses a
 * CR-separated reply into zero-based cells. FieldLine splits a line into "/"-ended groups of
 * position-level pairs.
 */
#include "decode/mark_forms.h"

#include <gtest/gtest.h>

#include <string>

using namespace tarvel;

TEST(IsaretTamponu, LevelsBeyondTheLinesDeliveredReadZero)
{
    IsaretTamponu m;
    // Each line holds 48 columns, so line x column y sits at byte (x-1)*48 + (y-1); the three
    // writes below use that layout.
    static_assert(IsaretTamponu::byteSize() >= 154u * 48u, "room for a back face");
    m.data()[0] = 7;          // line 1, column 1
    m.data()[48 + 47] = 9;    // line 2, column 48
    m.data()[2 * 48 + 4] = 5; // line 3, column 5
    EXPECT_EQ(m.level(1, 1), 0) << "nothing readable before the line count is set";
    m.setLineCount(2);
    EXPECT_EQ(m.level(1, 1), 7);
    EXPECT_EQ(m.level(2, 48), 9);
    EXPECT_EQ(m.level(3, 5), 0) << "a stale line beyond the count";
    for (auto [x, y] : {std::pair{0, 1}, {1, 0}, {1, 49}, {-5, 3}, {30000, 1}, {1, -30000}})
        EXPECT_EQ(m.level(x, y), 0) << x << "," << y;
    // The count clamps to 0..kMaxLines in both directions.
    m.setLineCount(100000);
    EXPECT_EQ(m.lineCount(), IsaretTamponu::kMaxLines);
    m.setLineCount(-3);
    EXPECT_EQ(m.lineCount(), 0);
}

// Each CR-ended piece is one line, and each pair in it is a position character and a level
// character, both taken as code minus '0'. So "2A" puts 17 at position 2, and '?' is position 15,
// while '@' (16) and '/' (-1) fall outside.
TEST(IsaretTablosu, FillFromReply)
{
    struct Case {
        const char* what;
        std::string reply;
        std::vector<std::tuple<int, int, int>> cells; // line, position, level
    } cases[] = {
        {.what = "pieces, an empty one, a letter level",
         .reply = "0315\r\r2A\r",
         .cells = {{0, 0, 3}, {0, 1, 5}, {2, 2, 17}, {1, 0, 0}}},
        {.what = "text after the last CR unused", .reply = "03\r15", .cells = {{0, 0, 3}, {1, 1, 0}}},
        {.what = "no CR at all", .reply = "0315", .cells = {{0, 0, 0}, {0, 1, 0}}},
        {.what = "blank piece still counts", .reply = "   \r13\r", .cells = {{1, 1, 3}, {0, 0, 0}}},
        {.what = "position outside passed over", .reply = "?9@9/9\r", .cells = {{0, 15, 9}}},
        {.what = "odd length: last character unpaired", .reply = "0315 \r", .cells = {{0, 0, 3}, {0, 1, 5}}},
        {.what = "later pair overwrites", .reply = "0307\r", .cells = {{0, 0, 7}}},
        {.what = "level below 0", .reply = "0 \r", .cells = {{0, 0, -16}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IsaretTablosu t;
        t.setCell(5, 5, 9); // cleared by every fill
        t.fill(c.reply);
        EXPECT_EQ(t.cell(5, 5), 0);
        for (auto [line, pos, level] : c.cells) EXPECT_EQ(t.cell(line, pos), level) << line << "," << pos;
    }
}

TEST(IsaretTablosu, LinesBeyondTheTableAndLayoutPositions)
{
    std::string reply;
    for (int i = 0; i < 200; ++i) reply += "05\r";
    IsaretTablosu t;
    t.fill(reply);
    EXPECT_EQ(t.cell(116, 0), 5);
    EXPECT_EQ(t.cell(117, 0), 0);
    EXPECT_EQ(t.level(117, 1), 5) << "layout (x, y) reads cell [x-1][y-1]";
    EXPECT_EQ(t.level(118, 1), 0);
    EXPECT_EQ(t.level(0, 1), 0);
    EXPECT_EQ(t.level(1, 17), 0);
}

TEST(FieldLine, GroupsAndPairs)
{
    std::vector<std::string> groups;
    // "tail" follows the last "/", so it forms no group; in forEachPair the odd trailing "0" is
    // dropped.
    FieldLine("1325/ /45/tail").forEachGroup([&](std::string_view g) { groups.emplace_back(g); });
    EXPECT_EQ(groups, (std::vector<std::string>{"1325", " ", "45"}));
    std::vector<std::pair<int, char>> pairs;
    FieldLine::forEachPair("13250", [&](FieldLine::Pair p) { pairs.emplace_back(p.position, p.level); });
    EXPECT_EQ(pairs, (std::vector<std::pair<int, char>>{{1, '3'}, {2, '5'}}));
}
