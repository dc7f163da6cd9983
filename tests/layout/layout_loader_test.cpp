/*
 * Checks FmtYukle, which turns a layout file of "="-separated values into a Layout's 1-based
 * tables: the first line is the header, and each later line describes one field. It also checks
 * the name rules (isPlainLayoutName, findLayoutFile, layoutNames) and the preview (FmtOnizle,
 * plotField), which plots field corners onto a ScriptedOperator picture. The LayoutLoad fixture
 * reuses one Layout for every load. Cases preset slots before loading, so a test shows which
 * values a load writes and which it leaves alone. After each call, tests read back the messages,
 * visibility and plotted points that ScriptedOperator kept.
 */
#include "layout/layout_loader.h"

#include "common/text1254.h"
#include "support/scripted_operator.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <type_traits>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace tarvel {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

using test::TempFolder;

// A layout file from lines, each closed by CR LF.
std::string crlf(std::initializer_list<std::string> lines)
{
    std::string out;
    // Every line gets CR LF, the last one included, so a file built here always ends with a line
    // break. WhereTheFieldListEnds shows that this closing break adds no field.
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

// Each test gets a fresh temp folder, Layout and operator. Within one test, repeated loads share
// the layout.
class LayoutLoad : public ::testing::Test {
protected:
    // Each call overwrites the same "form.fmt" and loads it into the shared layout. Slots a file
    // does not reach therefore keep whatever earlier loads or the test put there.
    LoadResult load(const std::string& bytes, const WindowHook& hook = {})
    {
        return FmtYukle(dir.write("form.fmt", bytes), layout, op, hook);
    }
    TempFolder dir;
    Layout layout;
    ScriptedOperator op;
};

// Header values in order: line count (16 bits), column count (32 bits), darkness threshold, read
// direction, error mark, blank mark. Anything after the sixth value is ignored.
TEST_F(LayoutLoad, HeaderValues)
{
    struct Case {
        std::string line1;
        int16_t cizgi;
        int32_t sutun;
        std::string esik;
        std::string yon, hata, bos;
    };
    // Before each load: CizgiSayisi 7, KoyulukEsigi "AB" (kept when value 3 is no number).
    const Case cases[] = {
        {.line1 = "40=48=12=T=#=-=", .cizgi = 40, .sutun = 48, .esik = "C", .yon = "T", .hata = "#", .bos = "-"},
        {.line1 = " 40 =48=x=N===", .cizgi = 40, .sutun = 48, .esik = "AB", .yon = "N", .hata = "*", .bos = " "},
        {.line1 = "99999=5=12.5=",
         .cizgi = 7,
         .sutun = 5,
         .esik = "C",
         .yon = "",
         .hata = "*",
         .bos = " "}, // too big for 16 bits; 12.5 to even
        {.line1 = "12=70000=13.5=T=ab=cd=ignored=",
         .cizgi = 12,
         .sutun = 70000,
         .esik = "E",
         .yon = "T",
         .hata = "ab",
         .bos = "cd"},
        {.line1 = "", .cizgi = 0, .sutun = 0, .esik = "AB", .yon = "", .hata = "*", .bos = " "},
        {.line1 = "40", .cizgi = 40, .sutun = 0, .esik = "AB", .yon = "", .hata = "*", .bos = " "},
    };
    // A threshold number becomes one letter: 12 gives "C", 12.5 rounds to even 12 and also gives
    // "C", 13.5 rounds to 14 and gives "E". A threshold that is not a number, or is missing, keeps
    // "AB". An empty mark becomes "*" or " ", and a missing count becomes 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line1);
        // Reset before each load, so a kept value shows up as 7 or "AB" and cannot be confused
        // with an earlier case's result.
        layout.CizgiSayisi = 7;
        layout.KoyulukEsigi = "AB";
        ASSERT_EQ(load(crlf({c.line1})), LoadResult::Loaded);
        EXPECT_EQ(layout.CizgiSayisi, c.cizgi);
        EXPECT_EQ(layout.SutunSayisi, c.sutun);
        EXPECT_EQ(layout.KoyulukEsigi, c.esik);
        EXPECT_EQ(layout.OkumaYonu, c.yon);
        EXPECT_EQ(layout.HataIsareti, c.hata);
        EXPECT_EQ(layout.BosIsareti, c.bos);
        EXPECT_EQ(layout.AlanSayisi, 0);
    }
}

