// Rules shared by several decoders, each table run against every member that has it.
#include "common/cp1254.h"
#include "members.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tarvel;
using namespace tarvel::test;

namespace {

// The answer of a one-unit field, whatever the member's kind: a multiple-answer
// member's unit holds one character per choice, so its single mark is the one
// character that is not a space (or nothing when that character is empty).
std::string answerOf(const Member& m, const std::string& text)
{
    if (m.kind == Kind::Single) return text;
    std::string marks;
    for (char c : text)
        if (c != ' ') marks += c;
    return marks;
}

std::vector<int> levelsWith(size_t n, std::vector<std::pair<int, int>> marks)
{
    std::vector<int> l(n, 0);
    for (auto [k, v] : marks) l[static_cast<size_t>(k - 1)] = v;
    return l;
}

} // namespace

// Darkest marked choice wins; a shared darkest level gives the error mark; no mark
// gives the blank mark; a level equal to the threshold is no mark; a choice beyond the
// alphabet gives nothing.
TEST(SingleAnswerRule, EveryMember)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> marks; // choice, level (threshold 3)
        bool capOn;
        int cap;
        const char* alphabet;
        const char* expected;
    } cases[] = {
        {.what = "darker later",
         .marks = {{2, 5}, {4, 9}},
         .capOn = false,
         .cap = 0,
         .alphabet = "ABCDE",
         .expected = "D"},
        {.what = "darker earlier",
         .marks = {{2, 9}, {4, 5}},
         .capOn = false,
         .cap = 0,
         .alphabet = "ABCDE",
         .expected = "B"},
        {.what = "shared darkest",
         .marks = {{2, 9}, {4, 9}},
         .capOn = false,
         .cap = 0,
         .alphabet = "ABCDE",
         .expected = "*"},
        {.what = "darker after a tie",
         .marks = {{1, 6}, {2, 6}, {3, 8}},
         .capOn = false,
         .cap = 0,
         .alphabet = "ABCDE",
         .expected = "C"},
        {.what = "nothing marked", .marks = {}, .capOn = false, .cap = 0, .alphabet = "ABCDE", .expected = "_"},
        {.what = "at the threshold", .marks = {{3, 3}}, .capOn = false, .cap = 0, .alphabet = "ABCDE", .expected = "_"},
        {.what = "capped apart",
         .marks = {{2, 5}, {4, 9}},
         .capOn = true,
         .cap = 6,
         .alphabet = "ABCDE",
         .expected = "D"},
        {.what = "capped together",
         .marks = {{2, 7}, {4, 9}},
         .capOn = true,
         .cap = 6,
         .alphabet = "ABCDE",
         .expected = "*"},
        {.what = "beyond the alphabet", .marks = {{3, 9}}, .capOn = false, .cap = 0, .alphabet = "AB", .expected = ""},
    };
    for (const Member& m : members()) {
        if (m.kind != Kind::Single) continue;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(m.name) + ": " + c.what);
            DecodeContext ctx = baseContext();
            ctx.BosIsareti = "_";
            ctx.KoyulukKullan = c.capOn ? 1 : 0;
            ctx.KoyulukSiniri = c.cap;
            // Kr_Coz turns an empty result into one space.
            const std::string expected = *c.expected == 0 && m.name == std::string("Kr_Coz") ? " " : c.expected;
            EXPECT_EQ(m.unit(ctx, levelsWith(5, c.marks), c.alphabet, ""), expected);
        }
    }
}

// A cap equal to the threshold: capped first, a dark mark is no mark; capped after the
// test, it ties with the threshold and reads as the error mark. The field-line members
// never count a capped level at the threshold.
TEST(DensityCap, BeforeOrAfterTheThresholdTest)
{
    for (const Member& m : members()) {
        if (m.kind == Kind::TwoLevel) continue;
        SCOPED_TRACE(m.name);
        DecodeContext ctx = baseContext();
        ctx.BosIsareti = "_";
        ctx.KoyulukKullan = 1;
        ctx.KoyulukSiniri = 3;
        const std::string text = m.unit(ctx, levelsWith(3, {{2, 9}}), "ABC", "");
        if (m.kind == Kind::Single) {
            EXPECT_EQ(text, m.capAfter && m.form != Form::FieldLine ? "*" : "_");
        } else {
            // Several answers: the capped level must still be above the threshold.
            EXPECT_EQ(answerOf(m, text), m.name == std::string("SR410_Hr_Coz_Coklu") ? "_" : (m.capAfter ? "" : "B"));
        }
    }
}

// Only the value 1 turns the cap on; a hand-edited 2 leaves it off.
TEST(DensityCap, OnlyOneTurnsItOn)
{
    for (const Member& m : members()) {
        if (m.kind != Kind::Single) continue;
        SCOPED_TRACE(m.name);
        DecodeContext ctx = baseContext();
        ctx.KoyulukKullan = 2;
        ctx.KoyulukSiniri = 6;
        EXPECT_EQ(m.unit(ctx, levelsWith(5, {{2, 7}, {4, 9}}), "ABCDE", ""), "D");
    }
}

