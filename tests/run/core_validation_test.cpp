// The checks of a decoded sheet, driven through whole runs so the verdict is seen in
// the files: every kind with its questions and answers.
#include "core_support.h"

#include "common/cp1254.h"
#include "run/output_files.h"
#include "run/validation.h"

namespace tarvel::test {
namespace {

// Expected prompt texts. The typing prompt is followed by the field's face label when a field is
// named.
const std::string kFaultyConfirm = "Hatalı kağıt arasına atılacak onaylıyor musunuz?"_cp;
const std::string kPleaseType = "Lütfen yazınız"_cp;

// The question for a faulty field, with the face label or the listed values between parentheses.
std::string faultyQuestion(const std::string& text)
{
    return "Hatalı kodlanan alan var ("_cp + text + ")! Kaydedilsin mi?";
}

// bitsToThreeDigits reads bits least significant first and keeps three digits: "1011" is 1+4+8=13,
// eleven ones are 2047 giving "047", and blanks or "*" count 0 ("1 1*" is 5). fourBitGroups makes
// "11110001" into 15 and 1.
TEST(Conversions, BitsAndFourBitGroups)
{
    EXPECT_EQ(bitsToThreeDigits("1011"), "013");
    EXPECT_EQ(bitsToThreeDigits(std::string(11, '1')), "047");
    EXPECT_EQ(bitsToThreeDigits(""), "000");
    EXPECT_EQ(bitsToThreeDigits("1 1*"), "005");
    EXPECT_EQ(bitsToThreeDigits(std::string(80, '1')).size(), 3u);
    EXPECT_EQ(fourBitGroups("0101", true), "5");
    EXPECT_EQ(fourBitGroups("11110001", true), "151");
    EXPECT_EQ(fourBitGroups("0101", false), "10");
    EXPECT_EQ(fourBitRows("10010000", 2), "12");
}

// fieldGroup takes a digit after the kind letter as its number, a letter as its upper-case
// character, and '#' or nothing as 0. faceLabel appends the face, the back one from ArkaYuzBasi
// on, after the label, which may be empty.
TEST(Conversions, GroupsAndFaceLabels)
{
    Layout L;
    L.AlanTuru.set(1, "K3");
    L.AlanTuru.set(2, "Kb");
    L.AlanTuru.set(3, "K");
    L.AlanTuru.set(4, "K#");
    EXPECT_EQ(fieldGroup(L, 1), 3);
    EXPECT_EQ(fieldGroup(L, 2), 'B');
    EXPECT_EQ(fieldGroup(L, 3), 0);
    EXPECT_EQ(fieldGroup(L, 4), 0);
    L.AlanEtiketi.set(1, "AD");
    L.AlanEtiketi.set(5, "NO");
    EXPECT_EQ(faceLabel(L, 1), "AD Ön Yüz"_cp);
    L.ArkaYuzBasi = 5;
    EXPECT_EQ(faceLabel(L, 5), "NO Arka Yüz"_cp);
    EXPECT_EQ(faceLabel(L, 4), " Ön Yüz"_cp);
}

// Each test runs a layout through a whole read. records and errors read the data file and the
// second-tray error file.
class ValidationTest : public RunFixture {
protected:
    // One sheet with one checked field (kind, width) among plain fields, run to the end.
    void runOne(const std::vector<std::string>& fields, std::map<int, std::string> values)
    {
        layout(fields);
        sheet(std::move(values));
        ASSERT_EQ(read(), ReadResult::RunEnded);
    }
    std::vector<std::string> records() { return lines(data()); }
    std::vector<std::string> errors() { return lines(data("EXAM.dat.hat")); }
};

// The separator goes between the characters of kinds E and CxE but not C, and a one-character E
// gets none. The record opens with "013" and "151" as in the conversions.
TEST_F(ValidationTest, NumericKindsAndSeparatorBetweenCharacters)
{
    p.settings.Ayirici = ";";
    p.settings.AyirmaKullan = 0; // the box's text is used whether or not the switch is on
    runOne({fieldLine(4, "N"), fieldLine(4, "İ1"_cp), fieldLine(4, "İ2"_cp), fieldLine(8, "İ"_cp), fieldLine(3, "E"),
            fieldLine(3, "CxE"), fieldLine(3, "C"), fieldLine(1, "E")},
           {{1, "1011"}, {2, "11110001"}, {3, "0101"}, {4, "1111"}, {5, "ABC"}, {6, "ABC"}, {7, "ABC"}, {8, "Z"}});
    EXPECT_EQ(records(), (std::vector<std::string>{"01315110A;B;CA;B;CABCZ"}));
}

TEST_F(ValidationTest, KindIByArrangement)
{
    // Field 1 (D) gives "12", as fourBitRows of its bits by 2 does, and field 2 (Y) gives "5", as
    // fourBitGroups does.
    layout({"01=04=01=02=0=D=01=I", "01=04=01=02=0=Y=01=I"});
    p.layout.Dizilis.set(2, "Y");
    sheet({{1, "10010000"}, {2, "0101"}});
    ASSERT_EQ(read(), ReadResult::RunEnded);
    EXPECT_EQ(records(), (std::vector<std::string>{"125"}));
}

// Multiple marks and blanks in kinds Y, W, G, A: the question loop and its answers.
TEST_F(ValidationTest, FaultyQuestionLoop)
{
    // Per case: the field kind and value, the queued answers and typed texts, and the expected
    // data and error lines, with field 1's "x" first.
    struct Case {
        const char* name;
        std::string kind, value;
        std::vector<Answer> answers;
        std::vector<std::string> typed;
        std::string record, error;
    } cases[] = {
        {.name = "Y multiple, corrected",
         .kind = "Y",
         .value = "A*",
         .answers = {Answer::Yes},
         .typed = {"B"},
         .record = "xB ",
         .error = ""},
        {.name = "W multiple, typed too long",
         .kind = "W",
         .value = "**",
         .answers = {Answer::Yes},
         .typed = {"XYZ"},
         .record = "xXY",
         .error = ""},
        {.name = "Y multiple, confirmed faulty",
         .kind = "Y",
         .value = "A*",
         .answers = {Answer::No, Answer::Yes},
         .typed = {},
         .record = "",
         .error = "xA*"},
        {.name = "Y multiple, not confirmed, then corrected",
         .kind = "Y",
         .value = "A*",
         .answers = {Answer::No, Answer::No, Answer::Yes},
         .typed = {"CD"},
         .record = "xCD",
         .error = ""},
        {.name = "A blank, corrected",
         .kind = "A",
         .value = "1 ",
         .answers = {Answer::Yes},
         .typed = {"12"},
         .record = "x12",
         .error = ""},
        {.name = "G blank, cancelled input",
         .kind = "G",
         .value = " 1",
         .answers = {Answer::Yes},
         .typed = {""},
         .record = "x  ",
         .error = ""},
        {.name = "Y blank: no question",
         .kind = "Y",
         .value = "  ",
         .answers = {},
         .typed = {},
         .record = "x  ",
         .error = ""},
        {.name = "K multiple: no question",
         .kind = "K",
         .value = "**",
         .answers = {},
         .typed = {},
         .record = "x**",
         .error = ""},
    };
    // Yes types a correction cut or padded to width 2 ("B" becomes "B ", "XYZ" becomes "XY"). No
    // asks to confirm, where Yes sends the sheet to the error file and No asks again. An empty
    // text leaves blanks.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        p.settings.CiftCikisTepsisi = 1;
        op = ScriptedOperator{};
        for (Answer a : c.answers) op.answer(a);
        for (const auto& t : c.typed) op.type(t);
        std::filesystem::remove(data());
        std::filesystem::remove(data("EXAM.dat.hat"));
        runOne({fieldLine(1, "K"), fieldLine(2, c.kind, "", "", "SORU")}, {{1, "x"}, {2, c.value}});
        // Every queued answer was used.
        EXPECT_EQ(op.answersLeft(), 0u);
        if (!c.answers.empty()) {
            EXPECT_EQ(op.questions()[0], faultyQuestion("SORU Ön Yüz"_cp));
            if (c.answers[0] == Answer::No) {
                EXPECT_EQ(op.questions()[1], kFaultyConfirm);
            }
        }
        if (!c.typed.empty()) {
            EXPECT_EQ(op.prompts().back(), kPleaseType + "SORU Ön Yüz"_cp);
            // The input box is titled "Okuma" and offers the read value as its default.
            EXPECT_EQ(op.events.back().title, "Okuma");
            EXPECT_EQ(op.events.back().defaultText, c.value);
        }
        EXPECT_EQ(records(), c.record.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.record});
        EXPECT_EQ(errors(), c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error});
    }
}