// Field values 1 to 4 are the line range x1..x2 and the column range y1..y2. Value 6 is a shape
// letter with an optional digit, value 7 the characters, and value 8 the kind letter.
TEST_F(LayoutLoad, WindowTextAndDecoderLetter)
{
    struct Case {
        std::string line;
        std::string win;
        std::string tip;
        double uzunluk;
        std::string kayit;
        int16_t araligi;
        std::string dizilis;
    };
    // Win is six two-digit numbers. In the first case: 05 is x1, 10 = 14-5+1 lines, 01 a line
    // step, 03 is y1, 04 = 6-3+1 columns, 01 a column step. A digit raises one step: D1 puts 02 in
    // the line step, while K2 and Y9 put 03 and 10 in the column step. A leading "/" is kept.
    const Case cases[] = {
        {.line = "05=14=03=06==Y=ABCD=X=",
         .win = "051001030401",
         .tip = "T",
         .uzunluk = 10,
         .kayit = "10",
         .araligi = 0,
         .dizilis = "Y"},
        {.line = "05=14=03=06==D1=ABCD=X=",
         .win = "051002030401",
         .tip = "H",
         .uzunluk = 4,
         .kayit = "4",
         .araligi = 2,
         .dizilis = "D"},
        {.line = "/05=14=03=06==Y=ABCD=X=",
         .win = "/051001030401",
         .tip = "T",
         .uzunluk = 10,
         .kayit = "10",
         .araligi = 0,
         .dizilis = "Y"},
        {.line = "05=14=03=06==d=ABCD=X=",
         .win = "051001030401",
         .tip = "H",
         .uzunluk = 4,
         .kayit = "4",
         .araligi = 0,
         .dizilis = "D"},
        {.line = "05=14=03=06==K2=AB=X=",
         .win = "051001030403",
         .tip = "K",
         .uzunluk = 1,
         .kayit = "10",
         .araligi = 3,
         .dizilis = "K"},
        {.line = "05=14=03=06==Y9=AB=X=",
         .win = "051001030410",
         .tip = "T",
         .uzunluk = 10,
         .kayit = "10",
         .araligi = 10,
         .dizilis = "Y"},
        // Kind letters acting at load; only capitals count.
        {.line = "05=14=03=06==D=AB=İ1="_cp,
         .win = "051001030401",
         .tip = "M",
         .uzunluk = 4,
         .kayit = "4",
         .araligi = 0,
         .dizilis = "D"},
        {.line = "05=14=03=06==Y=AB=İ="_cp,
         .win = "051001030401",
         .tip = "C",
         .uzunluk = 10,
         .kayit = "10",
         .araligi = 0,
         .dizilis = "Y"},
        {.line = "05=14=03=06==D=AB=c=",
         .win = "051001030401",
         .tip = "H",
         .uzunluk = 4,
         .kayit = "4",
         .araligi = 0,
         .dizilis = "D"},
        {.line = "05=14=03=06==D=AB=N=",
         .win = "051001030401",
         .tip = "C",
         .uzunluk = 4,
         .kayit = "4",
         .araligi = 0,
         .dizilis = "D"},
        {.line = "05=14=03=06==D=AB=I=",
         .win = "051001030401",
         .tip = "C",
         .uzunluk = 4,
         .kayit = "4",
         .araligi = 0,
         .dizilis = "D"},
        {.line = "05=14=03=06==Y=AB=M=",
         .win = "051001030401",
         .tip = "M",
         .uzunluk = 10,
         .kayit = "10",
         .araligi = 0,
         .dizilis = "Y"},
        {.line = "05=14=03=06==D=AB=F=",
         .win = "051001030401",
         .tip = "H",
         .uzunluk = 4,
         .kayit = "2",
         .araligi = 0,
         .dizilis = "D"},
        {.line = "05=14=03=06==Y=AB=F=",
         .win = "051001030401",
         .tip = "T",
         .uzunluk = 10,
         .kayit = "2",
         .araligi = 0,
         .dizilis = "Y"},
        // Another shape letter leaves the decoder letter and length as they were.
        {.line = "05=14=03=06==X=AB=Z=",
         .win = "051001030401",
         .tip = "old",
         .uzunluk = 99,
         .kayit = "10",
         .araligi = 0,
         .dizilis = "X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Stale values set here let the last case show that an unknown shape letter writes neither
        // Tip nor AlanUzunlugu.
        layout.Tip.set(1, "old");
        layout.AlanUzunlugu.set(1, 99);
        ASSERT_EQ(load(crlf({"40=48=12==", c.line})), LoadResult::Loaded);
        ASSERT_EQ(layout.AlanSayisi, 1);
        EXPECT_EQ(layout.Win[1], c.win);
        EXPECT_EQ(layout.Tip[1], c.tip);
        EXPECT_EQ(layout.AlanUzunlugu[1], c.uzunluk);
        EXPECT_EQ(layout.KayitUzunlugu[1], c.kayit);
        EXPECT_EQ(layout.Araligi[1], c.araligi);
        EXPECT_EQ(layout.Dizilis[1], c.dizilis);
        // The coordinates are stored as plain numbers whatever the letters say.
        EXPECT_EQ(layout.x1[1], 5);
        EXPECT_EQ(layout.x2[1], 14);
        EXPECT_EQ(layout.y1[1], 3);
        EXPECT_EQ(layout.y2[1], 6);
    }
}

// The hook is called once per field, in file order, with Win and a letter taken from the shape
// alone. Field 1 has kind M, yet the hook gets "H" for it while Tip[1] still becomes "M".
TEST_F(LayoutLoad, WindowHookGetsEveryFieldWithTheShapeLetter)
{
    std::vector<std::pair<std::string, std::string>> sent;
    const std::string file =
        crlf({"40=48=12==", "05=14=03=06==D=AB=M=", "/01=02=10=11==Y=AB=C=", "01=01=01=01==K=AB=A="});
    ASSERT_EQ(load(file, [&](const std::string& w, const std::string& t) { sent.emplace_back(w, t); }),
              LoadResult::Loaded);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"051001030401", "H"}, {"/010201100201", "T"}, {"010101010101", "K"}};
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(layout.Tip[1], "M");
    EXPECT_EQ(layout.Tip[2], "C");
    // The back side starts at the first field whose line begins with "/", which is field 2 here.
    EXPECT_EQ(layout.ArkaYuzBasi, 2);
    // A successful load makes Text14 visible. After the UTF-8 refusal further down it stays
    // hidden.
    EXPECT_TRUE(op.visible("Text14"));

    // Without a hook nothing is sent, and the tables are the same.
    Layout again;
    // Loads the file that the earlier load() left in the folder, into a second Layout and without
    // a hook.
    ASSERT_EQ(FmtYukle(dir.path() / "form.fmt", again, op, {}), LoadResult::Loaded);
    EXPECT_EQ(again.Win[2], "/010201100201");
}