// The field-line single-answer members with the cap on: once an answer is taken every
// later marked position spoils it, unless it is darker than all before it.
TEST(DensityCap, FieldLineRuleDependsOnOrder)
{
    struct Case {
        const char* line; // pairs of one group, in the order received
        bool capOn;
        const char* expected;
    } cases[] = {
        {.line = "1527", .capOn = true, .expected = "B"},
        {.line = "2715", .capOn = true, .expected = "*"},
        {.line = "2715", .capOn = false, .expected = "B"},
        {.line = "152536", .capOn = true, .expected = "C"},
        {.line = "17", .capOn = true, .expected = "A"},
        {.line = "1929", .capOn = true, .expected = "*"}, // 9 and 9 capped at 6
        {.line = "19", .capOn = true, .expected = "A"},
    };
    DecodeContext ctx = baseContext();
    ctx.KoyulukSiniri = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ctx.KoyulukKullan = c.capOn ? 1 : 0;
        EXPECT_EQ(Ts_Coz(ctx, std::string(c.line) + "/", "ABCDE", ""), c.expected);
        EXPECT_EQ(Kr_Coz(ctx, "1", "K", std::string(c.line) + "/", "ABCDE", ""), c.expected);
    }
    // Hr_Coz: the choices are the groups, so the order is the groups' order.
    ctx.KoyulukKullan = 1;
    EXPECT_EQ(Hr_Coz(ctx, "1", "H", "17/15/", "ABCDE", ""), "*");
    EXPECT_EQ(Hr_Coz(ctx, "1", "H", "15/17/", "ABCDE", ""), "B");
    ctx.KoyulukKullan = 0;
    EXPECT_EQ(Hr_Coz(ctx, "1", "H", "17/15/", "ABCDE", ""), "A");
}

// Alphabet preparation in its order: space to dash, default, labels, reversal.
TEST(AlphabetPreparation, EveryMember)
{
    struct Expect {
        const char* member;
        const char* singleSpace; // answers of choices 1 and 2 for the alphabet " "
        const char* empty;       // of choice 2 for the empty alphabet
        const char* dash;        // of choice 2 for "A B"
        bool labels80;           // labels give the 80 characters (else the 29 letters)
    } table[] = {
        {.member = "USB_Kutu_Coz", .singleSpace = "AB", .empty = "", .dash = "-", .labels80 = true},
        {.member = "USB_Kutu_CozIkili", .singleSpace = "AB", .empty = "", .dash = "", .labels80 = true},
        {.member = "USB_Ts_Coz", .singleSpace = "AB", .empty = "B", .dash = "-", .labels80 = false},
        {.member = "USB_Hr_Coz", .singleSpace = "AB", .empty = "B", .dash = "-", .labels80 = false},
        {.member = "USB_Ts_Coz_Coklu", .singleSpace = "AB", .empty = "", .dash = "", .labels80 = false},
        {.member = "USB_Hr_Coz_Coklu", .singleSpace = "AB", .empty = "", .dash = "", .labels80 = false},
        {.member = "SR410_Ts_Coz", .singleSpace = "AB", .empty = "", .dash = " ", .labels80 = false},
        {.member = "SR410_Hr_Coz", .singleSpace = "AB", .empty = "", .dash = " ", .labels80 = false},
        {.member = "SR410_Ts_Coz_Coklu", .singleSpace = "AB", .empty = "", .dash = "", .labels80 = false},
        {.member = "SR410_Hr_Coz_Coklu", .singleSpace = "AB", .empty = "", .dash = "", .labels80 = false},
        {.member = "Ts_Coz", .singleSpace = "AB", .empty = "", .dash = " ", .labels80 = false},
        {.member = "Ts_Coz_Coklu", .singleSpace = "AB", .empty = "", .dash = "", .labels80 = false},
        {.member = "Kr_Coz", .singleSpace = " ", .empty = "", .dash = " ", .labels80 = false},
        {.member = "Hr_Coz", .singleSpace = "AB", .empty = "", .dash = " ", .labels80 = false},
    };
    for (const Member& m : members()) {
        const Expect* e = std::find_if(std::begin(table), std::end(table),
                                       [&](const Expect& x) { return x.member == std::string(m.name); });
        ASSERT_NE(e, std::end(table)) << m.name;
        SCOPED_TRACE(m.name);
        const DecodeContext ctx = baseContext();
        auto answer = [&](int choice, std::string_view alphabet, size_t n = 5) {
            return answerOf(m, m.unit(ctx, levelsWith(n, {{choice, 9}}), alphabet, ""));
        };
        // Kr_Coz turns an empty result into one space.
        auto expect = [&](std::string s) { return s.empty() && m.name == std::string("Kr_Coz") ? " " : s; };
        const std::string oneSpace = e->singleSpace;
        EXPECT_EQ(answer(1, " "), oneSpace.substr(0, 1));
        EXPECT_EQ(answer(2, " "), expect(oneSpace.substr(1)));
        EXPECT_EQ(answer(2, ""), expect(e->empty));
        EXPECT_EQ(answer(2, "A B"), e->dash);
        // A label list: choice 4 is "Ç" in both substitutes; choice 30 tells them apart
        // where the raw form has 30 choices on the unit's axis.
        EXPECT_EQ(answer(4, "x~y~"), "Ç"_cp);
        const bool thirtyChoices = !(m.form == Form::Sr410 && std::string(m.name).find("Ts") != std::string::npos);
        if (thirtyChoices) {
            const std::string unit = m.unit(ctx, levelsWith(30, {{30, 9}}), "x~y~", "");
            EXPECT_EQ(answerOf(m, unit), expect(e->labels80 ? "a" : ""));
        }
    }
}