// A correction marks the field twice on the display, green first, then purple.
TEST_F(ValidationTest, CorrectionPlotsGreenThenPurple)
{
    op.answer(Answer::Yes);
    op.type("B");
    runOne({fieldLine(1, "Y")}, {{1, "*"}});
    std::vector<Rgb> colours;
    for (const auto& pt : op.points()) colours.push_back(pt.colour);
    EXPECT_EQ(colours, (std::vector<Rgb>{{0, 128, 64}, {128, 0, 128}}));
}

// Kind Ç asks on every sheet, listing the label and every field's value, Q included. The typed
// "OK" replaces the field, while Q stays out of the record.
TEST_F(ValidationTest, KindCedillaAsksOnEverySheetListingAllValues)
{
    op.answers({Answer::Yes, Answer::Yes});
    op.type("OK");
    op.type("OK");
    layout({fieldLine(2, "K"), fieldLine(2, "Ç"_cp, "", "", "KONTROL"), fieldLine(1, "Q")});
    sheet({{1, "AB"}, {2, "CD"}, {3, "q"}});
    sheet({{1, "EF"}, {2, "GH"}, {3, "r"}});
    ASSERT_EQ(read(), ReadResult::RunEnded);
    EXPECT_EQ(op.questions(), (std::vector<std::string>{faultyQuestion("KONTROL Ön Yüz AB CD q"_cp),
                                                        faultyQuestion("KONTROL Ön Yüz EF GH r"_cp)}));
    EXPECT_EQ(records(), (std::vector<std::string>{"ABOK", "EFOK"}));
}

