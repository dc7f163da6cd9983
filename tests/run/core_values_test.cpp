// Fixed values, counters, stop values, the display texts and the Read command's small
// rules.
#include "core_support.h"

#include "common/cp1254.h"
#include "run/display_text.h"
#include "run/validation.h"

namespace tarvel::test {
namespace {

// Each case pairs a value and a width with both expected results. Fixed values are padded with
// blanks on the right and counters with zeros on the left. Both keep only the first n characters
// when the value is longer: "987" at width 2 gives "98" either way. Width 0 gives an empty string,
// and an empty value at width 3 becomes three blanks or "000".
TEST(FixedValues, FittingToWidth)
{
    struct Case {
        std::string v;
        int n;
        std::string fixed, counter;
    } cases[] = {
        {.v = "AB", .n = 4, .fixed = "AB  ", .counter = "00AB"},   {.v = "987", .n = 2, .fixed = "98", .counter = "98"},
        {.v = "1", .n = 4, .fixed = "1   ", .counter = "0001"},    {.v = "", .n = 3, .fixed = "   ", .counter = "000"},
        {.v = "ABCD", .n = 4, .fixed = "ABCD", .counter = "ABCD"}, {.v = "X", .n = 0, .fixed = "", .counter = ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v + " " + std::to_string(c.n));
        EXPECT_EQ(fitFixedValue(c.v, c.n), c.fixed);
        EXPECT_EQ(fitCounterValue(c.v, c.n), c.counter);
    }
}

// stepCounter changes the string in place. It leaves any value that is not wholly a number
// unchanged, such as "", "12AB" or "ABC". nextCounterFromRecord is expected to go on from the
// value's leading digits, so "12AB" gives 13, and to give "1" when there are none. Both drop
// leading zeros and surrounding blanks ("0041" becomes 42, " 5 " becomes 6), and "99" grows to
// three digits.
TEST(FixedValues, CounterStepAndReadBack)
{
    struct Case {
        std::string v, stepped, fromRecord;
    } cases[] = {
        {.v = "0041", .stepped = "42", .fromRecord = "42"}, {.v = "7", .stepped = "8", .fromRecord = "8"},
        {.v = "", .stepped = "", .fromRecord = "1"},        {.v = "12AB", .stepped = "12AB", .fromRecord = "13"},
        {.v = "ABC", .stepped = "ABC", .fromRecord = "1"},  {.v = "99", .stepped = "100", .fromRecord = "100"},
        {.v = " 5 ", .stepped = "6", .fromRecord = "6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        std::string s = c.v;
        stepCounter(s);
        EXPECT_EQ(s, c.stepped);
        EXPECT_EQ(nextCounterFromRecord(c.v), c.fromRecord);
    }
}

// All five fields are three wide and share the fixed value "AB" and the counter "7". Each case
// checks which fields presetFieldValue fills by itself under one PresetKinds choice.
TEST(FixedValues, FieldsNotDecodedFromMarksByLink)
{
    Program p;
    Layout& l = p.layout;
    l.AlanSayisi = 5;
    // Index 0 is unused because the layout tables count fields from 1.
    const char* kinds[] = {"", "D2", "R2", "H2", "Y2", "T2"};
    for (int i = 1; i <= 5; ++i) {
        l.AlanTuru.set(i, kinds[i]);
        l.AlanUzunlugu.set(i, 3);
        p.tables.SabitDeger.set(i, "AB");
        p.tables.ArtanNumara.set(i, "7");
    }
    struct Case {
        PresetKinds kinds;
        // The values of the "D", "R" and "H" fields; "-": left to the decoder.
        const char* d;
        const char* r;
        const char* h;
    } cases[] = {
        {.kinds = PresetKinds::FixedCounterConstant, .d = "AB ", .r = "007", .h = "AB"},
        {.kinds = PresetKinds::FixedConstant, .d = "AB ", .r = "-", .h = "AB"},
        {.kinds = PresetKinds::Fixed, .d = "AB ", .r = "-", .h = "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kinds));
        // A case that takes the counter steps field 2's counter to "8", so it is set back before
        // each case.
        p.tables.ArtanNumara.set(2, "7");
        // The lambda turns nullopt into "-", which the table below reads as "left to the decoder".
        // An "R" value of "007" is the counter 7 fitted to width 3.
        auto shown = [&](int i) { return presetFieldValue(p, i, c.kinds).value_or("-"); };
        EXPECT_EQ(shown(1), c.d);
        EXPECT_EQ(shown(2), c.r);
        EXPECT_EQ(shown(3), c.h);
        EXPECT_EQ(shown(4), "-");
        EXPECT_EQ(shown(5), "-"); // "T" takes the counter only in the validation, when blank
        // Taking the counter steps it; leaving "R" to the decoder does not.
        EXPECT_EQ(p.tables.ArtanNumara[2], std::string(c.r) == "-" ? "7" : "8");
    }
}

// Matching ignores surrounding blanks and letter case, including the Windows-1254 Turkish letters
// given through _cp. A longer value such as "SONU" does not match.
TEST(FixedValues, StopValueAndBlankTests)
{
    EXPECT_TRUE(matchesStopValue("SON", "son"));
    EXPECT_TRUE(matchesStopValue(" son ", "SON"));
    EXPECT_TRUE(matchesStopValue("   ", "")); // an empty stop value stops at a blank field
    EXPECT_FALSE(matchesStopValue("SONU", "son"));
    EXPECT_TRUE(matchesStopValue("şEK"_cp, "Şek"_cp));
    EXPECT_TRUE(isBlankValue("   "));
    EXPECT_FALSE(isBlankValue(" 1 "));
}

// An empty subclass, so these tests get their own suite name over RunFixture.
class PromptTest : public RunFixture {};

TEST_F(PromptTest, PromptsByKindAndLabel)
{
    // D labelled, R numbered, T with an empty label, Ş numbered, H asks nothing.
    layout({fieldLine(4, "D", "", "", "TARİH"_cp), fieldLine(4, "R", "", " "), fieldLine(2, "T", "", "", ""),
            fieldLine(3, "Ş"_cp, "", " "), "01=01=01=03=0=D=ABC=H=="});
    // The answers come in prompt order: "AB" for field 1 (D), "" for field 2 (R), "7" for field 3
    // (T) and "son" for field 4 (Ş). Each lands in the table its kind uses, as the expectations
    // below check. Field 5 is given as a raw layout line, and its "ABC" reaches SabitDeger[5]
    // without any prompt.
    for (const char* t : {"AB", "", "7", "son"}) op.type(t);
    ASSERT_EQ(read(), ReadResult::RunEnded);
    const auto prompts = op.prompts();
    ASSERT_EQ(prompts.size(), 4u);
    EXPECT_EQ(prompts[0], "TARİH alanını giriniz (Sabit değer)"_cp);
    EXPECT_EQ(prompts[1], " 2. değeri giriniz (Artan numaralar)"_cp);
    // The T field still takes the labelled form of the prompt with its empty label, so the text
    // starts with a blank.
    EXPECT_EQ(prompts[2], " alanını giriniz (Boş ise artan numaralar)"_cp);
    EXPECT_EQ(prompts[3], " 4. değeri giriniz (Boş ise artan numaralar)"_cp);
    EXPECT_EQ(op.events[2].defaultText, "1"); // R proposes its counter
    EXPECT_EQ(op.events[1].defaultText, "");
    EXPECT_EQ(p.tables.SabitDeger[1], "AB");
    EXPECT_EQ(p.tables.ArtanNumara[2], "");
    EXPECT_EQ(p.tables.ArtanNumara[3], "7");
    EXPECT_EQ(p.tables.DurDegeri[4], "son");
    EXPECT_EQ(p.tables.SabitDeger[5], "ABC");
    int blue = 0;
    // Counts the points drawn in this one colour. Four fields were asked, so at least four are
    // expected.
    for (const auto& pt : op.points()) blue += pt.colour == Rgb{16, 4, 230};
    EXPECT_GE(blue, 4); // each asked field is highlighted
}

// Only fields of kind "D" or "d" are asked again (fields 1 and 3, never the K field 2). The stored
// value is offered as the default, "OLD" for field 1, and each typed answer replaces the stored
// value.
TEST_F(PromptTest, FixedValuesAskedAgain)
{
    layout({fieldLine(4, "D", "", "", "X"), fieldLine(2, "K"), fieldLine(4, "D")});
    p.layout.AlanSayisi = 3;
    p.layout.AlanTuru.set(1, "D");
    p.layout.AlanTuru.set(2, "K");
    p.layout.AlanTuru.set(3, "d");
    p.tables.SabitDeger.set(1, "OLD");
    op.type("N1");
    op.type("N3");
    SabitDegerleriYenidenSor(p, op);
    ASSERT_EQ(op.prompts(), (std::vector<std::string>{" 1. değeri giriniz"_cp, " 3. değeri giriniz"_cp}));
    EXPECT_EQ(op.events[0].defaultText, "OLD");
    EXPECT_EQ(p.tables.SabitDeger[1], "N1");
    EXPECT_EQ(p.tables.SabitDeger[3], "N3");
}

// Text of up to 60 characters is kept whole. Longer text keeps its first 25 characters, then
// "...", then everything from index 35 on: for 61 characters that is 25 + 3 + 26 = 54.
TEST(DisplayText, TitleStrip)
{
    const std::string s60(60, 'a');
    EXPECT_EQ(titleStripText(s60), s60);
    std::string s61;
    for (int i = 0; i < 61; ++i) s61 += static_cast<char>('A' + i % 26);
    EXPECT_EQ(titleStripText(s61), s61.substr(0, 25) + "..." + s61.substr(35));
    EXPECT_EQ(titleStripText(s61).size(), 54u);
}

// Field 2 is never added, so its "hidden" value must not appear. With names shown, each field line
// starts with its 8-character name, and both rulers are indented 8 blanks to line up with the
// values. Every line ends in CR LF.
TEST(DisplayText, RulersNamesAndVisibleBlanks)
{
    Program p;
    p.layout.AlanSayisi = 3;
    p.layout.AlanTuru.set(1, "K");
    p.layout.AlanTuru.set(2, "Q");
    p.layout.AlanTuru.set(3, "K");
    p.layout.AlanAdi.set(1, "AD    : ");
    p.layout.AlanAdi.set(2, "SOYADI: ");
    p.layout.AlanAdi.set(3, "NO    : ");
    p.tables.AlanDegeri.set(1, "12");
    p.tables.AlanDegeri.set(2, "hidden");
    p.tables.AlanDegeri.set(3, "A B");
    ScriptedOperator op;
    SheetDisplay d;
    for (bool names : {false, true}) {
        SCOPED_TRACE(names);
        p.state.AlanAdlariGoster = names;
        // clear() comes before start() so the second pass does not append to the first pass's
        // text.
        d.clear();
        d.start(p);
        d.addField(p, 1);
        d.addField(p, 3);
        d.finish(op);
        const std::string ind = names ? std::string(8, ' ') : "";
        const std::string pre1 = names ? "AD    : " : "", pre3 = names ? "NO    : " : "";
        const std::string expected =
            ind + kRuler1 + "\r\n" + ind + kRuler2 + "\r\n" + pre1 + "12\r\n" + pre3 + "A B\r\n";
        EXPECT_EQ(op.text("Text14"), expected);
        EXPECT_EQ(op.text("Label8"), visibleBlanks(expected));
    }
    // After the pass with names, the 8 indent blanks and the first 9 characters of kRuler1 show as
    // 17 underscores in Label8.
    EXPECT_EQ(op.text("Label8").substr(0, 9 + 8), std::string(17, '_'));
    EXPECT_EQ(std::string(kRuler1).size(), 80u);
    EXPECT_EQ(std::string(kRuler2).size(), 80u);
}

// The record is cut by each field's KayitUzunlugu (2, 3, 1) and the parts are joined with "\r".
// Whatever follows the last field becomes one more part. A short record gives empty parts: "12A"
// becomes "12", "A", "", "".
TEST(DisplayText, LastRecordPanel)
{
    Layout L;
    L.AlanSayisi = 3;
    L.KayitUzunlugu.set(1, "2");
    L.KayitUzunlugu.set(2, "3");
    L.KayitUzunlugu.set(3, "1");
    EXPECT_EQ(lastRecordPanelText(L, "12ABC7REST"), "12\rABC\r7\rREST");
    EXPECT_EQ(lastRecordPanelText(L, "12A"), "12\rA\r\r");
}

// The extension is added after a dot unless the path already ends in "." plus that extension, in
// any letter case. "DAT" has no dot, so it gains ".dat". "EXAM.txt" asked for csv keeps ".txt" and
// gains ".csv".
TEST(ReadCommandRules, DataFileExtension)
{
    struct Case {
        std::string path, ext, result;
    } cases[] = {
        {.path = "EXAM", .ext = "dat", .result = "EXAM.dat"},
        {.path = "EXAM.DAT", .ext = "dat", .result = "EXAM.DAT"},
        {.path = "EXAM.txt", .ext = "csv", .result = "EXAM.txt.csv"},
        {.path = "/a/b/EXAM.Dat", .ext = "dat", .result = "/a/b/EXAM.Dat"},
        {.path = "DAT", .ext = "dat", .result = "DAT.dat"},
        {.path = "x.txt", .ext = "txt", .result = "x.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(withDataExtension(c.path, c.ext), c.result);
    }
}

// With OkumaSurati 0 the limit is BeklemeSayisi itself. With OkumaSurati 1 it is 4.5 times that,
// rounded half to even: 1000 gives 4500 and 5 gives 22.
TEST(ReadCommandRules, SerialWaitLimit)
{
    Settings s;
    s.BeklemeSayisi = 1000;
    s.OkumaSurati = 0;
    EXPECT_EQ(serialWaitLimit(s), 1000);
    s.OkumaSurati = 1;
    EXPECT_EQ(serialWaitLimit(s), 4500);
    s.BeklemeSayisi = 5; // 22.5 rounds to the even 22
    EXPECT_EQ(serialWaitLimit(s), 22);
}

} // namespace
} // namespace tarvel::test