// Characters are split at "~". EnUzunParca is the length of the longest piece that ends with "~",
// written as text. Text with no "~" leaves the slot untouched.
TEST_F(LayoutLoad, PiecesOfTheCharacters)
{
    std::string eightyOne;
    // Eighty "a~" pieces followed by the 81st, "abcde~". The expected "1" proves that the 81st
    // piece is not measured.
    for (int i = 0; i < 80; ++i) eightyOne += "a~";
    eightyOne += "abcde~";
    struct Case {
        std::string harf;
        std::string enUzun;
    };
    const Case cases[] = {
        {.harf = "AB~CDE~F", .enUzun = "3"},     // the trailing F is no piece
        {.harf = "ABCDEFGH", .enUzun = "stale"}, // no "~": left as it was
        {.harf = "~~", .enUzun = "0"},           {.harf = "EVET~HAYIR~", .enUzun = "5"},
        {.harf = eightyOne, .enUzun = "1"}, // pieces after the 80th are not looked at
    };
    // The stale value is set again before each load, so the no-"~" case can be seen to keep it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.harf);
        layout.EnUzunParca.set(1, "stale");
        ASSERT_EQ(load(crlf({"40=48=12==", "01=01=01=04==Y=" + c.harf + "=A="})), LoadResult::Loaded);
        EXPECT_EQ(layout.Harf[1], c.harf);
        EXPECT_EQ(layout.EnUzunParca[1], c.enUzun);
    }
}