// Field 344 holding "E" exempts the sheet, so field 24's multiple mark raises no question. With
// "X" it asks once, and the typed "A" answers it.
TEST_F(ValidationTest, ExemptionByField344)
{
    // 344 fields: field 24 is a multiple-marked kind Y, field 344 holds E or not.
    for (const char* mark : {"E", "X"}) {
        SCOPED_TRACE(mark);
        op = ScriptedOperator{};
        std::filesystem::remove(data());
        std::vector<std::string> f(344, fieldLine(1, "K"));
        // Index 23 is field 24.
        f[23] = fieldLine(1, "Y");
        std::map<int, std::string> v{{24, "*"}, {344, mark}};
        if (std::string(mark) == "X") {
            op.answer(Answer::Yes);
            op.type("A");
        }
        runOne(f, v);
        EXPECT_EQ(op.questions().size(), std::string(mark) == "E" ? 0u : 1u);
    }
}

// Kind B holds its value within the bounds passed as name and value10. "4;5" reads 4 and passes,
// and 75 answered No drops the sheet. A corrected 99 is still out of range, so it asks again and 7
// becomes "7 ". With an empty upper bound even 5 fails.
TEST_F(ValidationTest, RangeOfKindB)
{
    struct Case {
        const char* name;
        std::string value, low, high;
        std::vector<Answer> answers;
        std::vector<std::string> typed;
        std::vector<std::string> record;
        int questions;
    } cases[] = {
        {.name = "in range",
         .value = "42",
         .low = "1",
         .high = "50",
         .answers = {},
         .typed = {},
         .record = {"42"},
         .questions = 0},
        {.name = "4;5 reads 4",
         .value = "4;5",
         .low = "1",
         .high = "50",
         .answers = {},
         .typed = {},
         .record = {"4;5"},
         .questions = 0},
        {.name = "out of range, dropped",
         .value = "75",
         .low = "1",
         .high = "50",
         .answers = {Answer::No},
         .typed = {},
         .record = {},
         .questions = 1},
        {.name = "out of range, corrected",
         .value = "75",
         .low = "1",
         .high = "50",
         .answers = {Answer::Yes},
         .typed = {"42"},
         .record = {"42"},
         .questions = 1},
        {.name = "corrected twice",
         .value = "75",
         .low = "1",
         .high = "50",
         .answers = {Answer::Yes, Answer::Yes},
         .typed = {"99", "7"},
         .record = {"7 "},
         .questions = 2},
        {.name = "empty bound asks until No",
         .value = "5",
         .low = "1",
         .high = "",
         .answers = {Answer::Yes, Answer::No},
         .typed = {"5"},
         .record = {},
         .questions = 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        op = ScriptedOperator{};
        link.log.clear();
        for (Answer a : c.answers) op.answer(a);
        for (const auto& t : c.typed) op.type(t);
        std::filesystem::remove(data());
        p.layout = Layout{}; // a bound left out keeps the slot's old value otherwise
        // Width 3 only for "4;5", so the whole value fits the field.
        const int width = static_cast<int>(c.value.size() == 3 ? 3 : 2);
        runOne({fieldLine(width, "B", c.low, c.high)}, {{1, c.value}});
        EXPECT_EQ(records(), c.record);
        EXPECT_EQ(static_cast<int>(op.questions().size()), c.questions);
        // The range question names no field, and the typing prompt carries no label.
        for (const auto& q : op.questions()) EXPECT_EQ(q, "Hatalı kodlanan alanlar var! Kaydedilsin mi?"_cp);
        if (!c.typed.empty()) {
            EXPECT_EQ(op.prompts().back(), kPleaseType);
        }
        EXPECT_EQ(p.state.OkunanSayisi, c.record.empty() ? 0 : 1); // a dropped sheet does not count
        // A dropped range fault does not count as a faulty sheet either.
        EXPECT_EQ(p.state.HataliSayisi, 0);
    }
}

// EXAM.dat already holds "abc", and the first Yes appends to it. Repeats match regardless of case:
// "ABC" answered No goes to the error file, and "xyz" answered Yes is saved again.
TEST_F(ValidationTest, RepeatedValueOfKindG)
{
    p.settings.CiftCikisTepsisi = 1;
    layout({fieldLine(3, "G")});
    writeFile(data(), "abc\r\n");
    op.answer(Answer::Yes); // append
    op.answer(Answer::No);  // ABC again: not saved
    op.answer(Answer::Yes); // XYZ twice: saved again
    sheet({{1, "ABC"}});
    sheet({{1, "XYZ"}});
    sheet({{1, "xyz"}});
    ASSERT_EQ(read(), ReadResult::RunEnded);
    const std::string q = "Bu bilgi daha önce kaydedildi, tekrar kaydedilsin mi?"_cp;
    EXPECT_EQ(op.questions().size(), 3u);
    EXPECT_EQ(op.questions()[1], q);
    EXPECT_EQ(op.questions()[2], q);
    EXPECT_EQ(records(), (std::vector<std::string>{"abc", "XYZ", "xyz"}));
    EXPECT_EQ(errors(), (std::vector<std::string>{"ABC"}));
}

// Kind P asks only when some but not all characters are blank. The typed value comes back for
// confirmation: Yes records it, No sends it to the error file, and Cancel types again. "ABCD" is
// cut to width 3.
TEST_F(ValidationTest, PartlyFilledKindP)
{
    const std::string confirmTail =
        " onaylıyormusunuz?\rEvet : Onaylıyorum okumaya devam et\r"
        "Hayır : Onaylamıyorum hatalı kagit\rİptal : Tekrar düzelteceğim"_cp;
    struct Case {
        const char* name;
        std::string value;
        std::vector<Answer> answers;
        std::vector<std::string> typed;
        std::string record, error;
    } cases[] = {
        {.name = "only blanks: no question", .value = "   ", .answers = {}, .typed = {}, .record = "   ", .error = ""},
        {.name = "full: no question", .value = "ABC", .answers = {}, .typed = {}, .record = "ABC", .error = ""},
        {.name = "confirmed",
         .value = "A C",
         .answers = {Answer::Yes, Answer::Yes},
         .typed = {"ABC"},
         .record = "ABC",
         .error = ""},
        {.name = "not confirmed",
         .value = "A C",
         .answers = {Answer::Yes, Answer::No},
         .typed = {"ABC"},
         .record = "",
         .error = "ABC"},
        {.name = "corrected again",
         .value = "A C",
         .answers = {Answer::Yes, Answer::Cancel, Answer::Yes},
         .typed = {"AXC", "ABCD"},
         .record = "ABC",
         .error = ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        p.settings.CiftCikisTepsisi = 1;
        op = ScriptedOperator{};
        for (Answer a : c.answers) op.answer(a);
        for (const auto& t : c.typed) op.type(t);
        std::filesystem::remove(data());
        std::filesystem::remove(data("EXAM.dat.hat"));
        runOne({fieldLine(3, "P")}, {{1, c.value}});
        EXPECT_EQ(op.answersLeft(), 0u);
        if (c.answers.size() >= 2) {
            EXPECT_EQ(op.questions()[1], c.typed[0] + confirmTail);
        }
        EXPECT_EQ(records(), c.record.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.record});
        EXPECT_EQ(errors(), c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error});
    }
}

