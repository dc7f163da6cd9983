#include "settings/settings_file.h"

#include "common/cp1254.h"
#include "common/file_names.h"
#include "common/numbers.h"
#include "common/text1254.h"
#include "common/textutil.h"
#include "platform/os_file.h"
#include "settings/settings_rules.h"

#include <array>
#include <cmath>

namespace tarvel {
namespace {

constexpr int kWaitCountMissing = 1000;
constexpr int kWaitCountMax = 7200;

// A number read from a line: the leading numeric part, rounded; 0 when there is none
// or it is beyond 32 bits.
int numberOf(std::string_view text) { return toInt32(leadingNumber(text)).value_or(0); }

// The whole text is a whole number within 16 bits; otherwise nothing, and the mirror
// keeps what it held.
std::optional<int> wholeInt16(std::string_view text)
{
    const auto n = wholeNumber(text);
    if (!n || std::floor(*n) != *n) return std::nullopt;
    if (auto v = toInt16(*n)) return *v;
    return std::nullopt;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The file's text as Windows-1254: a file that begins with a UTF-8 byte-order mark was
// saved as UTF-8 by an editor and is read as such.
std::string fileText(std::string_view content)
{
    if (!content.starts_with(kByteOrderMark)) return std::string(content);
    content.remove_prefix(kByteOrderMark.size());
    return isValidUtf8(content) ? utf8ToCp1254(content) : std::string(content);
}

// What each line must hold when it is not empty: a number within a range, a port, or
// any text.
struct LineRule {
    enum Kind { Text, Number, Port } kind = Text;
    int low = 0, high = 0;
};

constexpr LineRule numberIn(int low, int high) { return {LineRule::Number, low, high}; }

constexpr std::array<LineRule, 32> kLineRules = {
    numberIn(0, 3),
    numberIn(0, 1),
    numberIn(0, 1),
    numberIn(0, 1),
    numberIn(0, 1), // 1-5
    LineRule{},
    LineRule{},
    numberIn(0, 1),
    LineRule{},
    numberIn(0, 1), // 6-10
    numberIn(0, 7200),
    numberIn(0, 1),
    numberIn(0, 1),
    LineRule{},
    numberIn(0, 1), // 11-15
    numberIn(0, 1),
    numberIn(0, 1),
    numberIn(0, 1),
    numberIn(0, 1),
    LineRule{}, // 16-20
    numberIn(0, 1),
    numberIn(0, 1),
    LineRule{},
    numberIn(0, 1),
    LineRule{}, // 21-25
    {LineRule::Port},
    numberIn(0, 1),
    numberIn(0, 1),
    numberIn(0, 1),
    LineRule{}, // 26-30
    numberIn(-32768, 32767),
    LineRule{}, // 31-32
};
static_assert(kLineRules.size() == 32);

// The lines that a hand-edited file got wrong, each named with its number and what it
// holds; empty when every line reads as it should.
std::string wrongLines(std::string_view text, bool english)
{
    std::string out;
    LineReader lines(text);
    std::string_view line;
    for (size_t i = 0; i < kLineRules.size() && lines.next(line); ++i) {
        const LineRule& rule = kLineRules[i];
        const std::string t = trim(std::string(line));
        if (t.empty() || rule.kind == LineRule::Text) continue;
        bool good = false;
        if (rule.kind == LineRule::Port) {
            good = portNumberOf(t).has_value();
        } else if (const auto n = wholeNumber(t)) {
            good = std::floor(*n) == *n && *n >= rule.low && *n <= rule.high;
        }
        if (good) continue;
        // A line is shown as far as a person reads it in a message.
        const std::string shown = t.size() > 40 ? t.substr(0, 40) + "..." : t;
        out += std::string(english ? "\rline " : "\rsatır "_cp) + std::to_string(i + 1) + ": \"" + shown + "\" (";
        if (rule.kind == LineRule::Port)
            out += english ? "1, 2, ... or COM1, COM2, ...)" : "1, 2, ... ya da COM1, COM2, ...)";
        else out += std::to_string(rule.low) + " - " + std::to_string(rule.high) + ")";
    }
    return out;
}

// Line 7: the number as decimal digits, at least two characters ("5" gives "05").
std::string waitText(std::string_view text)
{
    std::string t = decimalText(numberOf(text));
    if (t.size() < 2) t.insert(t.begin(), '0');
    return t;
}

// The panel as it stands before the file is read: "USB 731", "38400", "Yok",
// "Hayır", "Hayır", "Sekonic", "Normal" selected, no language, port number and stop
// count 0. Only values the file cannot set (out-of-range options, boxes given other
// numbers, port and stop texts that are no whole number) keep these.
Settings designState()
{
    Settings s;
    s.Baglanti = 3;
    s.Option4 = -1;
    s.PortNo = 0;
    s.DurSayisi = 0;
    s.pauseIntervalMs = 1000;
    return s;
}

// A box given 0 or 1 takes it; any other number leaves the box as it was.
void setBox(int& box, int n)
{
    if (n == 0 || n == 1) box = n;
}

std::string oneLine(std::string_view text)
{
    std::string t;
    t.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n') t += c;
    return t;
}

} // namespace

std::optional<int> portNumberOf(std::string_view text)
{
    std::string t = trim(std::string(text));
    // "COM3" as the system names the port, in any mix of capitals.
    if (t.size() > 3 && upper(t.substr(0, 3)) == "COM") t.erase(0, 3);
    return wholeInt16(t);
}

Settings loadSettingsText(std::optional<std::string_view> content)
{
    Settings s = designState();
    const std::string text = fileText(content.value_or(std::string_view{}));
    LineReader lines(text);
    // A line past the end of the file takes its missing value; a missing 0 or empty
    // value is an empty text.
    auto next = [&](std::string_view missing) -> std::string {
        std::string_view line;
        return std::string(lines.next(line) ? line : missing);
    };

    // Lines 1 to 5: option groups; 4 runs the double-sided machine rule.
    if (int n = numberOf(next("")); n >= 0 && n <= 3) selectOption1(s, n);
    else selectOption1(s, 3);
    if (int n = numberOf(next("")); n == 0 || n == 1) selectOption2(s, n);
    if (int n = numberOf(next("")); n == 0 || n == 1) selectOption2(s, 3 - n);
    if (int n = numberOf(next("")); n == 0 || n == 1) selectOption2(s, 5 - n);
    if (int n = numberOf(next("")); n == 0 || n == 1) selectOption2(s, 7 - n);
    s.CiftYuzlu = s.CiftYuzluMakine == 1 && s.CiftYuzluKagit == 1;

    // Line 6: the whole line in the box; the extension in effect is its first three
    // characters until the next OK.
    {
        const std::string t = next("dat");
        setText1(s, t);
        s.DosyaUzantisi = trim(safeMid(trim(t), 0, 3));
    }
    s.Text2 = waitText(next("00")); // line 7
    s.BeklemeSuresi = s.Text2;
    {
        const int n = numberOf(next("")); // line 8
        setCheck1(s, n != 0 ? 1 : 0);
        s.KoyulukKullan = n;
    }
    s.Text3 = next(""); // line 9
    s.KoyulukSiniri = numberOf(s.Text3);
    {
        // Line 10. A missing line gives 0 to both the box and HatadaDur, so that what
        // the panel shows is what the run obeys: no stop on errors.
        const int n = numberOf(next(""));
        s.HatadaDur = n;
        s.Check2 = n >= 1 ? 1 : 0;
    }
    {
        const auto n = wholeNumber(next("1000")); // line 11
        const double r = n ? roundHalfEven(*n) : -1;
        s.BeklemeSayisi = r >= 0 && r <= kWaitCountMax ? static_cast<int>(r) : kWaitCountMissing;
    }
    s.Barkod = numberOf(next("")) > 0 ? 1 : 0; // line 12
    {
        const int n = numberOf(next("")); // line 13
        s.YaziciKullan = n;
        s.Check4 = n >= 1 ? 1 : 0;
    }
    s.Text5 = next(""); // line 14
    s.YaziciPozisyon = numberOf(s.Text5);
    setBox(s.SiraNo, numberOf(next("")));    // line 15
    setBox(s.Okundu, numberOf(next("")));    // line 16
    setBox(s.TarihSaat, numberOf(next(""))); // line 17
    // Line 18: the maker rule (Nanhao shows its groups and selects "USB").
    if (int n = numberOf(next("")); n == 0 || n == 1) selectOption2(s, 9 - n);
    setBox(s.SR410, numberOf(next("")));             // line 19
    selectCombo3(s, next("02"));                     // line 20
    s.GeciciDiger = numberOf(next("")) >= 1 ? 1 : 0; // line 21
    {
        const int n = numberOf(next("1")); // line 22
        selectOption3(s, n);
        s.OkumaHizi = n;
        // Read only here: a speed chosen in the panel applies from the next start.
        s.pauseIntervalMs = n == 0 ? 1 : n == 1 ? 750 : 1000;
    }
    s.OkumaCizgisi = next("28"); // line 23
    {
        int box = s.AyirmaKullan; // line 24
        setBox(box, numberOf(next("")));
        setCheck9(s, box);
    }
    s.Ayirici = next(""); // line 25
    s.Text11 = next("1"); // line 26
    if (auto n = portNumberOf(s.Text11)) s.PortNo = *n;
    {
        // Line 27. A number other than 0 or 1 selects neither option and counts as
        // Turkish, so the captions are always those of one language.
        const int n = numberOf(next(""));
        selectOption4(s, n);
        s.Lisan = n == 1 ? 1 : 0;
    }
    setBox(s.Okunmadi, numberOf(next("")));    // line 28
    setBox(s.DosyaAdiBas, numberOf(next(""))); // line 29
    s.Metin = next("");                        // line 30
    s.Text13 = next("0");                      // line 31
    if (auto n = wholeInt16(s.Text13)) s.DurSayisi = *n;
    s.Combo1 = next(""); // line 32

    Marka_Ayarla(s);
    return s;
}

SettingsRead readSettingsFile(const std::filesystem::path& file)
{
    auto bytes = readWholeFile(file, kSettingsFileLimit);
    if (auto* text = std::get_if<std::string>(&bytes)) {
        SettingsRead r{loadSettingsText(*text), {}};
        // Lines a hand edit got wrong take their value by the usual rules, but the
        // operator is told which they are rather than meet a setting they did not make.
        const bool english = r.settings.Lisan == 1;
        if (const std::string wrong = wrongLines(fileText(*text), english); !wrong.empty())
            r.problem = english ? "These lines of the settings file " + nameText(file) + " could not be read:" + wrong +
                                      "\rCheck them in the settings panel."
                                : "Ayar dosyası "_cp + nameText(file) + " okunurken bu satırlar anlaşılamadı:"_cp +
                                      wrong + "\rLütfen Ayarlar panelinden kontrol edin."_cp;
        return r;
    }
    SettingsRead r{loadSettingsText(std::nullopt), {}};
    const FileFault fault = std::get<FileError>(bytes).fault;
    const std::string name = nameText(file.filename());
    if (fault == FileFault::NotRegular)
        r.problem = "Ayar dosyası "_cp + name +
                    " bir dosya değil (bir klasör ya da özel bir dosya).\r"
                    "Varsayılan ayarlar kullanılacak; ayarlar bu dosyaya kaydedilmeyecek."_cp;
    else if (fault == FileFault::TooLarge)
        r.problem = "Ayar dosyası "_cp + name + " çok büyük, okunmadı.\rVarsayılan ayarlar kullanılacak."_cp;
    return r;
}

Settings loadSettings(const std::filesystem::path& file) { return readSettingsFile(file).settings; }

std::string settingsText(Settings& s)
{
    std::string out;
    out.reserve(512);
    auto number = [&](int64_t n) {
        out += settingsNumber(n);
        out += "\r\n";
    };
    auto text = [&](std::string_view t) {
        out += oneLine(t);
        out += "\r\n";
    };

    number(s.Baglanti >= 0 && s.Baglanti <= 2 ? s.Baglanti : 3); // 1
    number(s.OkumaSurati);                                       // 2
    number(s.CiftCikisTepsisi);                                  // 3
    number(s.CiftYuzluMakine);                                   // 4
    if (s.CiftYuzluMakine != 1) s.CiftYuzluKagit = 0;            // 5: no paper side without the machine
    s.CiftYuzlu = s.CiftYuzluMakine == 1 && s.CiftYuzluKagit == 1;
    number(s.CiftYuzluKagit);
    s.DosyaUzantisi = s.Text1; // 6
    text(s.Text1);
    s.BeklemeSuresi = waitText(s.Text2); // 7
    text(s.BeklemeSuresi);
    s.KoyulukKullan = s.Check1; // 8
    number(s.Check1);
    s.KoyulukSiniri = numberOf(s.Text3); // 9
    text(s.Text3);
    s.HatadaDur = s.Check2; // 10
    number(s.Check2);
    number(s.BeklemeSayisi);   // 11
    number(s.Barkod);          // 12
    s.YaziciKullan = s.Check4; // 13
    number(s.Check4);
    s.YaziciPozisyon = numberOf(s.Text5); // 14
    text(s.Text5);
    number(s.SiraNo);                                              // 15
    number(s.Okundu);                                              // 16
    number(s.TarihSaat);                                           // 17
    number(s.MarkaSecimi);                                         // 18
    number(s.SR410);                                               // 19
    text(s.YildizAyari);                                           // 20
    number(s.GeciciDiger);                                         // 21
    if (s.Option3 == 0 || s.Option3 == 1) s.OkumaHizi = s.Option3; // 22
    number(s.OkumaHizi);
    {
        std::string t = oneLine(s.OkumaCizgisi); // 23: exactly two characters
        t.resize(2, ' ');
        text(t);
    }
    number(s.AyirmaKullan);                             // 24
    text(s.Ayirici);                                    // 25
    if (auto n = portNumberOf(s.Text11)) s.PortNo = *n; // 26
    text(s.Text11);
    s.Lisan = s.Option4 == 1 ? 1 : 0; // 27
    number(s.Lisan);
    number(s.Okunmadi);                                  // 28
    number(s.DosyaAdiBas);                               // 29
    text(s.Metin);                                       // 30
    if (auto n = wholeInt16(s.Text13)) s.DurSayisi = *n; // 31
    text(s.Text13);
    text(s.Combo1); // 32

    Marka_Ayarla(s);
    return out;
}

bool saveSettings(const std::filesystem::path& file, Settings& s)
{
    // Written beside the file and moved over it, so a failed write never leaves a
    // half-written settings file behind; a folder or a pipe in its place is left alone.
    return !replaceWholeFile(file, settingsText(s));
}

} // namespace tarvel