TEST_F(LayoutLoad, NamesBoundsAndLabels)
{
    // Names and bounds are preset in slots 3 and 4 to show which of them the lines below keep or
    // overwrite.
    layout.AlanAdi.set(3, "OLD");
    layout.AlanAdi.set(4, "KEPT");
    layout.AltSinir.set(4, "7");
    layout.UstSinir.set(4, "8");
    layout.AlanEtiketi.set(4, "stale");
    // For kind B, value 9 is both the name and the lower bound, and value 10 is the upper bound
    // and the default label. "AB" has no number in it, so the lower bound becomes "0".
    const std::string file = crlf({
        "40=48=12==",
        "01=01=01=04==Y=AB=B=AB=20.5=",               // label from value 10
        "02=02=01=04==Y=AB=B=ABCDEF=5=Soyad=giriniz", // label after the tenth "=", "=" kept
        "03=03=01=04==Y=AB=B==9=   ",                 // blanks only: value 10 stays the label
        "04=04=01=04==Y=AB=B",                        // ends after value 8
    });
    ASSERT_EQ(load(file), LoadResult::Loaded);
    ASSERT_EQ(layout.AlanSayisi, 4);
    // Each name is padded with blanks to the longest name in this load (ABCDEF, 6 letters), then
    // followed by ": ". Kept names such as OLD and KEPT are padded to that width too.
    EXPECT_EQ(layout.AlanAdi[1], "AB    : ");
    EXPECT_EQ(layout.AlanAdi[2], "ABCDEF: ");
    EXPECT_EQ(layout.AlanAdi[3], "OLD   : ");
    EXPECT_EQ(layout.AlanAdi[4], "KEPT  : ");
    EXPECT_EQ(layout.AltSinir[1], "0");
    EXPECT_EQ(layout.UstSinir[1], "20.5");
    EXPECT_EQ(layout.AlanEtiketi[1], "20.5");
    EXPECT_EQ(layout.UstSinir[2], "5");
    // Text after the tenth "=" replaces the label, including any "=" inside it. Field 3's text is
    // blanks only, so its label stays "9".
    EXPECT_EQ(layout.AlanEtiketi[2], "Soyad=giriniz");
    EXPECT_EQ(layout.AlanEtiketi[3], "9");
    EXPECT_EQ(layout.UstSinir[3], "9");
    EXPECT_EQ(layout.AltSinir[4], "7");
    EXPECT_EQ(layout.UstSinir[4], "8");
    // The label is cleared even though the line ends too early to set it, while the bounds keep 7
    // and 8.
    EXPECT_EQ(layout.AlanEtiketi[4], "");
}

// The bounds of kind "B" keep the numeric value as written: a fraction is not rounded
// away, so 9.5 still refuses 10 and 0.5 still refuses 0.
TEST_F(LayoutLoad, BoundsKeepTheirNumericValue)
{
    struct Case {
        std::string text;
        std::string value;
    };
    // A bound keeps the leading number of its text, written back in short form: "2.50" becomes
    // 2.5, " 7 " becomes 7, "12abc" becomes 12, "abc" becomes 0 and "1e3" becomes 1000.
    const Case cases[] = {
        {.text = "20.5", .value = "20.5"}, {.text = "0.5", .value = "0.5"}, {.text = "9.5", .value = "9.5"},
        {.text = "2.50", .value = "2.5"},  {.text = "-3", .value = "-3"},   {.text = " 7 ", .value = "7"},
        {.text = "12abc", .value = "12"},  {.text = "abc", .value = "0"},   {.text = "1e3", .value = "1000"},
        {.text = "100", .value = "100"},
    };
    // The same text is used for both values 9 and 10, so both bounds must come out equal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(load(crlf({"40=48=12==", "01=01=01=04==Y=AB=B=" + c.text + "=" + c.text + "="})), LoadResult::Loaded);
        EXPECT_EQ(layout.AltSinir[1], c.value);
        EXPECT_EQ(layout.UstSinir[1], c.value);
    }
}

