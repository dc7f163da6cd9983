/*
 * These tests cover the 32-line settings file and the settings panel's rules. loadSettingsText
 * turns file text into a Settings and gives each line the file lacks the value of a start without
 * a file. settingsText writes the settings back as CR LF lines and, like pressing OK, first brings
 * mirror members such as DosyaUzantisi, PortNo, DurSayisi and OkuyucuMarka into line with their
 * controls. readSettingsFile and saveSettings add the file-level checks and a problem message. The
 * select and set calls act as panel controls that change the panel flags at once, while some
 * values in effect wait for the next settingsText. Most cases start from fileWith, which is the
 * default file with a few lines replaced.
 */
#include "common/cp1254.h"
#include "common/file_names.h"
#include "settings/settings_file.h"
#include "settings/settings_rules.h"
#include "support/files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tarvel {
namespace {

namespace fs = std::filesystem;

using test::TempFolder;

using test::readFile;

// The 32 lines of a file, from a default file with some lines replaced (1-based).
// A line given as nullopt ends the file before it.
std::string fileWith(std::vector<std::pair<int, std::string>> changes, int lines = 32)
{
    Settings d;
    std::string text = settingsText(d);
    std::vector<std::string> all;
    // Splits the default text at each CR LF. Because that text ends its last line with CR LF, pos
    // lands exactly on its size afterwards.
    for (size_t pos = 0; pos < text.size();) {
        const size_t end = text.find("\r\n", pos);
        all.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    // Changes are numbered from 1, like the lines of the file.
    for (const auto& [line, value] : changes) all[static_cast<size_t>(line - 1)] = value;
    std::string out;
    // A count below 32 cuts the file short, which is how tests make files that lack their later
    // lines.
    for (int i = 0; i < lines; ++i) out += all[static_cast<size_t>(i)] + "\r\n";
    return out;
}

// What the program holds without a settings file.
void expectMissingFileValues(const Settings& s, int fromLine)
{
    if (fromLine <= 1) {
        EXPECT_EQ(s.Baglanti, 0);
        EXPECT_EQ(s.OkumaSurati, 0);
        EXPECT_EQ(s.CiftCikisTepsisi, 0);
        EXPECT_EQ(s.CiftYuzluMakine, 0);
        EXPECT_EQ(s.CiftYuzluKagit, 0);
        EXPECT_FALSE(s.CiftYuzlu);
        EXPECT_EQ(s.Text1, "dat");
        EXPECT_EQ(s.DosyaUzantisi, "dat");
        EXPECT_EQ(s.Text2, "00");
        EXPECT_EQ(s.BeklemeSuresi, "00");
        EXPECT_EQ(s.Check1, 0);
        EXPECT_EQ(s.KoyulukKullan, 0);
        EXPECT_EQ(s.Text3, "");
        EXPECT_EQ(s.Check2, 0);
        EXPECT_EQ(s.HatadaDur, 0);
        EXPECT_EQ(s.BeklemeSayisi, 1000);
        EXPECT_EQ(s.Barkod, 0);
        EXPECT_EQ(s.Check4, 0);
    }
    EXPECT_EQ(s.Text5, "");
    EXPECT_EQ(s.YaziciPozisyon, 0);
    // The sum checks that all five boxes are 0 at once.
    EXPECT_EQ(s.SiraNo + s.Okundu + s.TarihSaat + s.Okunmadi + s.DosyaAdiBas, 0);
    EXPECT_EQ(s.MarkaSecimi, 0);
    EXPECT_EQ(s.OkuyucuMarka, "Sekonic");
    EXPECT_EQ(s.SR410, 0);
    EXPECT_EQ(s.YildizAyari, "02");
    EXPECT_EQ(s.GeciciDiger, 0);
    EXPECT_EQ(s.Option3, 1);
    EXPECT_EQ(s.OkumaHizi, 1);
    EXPECT_EQ(s.pauseIntervalMs, 750);
    EXPECT_EQ(s.OkumaCizgisi, "28");
    EXPECT_EQ(s.AyirmaKullan, 0);
    EXPECT_EQ(s.Ayirici, "");
    EXPECT_EQ(s.Text11, "1");
    EXPECT_EQ(s.PortNo, 1);
    EXPECT_EQ(s.Option4, 0);
    EXPECT_EQ(s.Lisan, 0);
    EXPECT_EQ(s.Metin, "");
    EXPECT_EQ(s.Text13, "0");
    EXPECT_EQ(s.DurSayisi, 0);
    EXPECT_EQ(s.Combo1, "");
    EXPECT_TRUE(s.panel.sekonicGroups);
    EXPECT_FALSE(s.panel.nanhaoGroups);
}

TEST(SettingsLoad, WithoutFileEveryLineTakesItsMissingValue)
{
    TempFolder dir;
    const Settings s = loadSettings(dir.path() / "sekonic.ini");
    expectMissingFileValues(s, 1);
    // No file, the model's defaults and an empty text must all give the same Settings.
    EXPECT_EQ(s, Settings{}); // the model's defaults are those of a start without a file
    EXPECT_EQ(loadSettingsText(""), s);
}

TEST(SettingsLoad, ThirteenLinesLeaveTheRestMissing)
{
    const Settings s =
        loadSettingsText(fileWith({{1, " 2 "}, {6, "txt"}, {8, " 1 "}, {9, "5"}, {12, " 1 "}, {13, " 1 "}}, 13));
    EXPECT_EQ(s.Baglanti, 2);
    EXPECT_EQ(s.DosyaUzantisi, "txt");
    EXPECT_EQ(s.Check1, 1);
    EXPECT_EQ(s.KoyulukSiniri, 5);
    EXPECT_EQ(s.Barkod, 1);
    EXPECT_EQ(s.Check4, 1);
    EXPECT_EQ(s.YaziciKullan, 1);
    expectMissingFileValues(s, 14);
}

TEST(SettingsLoad, SerialWaitCount)
{
    const std::pair<std::string, int> cases[] = {
        {"-5", 1000},   {"7201", 1000},  {"A", 1000},
        {"", 1000},     {" 0 ", 0},      {" 7200 ", 7200},
        {" 250 ", 250}, {"12abc", 1000}, {"99999999999999", 1000},
    };
    for (const auto& [line, count] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(loadSettingsText(fileWith({{11, line}})).BeklemeSayisi, count);
    }
}

TEST(SettingsLoad, WaitTimeIsTwoDigitsAtLeast)
{
    const std::pair<std::string, std::string> cases[] = {
        {"7", "07"}, {" 7 ", "07"}, {"123", "123"}, {"", "00"}, {"ab", "00"}, {"-3", "-3"}, {"05", "05"},
    };
    for (const auto& [line, text] : cases) {
        SCOPED_TRACE(line);
        const Settings s = loadSettingsText(fileWith({{7, line}}));
        EXPECT_EQ(s.Text2, text);
        EXPECT_EQ(s.BeklemeSuresi, text);
    }
}

TEST(SettingsLoad, ExtensionInEffectIsThreeCharactersUntilOk)
{
    // Until OK, the extension in effect is the first three characters of the trimmed line ("text"
    // becomes "tex"). settingsText then copies Text1 whole.
    Settings s = loadSettingsText(fileWith({{6, "text"}}));
    EXPECT_EQ(s.Text1, "text");
    EXPECT_EQ(s.DosyaUzantisi, "tex");
    EXPECT_EQ(loadSettingsText(fileWith({{6, "  csv  "}})).DosyaUzantisi, "csv");
    settingsText(s);
    EXPECT_EQ(s.DosyaUzantisi, "text");
}

TEST(SettingsLoad, OptionLinesSelectTheirMembers)
{
    struct Case {
        std::vector<std::pair<int, std::string>> lines;
        int Baglanti, OkumaSurati, CiftCikis, Makine, Kagit, Marka;
        bool ciftYuzlu, kagitShown, nanhaoShown;
    };
    const Case cases[] = {
        {.lines = {{1, " 1 "}, {2, " 1 "}, {3, " 1 "}},
         .Baglanti = 1,
         .OkumaSurati = 1,
         .CiftCikis = 1,
         .Makine = 0,
         .Kagit = 0,
         .Marka = 0,
         .ciftYuzlu = false,
         .kagitShown = false,
         .nanhaoShown = false},
        {.lines = {{4, " 1 "}, {5, " 1 "}},
         .Baglanti = 0,
         .OkumaSurati = 0,
         .CiftCikis = 0,
         .Makine = 1,
         .Kagit = 1,
         .Marka = 0,
         .ciftYuzlu = true,
         .kagitShown = true,
         .nanhaoShown = false},
        {.lines = {{4, " 1 "}, {5, " 0 "}},
         .Baglanti = 0,
         .OkumaSurati = 0,
         .CiftCikis = 0,
         .Makine = 1,
         .Kagit = 0,
         .Marka = 0,
         .ciftYuzlu = false,
         .kagitShown = true,
         .nanhaoShown = false},
        {.lines = {{4, " 0 "}, {5, " 1 "}},
         .Baglanti = 0,
         .OkumaSurati = 0,
         .CiftCikis = 0,
         .Makine = 0,
         .Kagit = 1,
         .Marka = 0,
         .ciftYuzlu = false,
         .kagitShown = false,
         .nanhaoShown = false},
        // Nanhao shows its groups and selects "USB", whatever line 1 said.
        {.lines = {{1, " 0 "}, {4, " 1 "}, {18, " 1 "}},
         .Baglanti = 2,
         .OkumaSurati = 0,
         .CiftCikis = 0,
         .Makine = 1,
         .Kagit = 0,
         .Marka = 1,
         .ciftYuzlu = false,
         .kagitShown = false,
         .nanhaoShown = true},
        // Values outside a group's range keep the member selected before the file.
        {.lines = {{1, " 7 "}, {2, " 4 "}, {3, "-1"}, {18, " 2 "}},
         .Baglanti = 3,
         .OkumaSurati = 0,
         .CiftCikis = 0,
         .Makine = 0,
         .Kagit = 0,
         .Marka = 0,
         .ciftYuzlu = false,
         .kagitShown = false,
         .nanhaoShown = false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lines));
        const Settings s = loadSettingsText(fileWith(c.lines));
        EXPECT_EQ(s.Baglanti, c.Baglanti);
        EXPECT_EQ(s.OkumaSurati, c.OkumaSurati);
        EXPECT_EQ(s.CiftCikisTepsisi, c.CiftCikis);
        EXPECT_EQ(s.CiftYuzluMakine, c.Makine);
        EXPECT_EQ(s.CiftYuzluKagit, c.Kagit);
        EXPECT_EQ(s.MarkaSecimi, c.Marka);
        EXPECT_EQ(s.OkuyucuMarka, c.Marka ? "Nanhao" : "Sekonic");
        EXPECT_EQ(s.CiftYuzlu, c.ciftYuzlu);
        EXPECT_EQ(s.panel.ciftYuzluKagit, c.kagitShown);
        EXPECT_EQ(s.panel.nanhaoGroups, c.nanhaoShown);
        EXPECT_EQ(s.panel.sekonicGroups, !c.nanhaoShown);
    }
}

TEST(SettingsLoad, BoxesAndTheirMirrors)
{
    const Settings s = loadSettingsText(fileWith(
        {{8, " 2 "}, {10, " 3 "}, {12, " 5 "}, {13, "-1"}, {15, " 1 "}, {16, " 2 "}, {19, " 1 "}, {21, " 4 "}}));
    EXPECT_EQ(s.Check1, 1);
    EXPECT_EQ(s.KoyulukKullan, 2);
    EXPECT_TRUE(s.panel.text3Enabled);
    EXPECT_EQ(s.Check2, 1);
    EXPECT_EQ(s.HatadaDur, 3);
    EXPECT_EQ(s.Barkod, 1);
    EXPECT_EQ(s.Check4, 0);
    EXPECT_EQ(s.YaziciKullan, -1);
    EXPECT_EQ(s.SiraNo, 1);
    EXPECT_EQ(s.Okundu, 0); // neither 0 nor 1: the box stays as it was
    EXPECT_EQ(s.SR410, 1);
    EXPECT_EQ(s.GeciciDiger, 1);
    // OK brings the mirrors back to the boxes.
    Settings t = s;
    settingsText(t);
    EXPECT_EQ(t.KoyulukKullan, 1);
    EXPECT_EQ(t.HatadaDur, 1);
    EXPECT_EQ(t.YaziciKullan, 0);
}

TEST(SettingsLoad, PauseIntervalFromReadingSpeed)
{
    const std::pair<std::string, int> cases[] = {{" 0 ", 1}, {" 1 ", 750}, {" 5 ", 1000}, {"", 1}};
    for (const auto& [line, ms] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(loadSettingsText(fileWith({{22, line}})).pauseIntervalMs, ms);
    }
    EXPECT_EQ(loadSettingsText(fileWith({}, 21)).pauseIntervalMs, 750);
    // A speed chosen in the panel does not change the interval before the next start.
    Settings s;
    selectOption3(s, 0);
    settingsText(s);
    EXPECT_EQ(s.OkumaHizi, 0);
    EXPECT_EQ(s.pauseIntervalMs, 750);
}

TEST(SettingsLoad, PortAndStopCountNeedWholeNumbers)
{
    struct Case {
        std::string text;
        int value; // at start-up, 0 when the text is no whole number
    };
    const Case cases[] = {{.text = "3", .value = 3},   {.text = " 12 ", .value = 12}, {.text = "abc", .value = 0},
                          {.text = "2.5", .value = 0}, {.text = "", .value = 0},      {.text = "99999", .value = 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Settings s = loadSettingsText(fileWith({{26, c.text}, {31, c.text}}));
        EXPECT_EQ(s.Text11, c.text);
        EXPECT_EQ(s.PortNo, c.value);
        EXPECT_EQ(s.Text13, c.text);
        EXPECT_EQ(s.DurSayisi, c.value);
        // At OK a text that is no whole number keeps the mirror; the text is written.
        s.PortNo = 9;
        s.DurSayisi = 9;
        const std::string file = settingsText(s);
        // Whatever the text, it is written back as a line of its own.
        EXPECT_NE(file.find("\r\n" + c.text + "\r\n"), std::string::npos);
        EXPECT_EQ(s.PortNo, c.value ? c.value : 9);
        EXPECT_EQ(s.DurSayisi, c.value ? c.value : 9);
    }
}

TEST(SettingsLoad, LanguageLineOutsideItsRangeCountsAsTurkish)
{
    struct Case {
        std::string line;
        int option4, lisan;
    } cases[] = {{.line = " 1 ", .option4 = 1, .lisan = 1},
                 {.line = " 0 ", .option4 = 0, .lisan = 0},
                 {.line = " 2 ", .option4 = -1, .lisan = 0},
                 {.line = "-1", .option4 = -1, .lisan = 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Settings s = loadSettingsText(fileWith({{27, c.line}}));
        EXPECT_EQ(s.Option4, c.option4);
        EXPECT_EQ(s.Lisan, c.lisan);
        settingsText(s);
        EXPECT_EQ(s.Lisan, c.lisan) << "OK keeps the language shown";
    }
}

TEST(SettingsLoad, StarSettingSelectsOnlyKnownEntries)
{
    EXPECT_EQ(loadSettingsText(fileWith({{20, "05"}})).YildizAyari, "05");
    EXPECT_EQ(loadSettingsText(fileWith({{20, "07"}})).YildizAyari, "");
    EXPECT_EQ(loadSettingsText(fileWith({{20, " 05"}})).YildizAyari, "");
}

TEST(SettingsLoad, ReadsLinesEndedOtherwise)
{
    // The same file with bare LF line ends must load the same values.
    std::string unix = fileWith({{1, " 2 "}, {32, "SINAV"}});
    std::string lf;
    for (char c : unix)
        if (c != '\r') lf += c;
    const Settings s = loadSettingsText(lf);
    EXPECT_EQ(s.Baglanti, 2);
    EXPECT_EQ(s.Combo1, "SINAV");
    // A last line without CR LF counts.
    unix.resize(unix.size() - 2);
    EXPECT_EQ(loadSettingsText(unix).Combo1, "SINAV");
}

TEST(SettingsSave, DefaultFileBytes)
{
    Settings s;
    // Numbers are written as " n " and texts bare, with CR LF after each of the 32 lines. The
    // blank lines are empty text lines.
    const std::string expected =
        " 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\ndat\r\n00\r\n 0 \r\n\r\n 0 \r\n 1000 \r\n 0 \r\n 0 \r\n"
        "\r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n02\r\n 0 \r\n 1 \r\n28\r\n 0 \r\n\r\n1\r\n 0 \r\n"
        " 0 \r\n 0 \r\n\r\n0\r\n\r\n";
    EXPECT_EQ(settingsText(s), expected);
}

TEST(SettingsSave, FormsOfTheWrittenLines)
{
    Settings s;
    selectOption1(s, 3);
    s.Text2 = "5";
    s.OkumaCizgisi = "5";
    s.Text1 = "csv\r\nx"; // a text never breaks the line structure
    std::string file = settingsText(s);
    EXPECT_EQ(file.substr(0, 5), " 3 \r\n");
    // CR and LF inside a text are dropped ("csv\r\nx" becomes "csvx"), and Text2 "5" is written
    // and taken into BeklemeSuresi as "05".
    EXPECT_NE(file.find("\r\ncsvx\r\n05\r\n"), std::string::npos);
    // OkumaCizgisi is written two wide: "5" is padded on the right to "5 ", and "123" is cut to
    // "12".
    EXPECT_NE(file.find("\r\n5 \r\n"), std::string::npos);
    EXPECT_EQ(s.BeklemeSuresi, "05");
    s.OkumaCizgisi = "123";
    file = settingsText(s);
    EXPECT_NE(file.find("\r\n12\r\n"), std::string::npos);
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 32);

    // Choosing English in the panel takes effect in Lisan at OK.
    selectOption4(s, 1);
    settingsText(s);
    EXPECT_EQ(s.Lisan, 1);
}

TEST(SettingsSave, PaperSideFollowsTheMachine)
{
    // The index comments give the numbering the group uses: 4 and 5 are the machine's Evet and
    // Hayır, and 6 is the paper's Evet.
    Settings s;
    selectOption2(s, 4); // machine "Evet"
    EXPECT_TRUE(s.panel.ciftYuzluKagit);
    selectOption2(s, 6); // paper "Evet"
    selectOption2(s, 5); // machine "Hayır"
    EXPECT_FALSE(s.panel.ciftYuzluKagit);
    const std::string file = settingsText(s);
    EXPECT_EQ(file.substr(15, 10), " 0 \r\n 0 \r\n");
    EXPECT_EQ(s.CiftYuzluKagit, 0);
    EXPECT_FALSE(s.CiftYuzlu);
    EXPECT_EQ(loadSettingsText(file).CiftYuzluKagit, 0);

    selectOption2(s, 4);
    selectOption2(s, 6);
    settingsText(s);
    EXPECT_TRUE(s.CiftYuzlu);
}

TEST(SettingsSave, FileWrittenLoadsBackToItself)
{
    TempFolder dir;
    const fs::path ini = dir.path() / "sekonic.ini";
    // Three variants are checked: the defaults, one with most controls changed, and one with
    // Nanhao, "txt" and a separator.
    std::vector<Settings> variants(3);
    {
        Settings& s = variants[1];
        selectOption1(s, 1);
        selectOption2(s, 1);
        selectOption2(s, 2);
        selectOption2(s, 4);
        selectOption2(s, 6);
        setText1(s, "CsV");
        s.Text2 = "123";
        setCheck1(s, 1);
        s.Text3 = "7";
        s.Check2 = 1;
        s.Check4 = 1;
        s.Text5 = "12.5";
        s.SiraNo = s.Okundu = s.TarihSaat = s.Okunmadi = s.DosyaAdiBas = 1;
        s.SR410 = 1;
        selectCombo3(s, "06");
        s.GeciciDiger = 1;
        selectOption3(s, 0);
        s.OkumaCizgisi = "3";
        s.Text11 = "x4";
        selectOption4(s, 1);
        s.Metin = "MİTŞN"_cp;
        s.Text13 = "25";
        s.Combo1 = "SİNAV 1"_cp;
    }
    {
        Settings& s = variants[2];
        selectOption2(s, 8); // Nanhao
        setText1(s, "txt");
        setCheck9(s, 1);
        s.Ayirici = "|";
        s.Text2 = "";
    }
    for (size_t i = 0; i < variants.size(); ++i) {
        SCOPED_TRACE(i);
        Settings s = variants[i];
        ASSERT_TRUE(saveSettings(ini, s));
        const std::string first = readFile(ini);
        Settings loaded = loadSettings(ini);
        // The values saved come back; the mirrors agree with the controls.
        EXPECT_EQ(loaded.Baglanti, s.Baglanti);
        EXPECT_EQ(loaded.DosyaUzantisi, s.DosyaUzantisi);
        EXPECT_EQ(loaded.BeklemeSuresi, s.BeklemeSuresi);
        EXPECT_EQ(loaded.YildizAyari, s.YildizAyari);
        EXPECT_EQ(loaded.GeciciDiger, s.GeciciDiger);
        EXPECT_EQ(loaded.Metin, s.Metin);
        EXPECT_EQ(loaded.Ayirici, s.Ayirici);
        EXPECT_EQ(loaded.Lisan, s.Lisan);
        EXPECT_EQ(loaded.OkuyucuMarka, s.OkuyucuMarka);
        EXPECT_EQ(loaded.CiftYuzlu, s.CiftYuzlu);
        EXPECT_EQ(loaded.Combo1, s.Combo1);
        // Saving what was loaded must give the same bytes, and applying OK to a fresh load must
        // change nothing.
        ASSERT_TRUE(saveSettings(ini, loaded));
        EXPECT_EQ(readFile(ini), first);
        Settings again = loadSettings(ini);
        settingsText(again);
        EXPECT_EQ(again, loaded);
    }
    // No sekonic.ini.tmp may be left in the folder after the saves.
    EXPECT_FALSE(fs::exists(dir.path() / "sekonic.ini.tmp"));
}

TEST(SettingsSave, FailedWriteSetsTheMirrorsAllTheSame)
{
    TempFolder dir;
    Settings s;
    s.Text13 = "4";
    s.Check2 = 1;
    // The save fails because the folder does not exist, but the mirrors have already been taken
    // from the controls: DurSayisi 4 from Text13, and HatadaDur 1 from Check2.
    EXPECT_FALSE(saveSettings(dir.path() / "no-such-folder" / "sekonic.ini", s));
    EXPECT_EQ(s.DurSayisi, 4);
    EXPECT_EQ(s.HatadaDur, 1);
}

TEST(PanelRules, ExtensionSeparatorAndDensity)
{
    Settings s;
    // A csv extension in any letter case turns the separator on with ";" and disables both the
    // separator box and its text. Going back to "txt" enables them again and keeps the separator.
    setText1(s, "cSv");
    EXPECT_EQ(s.AyirmaKullan, 1);
    EXPECT_FALSE(s.panel.check9Enabled);
    EXPECT_EQ(s.Ayirici, ";");
    EXPECT_FALSE(s.panel.text10Enabled);
    setText1(s, "txt");
    EXPECT_TRUE(s.panel.check9Enabled);
    EXPECT_TRUE(s.panel.text10Enabled);
    EXPECT_EQ(s.Ayirici, ";");
    EXPECT_EQ(s.AyirmaKullan, 1);

    Settings d; // "dat", separator not used
    EXPECT_FALSE(d.panel.text10Enabled);
    // Opening the panel enables the separator text even for a default "dat" file, while text3
    // waits for Check1.
    openPanel(d);
    EXPECT_TRUE(d.panel.text10Enabled);
    EXPECT_FALSE(d.panel.text3Enabled);
    setCheck1(d, 1);
    EXPECT_TRUE(d.panel.text3Enabled);

    // At load the CSV rule runs at line 6, the separator box follows line 24 after it.
    const Settings l = loadSettingsText(fileWith({{6, "CSV"}, {24, " 0 "}, {25, ","}}));
    EXPECT_EQ(l.AyirmaKullan, 0);
    EXPECT_FALSE(l.panel.check9Enabled);
    EXPECT_FALSE(l.panel.text10Enabled);
    EXPECT_EQ(l.Ayirici, ",");
}

TEST(PanelRules, MakerGroups)
{
    Settings s = loadSettingsText(fileWith({{18, " 1 "}}));
    EXPECT_TRUE(s.panel.nanhaoGroups);
    EXPECT_FALSE(s.panel.sekonicGroups);
    EXPECT_FALSE(s.panel.hataDurumunda);
    EXPECT_TRUE(s.isUsb());
    selectOption2(s, 9); // Sekonic
    EXPECT_FALSE(s.panel.nanhaoGroups);
    EXPECT_TRUE(s.panel.sekonicGroups);
    EXPECT_TRUE(s.panel.hataDurumunda);
    EXPECT_EQ(s.OkuyucuMarka, "Nanhao"); // until OK
    settingsText(s);
    EXPECT_EQ(s.OkuyucuMarka, "Sekonic");

    s.panel.nanhaoGroups = true;
    // With Sekonic in effect, activating the main window clears a nanhaoGroups flag that was set
    // by hand.
    mainWindowActivated(s);
    EXPECT_FALSE(s.panel.nanhaoGroups);
}

// A folder or a named pipe where sekonic.ini belongs: the defaults, as without a file,
// a message saying so, and the thing is never written over.
TEST(SettingsFileKinds, FoldersAndPipesAreNeitherReadNorWritten)
{
#ifdef _WIN32
    const bool kinds[] = {false}; // no named pipes in folders on Windows
#else
    const bool kinds[] = {false, true};
#endif
    for (bool pipe : kinds) {
        SCOPED_TRACE(pipe ? "pipe" : "folder");
        TempFolder dir;
        const fs::path ini = dir.path() / "sekonic.ini";
#ifndef _WIN32
        // mkfifo is the POSIX call that makes a named pipe. Any other kind gets a folder of the
        // same name.
        if (pipe) ASSERT_EQ(::mkfifo(ini.c_str(), 0644), 0);
        else
#endif
            fs::create_directory(ini);
        // A path that is not a regular file gives the same Settings as no file at all, plus a
        // message. Saving then fails and leaves the thing as it was.
        const SettingsRead r = readSettingsFile(ini);
        EXPECT_EQ(r.settings, loadSettingsText(std::nullopt));
        EXPECT_EQ(r.problem,
                  "Ayar dosyası sekonic.ini bir dosya değil (bir klasör ya da özel bir dosya).\r"
                  "Varsayılan ayarlar kullanılacak; ayarlar bu dosyaya kaydedilmeyecek."_cp);
        Settings s = r.settings;
        EXPECT_FALSE(saveSettings(ini, s));
        EXPECT_EQ(fs::is_fifo(ini), pipe);
        EXPECT_EQ(fs::is_directory(ini), !pipe);
    }
    TempFolder dir;
    // A path with nothing at it gives defaults with no message.
    EXPECT_EQ(readSettingsFile(dir.path() / "sekonic.ini").problem, "") << "a missing file is silent";
}

TEST(SettingsFileKinds, AFileFarLargerThanAnySettingsFileIsNotRead)
{
    TempFolder dir;
    const fs::path ini = dir.path() / "sekonic.ini";
    // The bulk in line 6, a text line, so that the file at the limit is a good one.
    std::string big = " 2 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n";
    big.resize(kSettingsFileLimit + 1, 'x');
    test::writeFile(ini, big);
    const SettingsRead r = readSettingsFile(ini);
    EXPECT_EQ(r.settings, loadSettingsText(std::nullopt));
    // rfind with position 0 only matches at the start, so this checks that the message begins with
    // the sentence.
    EXPECT_EQ(r.problem.rfind("Ayar dosyası sekonic.ini çok büyük, okunmadı."_cp, 0), 0u) << r.problem;
    big.resize(kSettingsFileLimit);
    test::writeFile(ini, big);
    const SettingsRead atLimit = readSettingsFile(ini);
    EXPECT_EQ(atLimit.problem, "");
    EXPECT_EQ(atLimit.settings.Baglanti, 2);
}

} // namespace
} // namespace tarvel

