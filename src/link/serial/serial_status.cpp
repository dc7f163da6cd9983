#include "link/serial/serial_status.h"

#include "common/cp1254.h"
#include "link/serial/serial_link.h"

#include <array>
#include <string_view>

namespace tarvel {

namespace {

constexpr std::string_view kSoru = "\rDevam edilecek mi?";
constexpr std::string_view kTekrarOkut = "Lütfen bu kağıdı tekrar okutun"_cp;
constexpr std::string_view kDonanim = "Donanım hatası"_cp;
constexpr std::string_view kCizgi = "Okuma çizgisi hatası"_cp;

struct Karakter {
    char c;
    std::string_view mesaj; // alone or in a two-character status
    std::string_view tekli; // when it is the whole status (empty: mesaj)
    bool ciddi;
};

// The reader's status characters (first of two: back head; second: front head).
constexpr std::array<Karakter, 21> kKarakterler{{
    {'1', "Kağıt sıkıştı"_cp, {}, true},                     // paper jam
    {'2', "Kağıt problemi"_cp, {}, true},                    // paper problem
    {'3', "Kağıt besleme hatası"_cp, {}, true},              // feed error
    {'4', kCizgi, {}, false},                                // timing-mark line error
    {'5', "Kağıt bitti."_cp, {}, true},                      // out of paper
    {'6', "Çift kağıt geçti"_cp, {}, false},                 // double feed
    {'@', kCizgi, {}, false},                                // line count differs
    {'A', "Kağıt besleme zaman aşımı hatası"_cp, {}, false}, // feed time-out
    {'B', "Tepsi boş"_cp, {}, true},                         // tray empty
    {'C', "Kağıt mandalı hatası"_cp, {}, true},              // paper latch
    {'D', "Kapak açık"_cp, {}, true},                        // cover open
    {'P', "Gönderilen komut hatalı"_cp, {}, true},           // wrong command
    {'Q', "İletişim hatası"_cp, {}, true},                   // communication
    {'p', kDonanim, {}, true},                               // hardware
    {'q', kDonanim, {}, true},
    {'r', "Okuma gözü yoğunluk hatası"_cp, kDonanim, true}, // read-head density
    {'s', "Okuma gözü yoğunluk hatası"_cp, kDonanim, true},
    {'t', "Barkod donanım hatası"_cp, kDonanim, true}, // barcode hardware
    {'u', "Barkod donanım hatası"_cp, kDonanim, true},
    {'v', "Ana gövde donanım hatası"_cp, kDonanim, true},                // main body hardware
    {'w', "Ana gövde sürücü sistemi donanım hatası"_cp, kDonanim, true}, // drive
}};
static_assert(kKarakterler.size() == 21, "1-6, @, A-D, P, Q, p-w");

struct Ikili {
    std::string_view durum;
    std::string_view mesaj;
};

// Two-character statuses with a message of their own. "44" and "@@" give it only
// without a second output tray; "99" is shown without the question line.
constexpr std::array<Ikili, 24> kIkililer{{
    {"11", "Kağıt sıkıştı"_cp},
    {"22", "Kağıt problemi"_cp},
    {"33", "Kağıt besleme hatası"_cp},
    {"55", "Kağıt bitti."_cp},
    {"66", "Çift kağıt geçti"_cp},
    {"AA", "Kağıt besleme zaman aşımı hatası"_cp},
    {"BB", "Tepsi boş"_cp},
    {"CC", "Kağıt mandalı hatası"_cp},
    {"DD", "Kapak açık"_cp},
    {"PP", "Gönderilen komut hatalı"_cp},
    {"QQ", "İletişim hatası"_cp},
    {"40", "Arka yüz Okuma çizgisi hatası"_cp},    // back side
    {"04", "Ön yüz Okuma çizgisi hatası"_cp},      // front side
    {"44", "Her iki yüz Okuma çizgisi hatası"_cp}, // both sides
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

namespace {

// The message of a status by the tables; `bilinmeyen` is set when the tables do not
// know it (the bytes behind it then say what came).
HataSorusu soru(std::string_view d, bool ikinciTepsi, int HatadaDur, bool& bilinmeyen)
{
    HataSorusu s;
    s.text = std::string(kSoru);
    if (d.size() == 2) {
        for (const auto& i : kIkililer) {
            if (i.durum != d) continue;
            if (d == "99") s.text = std::string(i.mesaj);
            else if (!((d == "44" || d == "@@") && ikinciTepsi)) s.text = std::string(i.mesaj) + s.text;
            return s;
        }
        const std::string_view arka = durumMesaji(d[0], false);
        const std::string_view on = durumMesaji(d[1], false);
        if (!arka.empty() || !on.empty())
            s.text = "Ön yüz : "_cp + std::string(on) + "\rArka yüz : "_cp + std::string(arka) + " " + s.text;
        else bilinmeyen = true;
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
        bilinmeyen = true;
    }
    if (ikinciTepsi && !ciddi && HatadaDur != 1) s.ask = false;
    return s;
}

constexpr std::array<std::string_view, 32> kKontrolAdlari{
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT", "LF",  "VT",  "FF", "CR", "SO", "SI",
    "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM", "SUB", "ESC", "FS", "GS", "RS", "US"};
static_assert(kKontrolAdlari.size() == 32, "one name per control byte");

// More than a status or a count ever holds; a reader that sent more is shown in part.
constexpr size_t kGosterilen = 48;

} // namespace

HataSorusu hataSorusu(std::string_view d, bool ikinciTepsi, int HatadaDur, std::string_view gelen)
{
    bool bilinmeyen = false;
    HataSorusu s = soru(d, ikinciTepsi, HatadaDur, bilinmeyen);
    if (gelen.empty() || (gelen == d && !bilinmeyen)) return s;
    // The bytes go under the message, before the question line when there is one.
    const std::string satir = "Okuyucudan gelen: "_cp + readableBytes(gelen);
    std::string mesaj = s.text;
    const bool soruVar = mesaj.ends_with(kSoru);
    if (soruVar) mesaj.resize(mesaj.size() - kSoru.size());
    s.text = (mesaj.empty() ? std::string() : mesaj + '\r') + satir + (soruVar ? std::string(kSoru) : std::string());
    return s;
}

std::string readableBytes(std::string_view bytes)
{
    std::string out;
    for (size_t i = 0; i < bytes.size() && i < kGosterilen; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < kKontrolAdlari.size()) {
            out += '<' + std::string(kKontrolAdlari[c]) + '>';
        } else if (c == 127) {
            out += "<DEL>";
        } else if (c > 127) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += std::string("<x") + kHex[c >> 4] + kHex[c & 15] + '>';
        } else {
            out += static_cast<char>(c);
        }
    }
    if (bytes.size() > kGosterilen) out += " ... (" + std::to_string(bytes.size()) + " bayt)";
    return out;
}

bool Hata(const std::string& OkuyucuDurumu, const Settings& settings, Operator& op, SerialPort& port,
          const std::function<void()>& closeFiles, std::string_view gelen)
{
    const HataSorusu s = hataSorusu(OkuyucuDurumu, settings.CiftCikisTepsisi == 1, settings.HatadaDur, gelen);
    if (!s.ask) return true;
    if (op.question(s.text, Buttons::YesNo) == Answer::Yes) return true;
    port.close();
    if (closeFiles) closeFiles();
    return false;
}

bool Hata(const std::string& OkuyucuDurumu, SerialLink& link, std::string_view gelen)
{
    const auto closeFiles = [&link] { link.closeFiles(); };
    return Hata(OkuyucuDurumu, link.settings(), link.op(), link.port(), closeFiles, gelen);
}

} // namespace tarvel