TEST_F(LayoutLoad, WhereTheFieldListEnds)
{
    const std::string header = "40=48=12==\r\n";
    const std::string f = "01=01=01=04==Y=AB=A=";
    struct Case {
        const char* name;
        std::string body;
        int16_t fields;
    };
    // An empty line ends the field list, so the field after it is not counted. A last line without
    // CR LF still counts, and lone LF endings split lines too.
    const Case cases[] = {
        {.name = "empty line in the middle", .body = f + "\r\n" + f + "\r\n\r\n" + f + "\r\n", .fields = 2},
        {.name = "last line without CR LF", .body = f + "\r\n" + f, .fields = 2},
        {.name = "closing CR LF adds nothing", .body = f + "\r\n", .fields = 1},
        {.name = "lone LF endings", .body = f + "\n" + f + "\n", .fields = 2},
        {.name = "nothing after the header", .body = "", .fields = 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(load(header + c.body), LoadResult::Loaded);
        EXPECT_EQ(layout.AlanSayisi, c.fields);
    }
}

TEST_F(LayoutLoad, SlotsOfAnEarlierLayoutStay)
{
    ASSERT_EQ(load(crlf({"40=48=12==", "/05=14=03=06==D1=ABC=N=AD=1=", "07=08=09=10==Y=XY=M=SOYAD=",
                         "11=12=13=14==K=Q=A=NO="})),
              LoadResult::Loaded);
    ASSERT_EQ(layout.ArkaYuzBasi, 1);
    // The second header's threshold "C" is not a number, and none of its fields starts with "/",
    // so ArkaYuzBasi becomes 0.
    ASSERT_EQ(load(crlf({"30=48=C==", "01=02=03=04==Y=Z=G=YENI="})), LoadResult::Loaded);
    EXPECT_EQ(layout.AlanSayisi, 1);
    // Only slot 1 is rewritten and AlanSayisi drops to 1, while slots 2 and 3 keep the first
    // layout's values. Readers must therefore stop at AlanSayisi.
    EXPECT_EQ(layout.ArkaYuzBasi, 0);
    EXPECT_EQ(layout.x1[1], 1);
    EXPECT_EQ(layout.AlanTuru[1], "G");
    EXPECT_EQ(layout.AlanAdi[1], "YENI: ");
    // Fields 2 and 3 are those of the first layout, as loaded then.
    EXPECT_EQ(layout.x1[2], 7);
    EXPECT_EQ(layout.Win[2], "070201090201");
    EXPECT_EQ(layout.Tip[2], "M");
    EXPECT_EQ(layout.AlanAdi[2], "SOYAD: ");
    EXPECT_EQ(layout.Harf[3], "Q");
    EXPECT_EQ(layout.AlanEtiketi[3], "");
}

TEST_F(LayoutLoad, FiveHundredFieldsAtMost)
{
    std::string file = "40=48=12==\r\n";
    // x1 = i % 90 + 10 keeps every line start at two digits, from 10 to 99.
    for (int i = 1; i <= 501; ++i)
        file += std::to_string(i % 90 + 10) + "=10=01=04==Y=AB=A=N" + std::to_string(i) + "=\r\n";
    ASSERT_EQ(load(file), LoadResult::Loaded);
    EXPECT_EQ(layout.AlanSayisi, 500);
    EXPECT_EQ(layout.AlanAdi[500], "N500: ");
    EXPECT_EQ(layout.AlanAdi[1], "N1  : ");
    EXPECT_EQ(layout.AlanAdi[501], "");
}

TEST_F(LayoutLoad, Utf8MarkIsRefused)
{
    layout.CizgiSayisi = 33;
    layout.AlanSayisi = 4;
    int calls = 0;
    // A UTF-8 byte order mark refuses the whole file before anything is stored. The preset
    // CizgiSayisi and AlanSayisi survive, and the hook is never called.
    const auto result = load("\xEF\xBB\xBF" + crlf({"40=48=12==", "01=01=01=04==Y=AB=A="}),
                             [&](const std::string&, const std::string&) { ++calls; });
    EXPECT_EQ(result, LoadResult::Refused);
    ASSERT_EQ(op.messages().size(), 1u);
    EXPECT_NE(op.messages()[0].find("UTF-8"), std::string::npos);
    // Exactly one message is shown, and it names UTF-8.
    EXPECT_EQ(layout.CizgiSayisi, 33);
    EXPECT_EQ(layout.AlanSayisi, 4);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(op.visible("Text14"));
}

TEST_F(LayoutLoad, UnreadableFileIsRefused)
{
    // A missing file is refused with one message.
    EXPECT_EQ(FmtYukle(dir.path() / "none.fmt", layout, op, {}), LoadResult::Refused);
    EXPECT_EQ(op.messages().size(), 1u);
}

TEST_F(LayoutLoad, Utf8WithoutMarkIsConverted)
{
    // "ŞİR" as name and the dotted capital I as kind, saved by an editor as UTF-8.
    ASSERT_EQ(load(crlf({"40=48=12==", "05=14=03=06==Y=AB=İ=ŞİR="})), LoadResult::Loaded);
    // UTF-8 text without a mark is converted to Windows-1254, so the name matches the "_cp" form
    // and the kind İ still gives Tip "C". Bytes that are already Windows-1254 and not valid UTF-8
    // load unchanged.
    EXPECT_EQ(layout.AlanAdi[1], "ŞİR: "_cp);
    EXPECT_EQ(layout.AlanTuru[1], "İ"_cp);
    EXPECT_EQ(layout.Tip[1], "C");
    // Windows-1254 bytes that are no UTF-8 stay as they are.
    ASSERT_EQ(load(crlf({"40=48=12==", "05=14=03=06==Y=AB=İ=ŞİR="_cp})), LoadResult::Loaded);
    EXPECT_EQ(layout.AlanAdi[1], "ŞİR: "_cp);
}

TEST_F(LayoutLoad, HostileFilesLoadWithoutHarm)
{
    std::string binary;
    for (int b = 0; b < 256; ++b) binary += static_cast<char>(b);
    // The inputs are huge exponents, empty values, a run of "/", every byte value, a line of
    // 100000 "=" and NUL bytes. Each must still load, with AlanSayisi between 0 and 500.
    const std::vector<std::string> files = {
        crlf({"1e400=-1e400=1e400=",
              "99999999999=-99999999=1e30=-1e30=x=D99=" + std::string(5000, '~') + "=F=1e300=-1e300="}),
        crlf({"=====", "=", "/", "//", "/=/=/=/=/=/=/=/=/=/=/=/=", "-32768=32767=-32768=32767==Y="}),
        "\r\r\n\n" + binary + "\r\n" + binary,
        crlf({"40=48=12==", std::string(100000, '=')}),
        "\0\0\0=\0\r\n\0=\0=\0=\0=\0=D\0="s,
    };
    for (const auto& f : files) {
        Layout l;
        ScriptedOperator o;
        EXPECT_EQ(FmtYukle(dir.write("bad.fmt", f), l, o, [](const std::string&, const std::string&) {}),
                  LoadResult::Loaded);
        EXPECT_GE(l.AlanSayisi, 0);
        EXPECT_LE(l.AlanSayisi, 500);
    }
    // Values beyond 16 bits leave the slots as they were.
    layout.x1.set(1, 3);
    layout.y2.set(1, 4);
    // 99999 and -40000 do not fit in 16 bits, so x1 and y2 keep the 3 and 4 set just before.
    ASSERT_EQ(load(crlf({"40=48=12==", "99999=10=01=-40000==Y=AB=A="})), LoadResult::Loaded);
    EXPECT_EQ(layout.x1[1], 3);
    EXPECT_EQ(layout.y2[1], 4);
}

TEST(LayoutName, PlainNamesOnly)
{
    struct Case {
        std::string name;
        bool plain;
    };
    // A plain name is non-empty and contains no "/", "\", ":" or NUL, and is not "..". A dot alone
    // is allowed, as "a.b" shows.
    const Case cases[] = {
        {.name = "SINAV", .plain = true},
        {.name = "sınav 2"_cp, .plain = true},
        {.name = "a.b", .plain = true},
        {.name = "", .plain = false},
        {.name = "../SINAV", .plain = false},
        {.name = "..", .plain = false},
        {.name = "a/b", .plain = false},
        {.name = "a\\b", .plain = false},
        {.name = "/etc/passwd", .plain = false},
        {.name = "C:x", .plain = false},
        {.name = std::string("a\0b", 3), .plain = false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isPlainLayoutName(c.name), c.plain);
    }
}

// The one file a layout name stands for, as preview, Read and deletion take it.
TEST(LayoutFile, ExactNameFirstThenEqualUpperCasedByTheProgramsRule)
{
    // The test is skipped where paths are wide characters, because it needs byte names on a
    // case-sensitive disk.
    if constexpr (std::is_same_v<std::filesystem::path::value_type, wchar_t>)
        GTEST_SKIP() << "names as bytes on a case-sensitive disk: Windows matches names ignoring case itself";
    TempFolder dir;
    dir.write("form1.fmt", "");
    dir.write("Test.FMT", "");
    dir.write("Tesu.fmt", "");
    dir.write("ÖĞRENCİ.fmt", "");
    // The same name is written in Windows-1254 bytes, and it is still found by its UTF-8 spelling.
    dir.write("ÖĞRENCİ2.fmt"_cp, ""); // by an older program
    dir.write("notes.rtf", "");
    fs::create_directory(dir.path() / "box.fmt");
    struct Case {
        std::string name;
        std::string file; // empty: none
    } cases[] = {
        {.name = "FORM1", .file = "form1.fmt"},
        {.name = "form1", .file = "form1.fmt"},
        {.name = "TEST", .file = "Test.FMT"},
        {.name = "tEsT", .file = "Test.FMT"},
        {.name = "ÖĞRENCİ", .file = "ÖĞRENCİ.fmt"},
        {.name = "ÖĞRENCİ2", .file = "ÖĞRENCİ2.fmt"_cp},
        {.name = "öğrenci", .file = ""}, // i becomes I, never İ
        {.name = "NOTES", .file = ""},
        {.name = "box", .file = ""},
        {.name = "../form1", .file = ""},
        {.name = "", .file = ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The exact "name.fmt" is tried first. After that, a file whose name upper-cased equals
        // the request matches, and the extension's case is ignored too. Upper-casing turns i into
        // I, never İ, so "öğrenci" matches nothing. A folder, a .rtf file and "../form1" give no
        // match.
        const auto found = findLayoutFile(dir.path(), c.name);
        if (c.file.empty()) {
            EXPECT_FALSE(found.has_value());
        } else {
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(*found, dir.path() / c.file);
        }
    }
    // With true, the list holds the upper-cased .fmt stems, both spelled in UTF-8, followed by
    // NOTES from notes.rtf. The box.fmt folder is left out.
    EXPECT_EQ(layoutNames(dir.path(), true),
              (std::vector<std::string>{"FORM1", "TEST", "TESU", "ÖĞRENCİ", "ÖĞRENCİ2", "NOTES"}));
}

class LayoutPreview : public ::testing::Test {
protected:
    TempFolder dir;
    Layout layout;
    ScriptedOperator op;
    // Every point the preview draws must be in this colour.
    static constexpr Rgb kPurple{128, 0, 128};
};

TEST_F(LayoutPreview, DrawsFrontFieldsPointByPoint)
{
    dir.write("A.fmt", crlf({"40=48=12==", "02=03=04=05==Y=AB=A=", "/01=09=01=09==Y=AB=A=", "10=10=01=01==Y=AB=A="}));
    // Shows that the preview first clears what was already on the picture.
    op.plot(1, 1, {}); // something on the picture before
    FmtOnizle(dir.path(), "A", layout, op);
    EXPECT_EQ(layout.KoyulukEsigi, "C");
    EXPECT_EQ(layout.OkumaYonu, "");
    EXPECT_EQ(layout.OnizlemeSayisi, 2);
    EXPECT_EQ(layout.OnizlemeAlani[2].v1, 10);
    std::vector<std::pair<int, int>> pts;
    for (const auto& p : op.points()) {
        EXPECT_EQ(p.colour, kPurple);
        pts.emplace_back(p.x, p.y);
    }
    const std::vector<std::pair<int, int>> expected = {{120, 60}, {150, 60}, {120, 90}, {150, 90}, {30, 300}};
    EXPECT_EQ(pts, expected);
}

TEST_F(LayoutPreview, ReversedSheetIsMirrored)
{
    dir.write("T.fmt", crlf({"40=48=12=T=", "02=02=04=04==Y=AB=A="}));
    FmtOnizle(dir.path(), "T", layout, op);
    ASSERT_EQ(op.points().size(), 1u);
    // With direction "T", the point that would sit at (120, 60) is placed at width - 120 - 150 and
    // height - 60 - 150.
    EXPECT_EQ(op.points()[0].x, op.m_width - 120 - 150);
    EXPECT_EQ(op.points()[0].y, op.m_height - 60 - 150);
}

TEST_F(LayoutPreview, ShorterLayoutShowsOnlyItsFields)
{
    dir.write("LONG.fmt", crlf({"40=48=12==", "01=01=01=01==Y=A=A=", "02=02=02=02==Y=A=A=", "03=03=03=03==Y=A=A="}));
    dir.write("SHORT.fmt", crlf({"40=48=12==", "05=05=05=05==Y=A=A="}));
    FmtOnizle(dir.path(), "LONG", layout, op);
    EXPECT_EQ(op.points().size(), 3u);
    // The second preview clears the first one's three points and counts only its own single field,
    // which lands at 5 × 30 = 150.
    FmtOnizle(dir.path(), "SHORT", layout, op);
    ASSERT_EQ(op.points().size(), 1u);
    EXPECT_EQ(op.points()[0].x, 150);
    EXPECT_EQ(layout.OnizlemeSayisi, 1);
}

TEST_F(LayoutPreview, MissingOrUnsafeNamesOnlyClear)
{
    dir.write("A.fmt", crlf({"40=48=12=T=", "02=02=04=04==Y=AB=A="}));
    fs::create_directory(dir.path() / "sub");
    dir.write("sub/B.fmt", crlf({"40=48=12=T=", "02=02=04=04==Y=AB=A="}));
    // A missing name, a path into a subfolder, "..", an empty name and one ending in mark bytes
    // each only clear the picture. The layout is left as it was.
    for (const std::string name : {"NONE", "sub/B", "../A", "", "A\xEF\xBB\xBF"}) {
        SCOPED_TRACE(name);
        op.plot(1, 1, {});
        layout.OkumaYonu = "x";
        FmtOnizle(dir.path(), name, layout, op);
        EXPECT_TRUE(op.points().empty());
        EXPECT_EQ(layout.OkumaYonu, "x");
    }
}

TEST_F(LayoutPreview, HugeRectangleDrawsOnlyWhatThePictureHolds)
{
    dir.write("BIG.fmt", crlf({"40=48=12==", "-32768=32767=-32768=32767==Y=AB=A="}));
    op.m_width = 300;
    op.m_height = 150;
    FmtOnizle(dir.path(), "BIG", layout, op);
    // On a 300 × 150 picture with a 30-pixel grid, only columns 0..10 and rows 0..5 are drawn,
    // giving 11 × 6 points whatever the rectangle's size.
    EXPECT_EQ(op.points().size(), 11u * 6u); // columns 0..10, rows 0..5
    for (const auto& p : op.points()) {
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, 300);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.y, 150);
    }
}