namespace tarvel {
namespace {

using namespace std::string_literals;

// What an editor writes when it saves the file as UTF-8: a byte-order mark first.
TEST(SettingsLoad, AFileSavedAsUtf8WithAByteOrderMarkReadsAsItsText)
{
    std::string utf8 =
        "\xEF\xBB\xBF"
        " 2 \r\n";
    for (int line = 2; line <= 29; ++line) utf8 += line == 6 ? "dat\r\n" : "\r\n";
    utf8 += "MİTŞN\r\n0\r\nSİNAV ığü\r\n";
    TempFolder dir;
    const fs::path ini = dir.path() / "sekonic.ini";
    test::writeFile(ini, utf8);
    SettingsRead read = readSettingsFile(ini);
    EXPECT_EQ(read.problem, "");
    Settings& s = read.settings;
    EXPECT_EQ(s.Baglanti, 2) << "the mark is no part of the first line: USB stays USB";
    // After the mark the UTF-8 text is taken in, and it compares equal to the Windows-1254 form
    // given by _cp.
    EXPECT_EQ(s.Metin, "MİTŞN"_cp);
    EXPECT_EQ(s.Combo1, "SİNAV ığü"_cp);
    // Written back at exit as every settings file is: Windows-1254, no mark.
    ASSERT_TRUE(saveSettings(ini, s));
    const std::string written = readFile(ini);
    EXPECT_EQ(written.substr(0, 5), " 2 \r\n");
    EXPECT_NE(written.find("\r\n"s + "SİNAV ığü"_cp + "\r\n"), std::string::npos);
}

TEST(SettingsLoad, PortLineTakesTheSystemsNameOfThePort)
{
    const struct {
        std::string text;
        int port; // 0: no port (the mirror keeps its value)
    } cases[] = {{"COM3", 3}, {"com12", 12}, {" Com4 ", 4}, {"3", 3}, {"COM", 0}, {"COMX", 0}, {"COM 3", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Settings s = loadSettingsText(fileWith({{26, c.text}}));
        EXPECT_EQ(s.PortNo, c.port);
        EXPECT_EQ(s.Text11, c.text) << "the box shows what the file holds";
        s.PortNo = 9;
        settingsText(s);
        EXPECT_EQ(s.PortNo, c.port ? c.port : 9) << "and OK reads it the same way";
    }
}

TEST(SettingsRead, LinesAFileCannotHoldAreNamed)
{
    TempFolder dir;
    const fs::path ini = dir.path() / "sekonic.ini";
    const struct {
        std::vector<std::pair<int, std::string>> lines;
        std::vector<std::string> named; // empty: no message
    } cases[] = {
        {{}, {}},
        {{{1, " 2 "}, {26, "COM3"}, {31, "-1"}, {9, "x"}}, {}}, // texts and whole numbers in range
        {{{1, "USB"}}, {"satır 1: \"USB\" (0 - 3)"_cp}},
        {{{1, " 7 "}, {26, "COMX"}, {11, "9000"}},
         {"satır 1: \"7\" (0 - 3)"_cp, "satır 11: \"9000\" (0 - 7200)"_cp,
          "satır 26: \"COMX\" (1, 2, ... ya da COM1, COM2, ...)"_cp}},
        {{{27, " 1 "}, {22, "hızlı"_cp}}, {"line 22: \""s + "hızlı"_cp + "\" (0 - 1)"}}, // English chosen
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named.empty() ? "good" : c.named[0]);
        test::writeFile(ini, fileWith(c.lines));
        const SettingsRead read = readSettingsFile(ini);
        if (c.named.empty()) {
            EXPECT_EQ(read.problem, "");
            continue;
        }
        EXPECT_NE(read.problem.find(nameText(ini)), std::string::npos) << read.problem;
        // Each entry must stand between two "\r", that is, on a line of its own with more text
        // after it.
        for (const auto& n : c.named) EXPECT_NE(read.problem.find("\r" + n + "\r"), std::string::npos) << read.problem;
    }
}

} // namespace
} // namespace tarvel