// Reversal of the alphabet before and of the result after decoding, by OkumaYonu, the
// paper choice and the direction digit, per the members' own conditions.
TEST(Reversal, EveryMemberEveryDirection)
{
    for (const Member& m : members()) {
        for (const char* okuma : {"T", ""}) {
            for (bool dbl : {true, false}) {
                for (const char* digit : {"1", "2", "3", ""}) {
                    SCOPED_TRACE(std::string(m.name) + " OkumaYonu=" + okuma + (dbl ? " double" : " single") +
                                 " digit=" + digit);
                    const Reversal& r = m.reversal;
                    const bool t = std::string(okuma) == "T";
                    const std::string d = digit;
                    auto in = [&](std::string_view set) { return !d.empty() && set.find(d) != std::string_view::npos; };
                    const bool alphaRev =
                        t ? in(dbl ? r.alphabetDouble : r.alphabetSingle) : (r.alphabetAlsoUnreversed3 && d == "3");
                    const bool resultRev =
                        t ? in(dbl ? r.resultDouble : r.resultSingle) : (r.resultAlsoUnreversed3 && d == "3");

                    DecodeContext ctx = baseContext();
                    ctx.OkumaYonu = okuma;
                    ctx.CiftYuzluKagit = dbl;
                    ctx.BosIsareti = "_";
                    const std::string first = alphaRev ? "E" : "A";
                    auto flip = [&](std::string s) {
                        if (resultRev) std::reverse(s.begin(), s.end());
                        return s;
                    };
                    const std::vector<int> markFirst = levelsWith(5, {{1, 9}});
                    if (m.twoUnits) {
                        // Unit one marked at choice 1, unit two blank.
                        EXPECT_EQ(m.twoUnits(ctx, markFirst, "ABCDE", d), flip(first + "_"));
                    } else if (m.kind == Kind::Single) {
                        // One unit: the alphabet shows in the answer; a two-character
                        // blank mark shows the result's reversal.
                        EXPECT_EQ(m.unit(ctx, markFirst, "ABCDE", d), first);
                        ctx.BosIsareti = "<>";
                        EXPECT_EQ(m.unit(ctx, levelsWith(5, {}), "ABCDE", d), flip(std::string("<>")));
                    } else if (m.kind == Kind::TwoLevel) {
                        EXPECT_EQ(m.unit(ctx, markFirst, "ABCDE", d), flip(first + "    "));
                    } else {
                        const std::string prefix = std::string(m.name) == "SR410_Hr_Coz_Coklu" ? "_" : "";
                        EXPECT_EQ(m.unit(ctx, markFirst, "ABCDE", d), flip(prefix + first + "    "));
                    }
                }
            }
        }
    }
}

// The two USB column members keep a label list in order on single-sided paper.
TEST(Reversal, ColumnMembersKeepLabelOrderOnSingleSidedPaper)
{
    DecodeContext ctx = baseContext();
    ctx.OkumaYonu = "T";
    const IsaretTamponu marks = usbColumn({9, 0, 0});
    for (bool dbl : {false, true}) {
        SCOPED_TRACE(dbl ? "double" : "single");
        ctx.CiftYuzluKagit = dbl;
        const char* digit = dbl ? "1" : "2";
        // Double-sided "1" reverses the 29-letter substitute: choice 1 reads "Z".
        const std::string expected = dbl ? "Z" : "A";
        EXPECT_EQ(USB_Hr_Coz(ctx, marks, 1, 3, 1, 1, 3, "x~y~z~", digit, 0), expected);
        EXPECT_EQ(USB_Hr_Coz_Coklu(ctx, marks, 1, 3, 1, 1, 3, "x~y~z~", digit),
                  dbl ? expected + "  " : "  " + expected); // "2" also reverses its result
        // Without labels both reverse the alphabet.
        EXPECT_EQ(USB_Hr_Coz(ctx, marks, 1, 3, 1, 1, 3, "ABC", digit, 0), "C");
    }
}