TEST_F(LayoutPreview, PlotFieldUsesTheGivenColour)
{
    layout.OnizlemeAlani.set(7, {1, 1, 2, 3});
    plotField(layout, 7, {255, 0, 0}, op);
    plotField(layout, 0, {255, 0, 0}, op);
    plotField(layout, 501, {255, 0, 0}, op);
    ASSERT_EQ(op.points().size(), 2u);
    EXPECT_EQ(op.points()[0].x, 60);
    EXPECT_EQ(op.points()[1].x, 90);
    EXPECT_EQ(op.points()[1].y, 30);
    EXPECT_EQ(op.points()[1].colour, (Rgb{255, 0, 0}));
}

// Whatever stands where a layout file belongs is refused with a message, never waited
// on: a folder, a named pipe, a file far larger than any layout. The preview of one
// draws nothing.
TEST(LayoutFileKinds, FoldersPipesAndHugeFilesAreRefused)
{
    // A folder, a named pipe (or the COM1 device on Windows) and a file one byte over 16 MiB must
    // each be refused with its message, and their preview must draw nothing.
    TempFolder dir;
    fs::create_directory(dir / "FOLDER.fmt");
#ifdef _WIN32
    const char* const special = "COM1"; // a device name, in every folder
#else
    const char* const special = "PIPE";
    ASSERT_EQ(::mkfifo((dir / "PIPE.fmt").c_str(), 0644), 0);
#endif
    std::string huge = "10=48=5==*==\r\n";
    // (16 << 20) + 1 bytes puts the file exactly one byte over the 16 MiB limit.
    huge.resize((size_t{16} << 20) + 1, 'x');
    std::ofstream(dir / "HUGE.fmt", std::ios::binary) << huge;
    const std::string notAFile =
        utf8ToCp1254("Form dosyası bir dosya değil (bir klasör ya da özel bir dosya), okunamaz.");
    const std::string tooLarge =
        utf8ToCp1254("Form dosyası çok büyük, okunamaz. Form dosyaları 16 MB'den küçük olmalıdır.");
    const std::pair<const char*, std::string> cases[] = {{"FOLDER", notAFile}, {special, notAFile}, {"HUGE", tooLarge}};
    for (const auto& [name, message] : cases) {
        SCOPED_TRACE(name);
        Layout layout;
        ScriptedOperator op;
        // Reading a pipe would block, so the refusal has to come from looking at the file's kind
        // before any read.
        EXPECT_EQ(FmtYukle(dir / (std::string(name) + ".fmt"), layout, op, {}), LoadResult::Refused);
        ASSERT_EQ(op.messages().size(), 1u);
        EXPECT_EQ(op.messages()[0], message);
        FmtOnizle(dir.path(), name, layout, op);
        EXPECT_TRUE(op.points().empty());
    }
}

} // namespace
} // namespace tarvel