// Kind T keeps a filled value. The first blank asks for a start ("7" becomes "07"), and later
// blanks, "" included, count on from it, leaving ArtanNumara[1] at 9.
TEST_F(ValidationTest, CounterWhenBlankOfKindT)
{
    layout({fieldLine(2, "T")});
    op.type("7");
    sheet({{1, "15"}});
    sheet({{1, "  "}});
    sheet({{1, ""}});
    ASSERT_EQ(read(), ReadResult::RunEnded);
    EXPECT_EQ(records(), (std::vector<std::string>{"15", "07", "08"}));
    EXPECT_EQ(p.tables.ArtanNumara[1], "9");
}

// Kind R asks once and fills every sheet. "1" at width 4 counts 0001 to 0003. "987" is cut to
// "98", "" gives "00" and "X1" gives "0X1", and none of these count on.
TEST_F(ValidationTest, CountersOfKindR)
{
    struct Case {
        std::string answer;
        int width;
        std::vector<std::string> records;
    } cases[] = {
        {.answer = "1", .width = 4, .records = {"0001", "0002", "0003"}},
        {.answer = "987", .width = 2, .records = {"98", "98", "98"}},
        {.answer = "", .width = 2, .records = {"00", "00", "00"}},
        {.answer = "X1", .width = 3, .records = {"0X1", "0X1", "0X1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        op = ScriptedOperator{};
        op.type(c.answer);
        std::filesystem::remove(data());
        layout({fieldLine(c.width, "R")});
        for (int i = 0; i < 3; ++i) sheet({});
        ASSERT_EQ(read(), ReadResult::RunEnded);
        EXPECT_EQ(records(), c.records);
    }
}

// HataliPencereler lists failed field numbers, each after a space. Without the tray a blank U
// passes. V and S are checked only when their group key K1 or KA is set, KA only by "A", and a V
// fault lists field 2 twice.
TEST_F(ValidationTest, MarkingChecksWithSecondTray)
{
    struct Case {
        const char* name;
        std::vector<std::string> fields;
        std::map<int, std::string> values;
        bool tray;
        std::string windows; // HataliPencereler; "" = a good sheet
    } cases[] = {
        {.name = "U blank",
         .fields = {fieldLine(1, "K"), fieldLine(1, "K"), fieldLine(1, "K"), fieldLine(2, "U")},
         .values = {{4, "1 "}},
         .tray = true,
         .windows = " 4"},
        {.name = "U blank without tray",
         .fields = {fieldLine(1, "K"), fieldLine(1, "K"), fieldLine(1, "K"), fieldLine(2, "U")},
         .values = {{4, "1 "}},
         .tray = false,
         .windows = ""},
        {.name = "Z and Q multiple",
         .fields = {fieldLine(2, "Z"), fieldLine(2, "Q")},
         .values = {{1, "1*"}, {2, "**"}},
         .tray = true,
         .windows = " 1 2"},
        {.name = "V with group key filled",
         .fields = {fieldLine(1, "K1"), fieldLine(2, "V1")},
         .values = {{1, "5"}, {2, "* "}},
         .tray = true,
         .windows = " 2 2"},
        {.name = "V with group key blank",
         .fields = {fieldLine(1, "K1"), fieldLine(2, "V1")},
         .values = {{1, " "}, {2, "* "}},
         .tray = true,
         .windows = ""},
        {.name = "V of another group",
         .fields = {fieldLine(1, "K1"), fieldLine(2, "V2")},
         .values = {{1, "5"}, {2, "  "}},
         .tray = true,
         .windows = ""},
        {.name = "letter group needs the letter",
         .fields = {fieldLine(1, "KA"), fieldLine(1, "SA")},
         .values = {{1, "A"}, {2, "*"}},
         .tray = true,
         .windows = " 2"},
        {.name = "letter group, other letter",
         .fields = {fieldLine(1, "KA"), fieldLine(1, "SA")},
         .values = {{1, "B"}, {2, "*"}},
         .tray = true,
         .windows = ""},
        {.name = "A multiple answered Yes still fails",
         .fields = {fieldLine(1, "A")},
         .values = {{1, "*"}},
         .tray = true,
         .windows = " 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        p.settings.CiftCikisTepsisi = c.tray ? 1 : 0;
        op = ScriptedOperator{};
        // Only the A case asks: its Yes and typed "*" keep the multiple mark, so the sheet still
        // fails.
        if (std::string(c.name).rfind("A multiple", 0) == 0) {
            op.answer(Answer::Yes);
            op.type("*");
        }
        std::filesystem::remove(data());
        std::filesystem::remove(data("EXAM.dat.hat"));
        runOne(c.fields, c.values);
        EXPECT_EQ(p.state.HataliPencereler, c.windows);
        // A sheet is recorded exactly when no window failed.
        EXPECT_EQ(records().size(), c.windows.empty() ? 1u : 0u);
        if (c.tray) {
            EXPECT_EQ(errors().size(), c.windows.empty() ? 0u : 1u);
        }
    }
}

} // namespace
} // namespace tarvel::test
