#include "link/serial/serial_status.h"

#include "link/serial/serial_link.h"

#include <array>
#include <string_view>

namespace tarvel {

namespace {

constexpr std::string_view kSoru = "\rDevam edilecek mi?";
constexpr std::string_view kTekrarOkut = "L\xFCtfen bu ka\xF0\xFD" "d\xFD tekrar okutun";
constexpr std::string_view kDonanim = "Donan\xFDm hatas\xFD";
constexpr std::string_view kCizgi = "Okuma \xE7izgisi hatas\xFD";

struct Karakter {
    char c;
    std::string_view mesaj;  // alone or in a two-character status
    std::string_view tekli;  // when it is the whole status (empty: mesaj)
    bool ciddi;
};

// The reader's status characters (first of two: back head; second: front head).
constexpr std::array<Karakter, 21> kKarakterler{{
    {'1', "Ka\xF0\xFDt s\xFDk\xFD\xFEt\xFD", {}, true},          // paper jam
    {'2', "Ka\xF0\xFDt problemi", {}, true},                      // paper problem
    {'3', "Ka\xF0\xFDt besleme hatas\xFD", {}, true},             // feed error
    {'4', kCizgi, {}, false},                                     // timing-mark line error
    {'5', "Ka\xF0\xFDt bitti.", {}, true},                        // out of paper
    {'6', "\xC7" "ift ka\xF0\xFDt ge\xE7ti", {}, false},          // double feed
    {'@', kCizgi, {}, false},                                     // line count differs
    {'A', "Ka\xF0\xFDt besleme zaman a\xFE\xFDm\xFD hatas\xFD", {}, false}, // feed time-out
    {'B', "Tepsi bo\xFE", {}, true},                              // tray empty
    {'C', "Ka\xF0\xFDt mandal\xFD hatas\xFD", {}, true},          // paper latch
    {'D', "Kapak a\xE7\xFDk", {}, true},                          // cover open
    {'P', "G\xF6nderilen komut hatal\xFD", {}, true},             // wrong command
    {'Q', "\xDDleti\xFEim hatas\xFD", {}, true},                  // communication
    {'p', kDonanim, {}, true},                                    // hardware
    {'q', kDonanim, {}, true},
    {'r', "Okuma g\xF6z\xFC yo\xF0unluk hatas\xFD", kDonanim, true}, // read-head density
    {'s', "Okuma g\xF6z\xFC yo\xF0unluk hatas\xFD", kDonanim, true},
    {'t', "Barkod donan\xFDm hatas\xFD", kDonanim, true},         // barcode hardware
    {'u', "Barkod donan\xFDm hatas\xFD", kDonanim, true},
    {'v', "Ana g\xF6vde donan\xFDm hatas\xFD", kDonanim, true},   // main body hardware
    {'w', "Ana g\xF6vde s\xFCr\xFC" "c\xFC sistemi donan\xFDm hatas\xFD", kDonanim, true}, // drive
}};
static_assert(kKarakterler.size() == 21, "1-6, @, A-D, P, Q, p-w");

struct Ikili {
    std::string_view durum;
    std::string_view mesaj;
};

// Two-character statuses with a message of their own. "44" and "@@" give it only
// without a second output tray; "99" is shown without the question line.
constexpr std::array<Ikili, 24> kIkililer{{
    {"11", "Ka\xF0\xFDt s\xFDk\xFD\xFEt\xFD"},
    {"22", "Ka\xF0\xFDt problemi"},
    {"33", "Ka\xF0\xFDt besleme hatas\xFD"},
    {"55", "Ka\xF0\xFDt bitti."},
    {"66", "\xC7" "ift ka\xF0\xFDt ge\xE7ti"},
    {"AA", "Ka\xF0\xFDt besleme zaman a\xFE\xFDm\xFD hatas\xFD"},
    {"BB", "Tepsi bo\xFE"},
    {"CC", "Ka\xF0\xFDt mandal\xFD hatas\xFD"},
    {"DD", "Kapak a\xE7\xFDk"},
    {"PP", "G\xF6nderilen komut hatal\xFD"},
    {"QQ", "\xDDleti\xFEim hatas\xFD"},
    {"40", "Arka y\xFCz Okuma \xE7izgisi hatas\xFD"}, // back side
    {"04", "\xD6n y\xFCz Okuma \xE7izgisi hatas\xFD"},  // front side
    {"44", "Her iki y\xFCz Okuma \xE7izgisi hatas\xFD"}, // both sides
    {"@@", kCizgi},
    {"99", kTekrarOkut},
    {"pp", kDonanim},
    {"qq", kDonanim},
    {"rr", kDonanim},
    {"ss", kDonanim},
    {"tt", kDonanim},
    {"uu", kDonanim},
    {"vv", kDonanim},
    {"ww", kDonanim},
}};
static_assert(kIkililer.size() == 24, "11 doubled characters, 40 04 44 @@ 99, pp to ww");

const Karakter* karakter(char c)
{
    for (const auto& k : kKarakterler)
        if (k.c == c) return &k;
    return nullptr;
}

} // namespace

std::string_view durumMesaji(char c, bool single)
{
    const Karakter* k = karakter(c);
    if (!k) return {};
    return single && !k->tekli.empty() ? k->tekli : k->mesaj;
}

bool durumCiddi(char c)
{
    const Karakter* k = karakter(c);
    return k && k->ciddi;
}

HataSorusu hataSorusu(std::string_view d, bool ikinciTepsi, int HatadaDur)
{
    HataSorusu s;
    s.text = std::string(kSoru);
    if (d.size() == 2) {
        for (const auto& i : kIkililer) {
            if (i.durum != d) continue;
            if (d == "99")
                s.text = std::string(i.mesaj);
            else if (!((d == "44" || d == "@@") && ikinciTepsi))
                s.text = std::string(i.mesaj) + s.text;
            return s;
        }
        const std::string_view arka = durumMesaji(d[0], false);
        const std::string_view on = durumMesaji(d[1], false);
        if (!arka.empty() || !on.empty())
            s.text = "\xD6n y\xFCz : " + std::string(on) + "\rArka y\xFCz : " + std::string(arka) +
                     " " + s.text;
        return s;
    }

    bool ciddi = false;
    if (d == "9") {
        s.text = std::string(kTekrarOkut);
        ciddi = true;
    } else if (d == "@" && !ikinciTepsi) {
        s.text = std::string(kCizgi) + s.text;
        return s;
    } else if (d == "@") {
        // A second tray takes the sheet: nothing in front of the question line.
    } else if (d.size() == 1 && karakter(d[0])) {
        s.text = std::string(durumMesaji(d[0], true)) + s.text;
        ciddi = durumCiddi(d[0]);
    } else {
        s.text = std::string(kTekrarOkut);
        ciddi = true;
    }
    if (ikinciTepsi && !ciddi && HatadaDur != 1) s.ask = false;
    return s;
}

bool Hata(const std::string& OkuyucuDurumu, const Settings& settings, Operator& op,
          SerialPort& port, const std::function<void()>& closeFiles)
{
    const HataSorusu s = hataSorusu(OkuyucuDurumu, settings.CiftCikisTepsisi == 1, settings.HatadaDur);
    if (!s.ask) return true;
    if (op.question(s.text, Buttons::YesNo) == Answer::Yes) return true;
    port.close();
    if (closeFiles) closeFiles();
    return false;
}

bool Hata(const std::string& OkuyucuDurumu, SerialLink& link)
{
    return Hata(OkuyucuDurumu, link.settings(), link.op(), link.port(), [&] { link.closeFiles(); });
}

} // namespace tarvel
