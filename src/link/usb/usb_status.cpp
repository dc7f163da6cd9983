/*
 * Turns a reader status word into operator text and a verdict for the USB reading cycle. Each word
 * is looked up in kTable by its hexadecimal text. The row gives the English and Turkish texts and
 * two flags, minor and singleSided, which together with the settings decide whether the operator
 * is asked. USB_Hata adds the question line and either asks or answers by itself. Before ending a
 * run it closes the run's files, and before the next sheet it sets the reader up again through
 * USB_Hazirla. The older edition swaps in six Turkish texts of its own and always speaks Turkish.
 */
#include "link/usb/usb_status.h"

#include "common/cp1254.h"
#include "common/numbers.h"
#include "edition.h"
#include "link/usb/usb_setup.h"

#include <array>

namespace tarvel {

namespace {

// Short flag names for each row's last two fields, minor then singleSided. M and S are both true
// and differ only in the column they stand in, and _ is false, so a row ending in M, S is both
// minor and ignored for single-sided sheets.
constexpr bool M = true; // minor
constexpr bool S = true; // single-sided
constexpr bool _ = false;

// The codes group by the reader's units: general, main body, front and back reading
// units, barcode, printer, output tray, protocol, covers, jams, missing units,
// feeding, reading, sheets left behind.
constexpr std::array<UsbStatusEntry, kUsbStatusCount> kTable{{
    // General
    {"1", "Unknown Error", "Hatalı Duruş (Ayrıntı bilinmiyor)"_cp, _, _},
    {"2", "OMR Not connected yet", "OMR henüz bağlı değil"_cp, _, _},
    {"3", "Parameter Error", "Parametre Hatası"_cp, _, _},
    {"4", "DLL Error", "DLL hatası"_cp, _, _},
    {"5", "Time Out Error", "Zaman aşımı"_cp, _, _},
    {"6", "'Not Ready' signal received.", "'Hazır Değil' sinyali alındı."_cp, _, _},
    {"7", "Communication format error", "İletişim format hatası"_cp, _, _},
    // Main body
    {"10000", "Memory Error 1", "Bellek hatası 1"_cp, _, _},
    {"10001", "Memory Error 2", "Bellek hatası 2"_cp, _, _},
    {"10002", "Hopper movement error", "Asansör hareket hatası"_cp, _, _},
    {"10003", "Download error", "Download hatası"_cp, _, _},
    {"10004", "Sensor type error", "Sensör tipi hatası"_cp, _, _},
    // Front reading unit
    {"1020000", "Front: Network Error", "Ön yüz: Şebeke hatası"_cp, _, _},
    {"1020001", "Front: Internal communication error", "Ön yüz: İç iletişim hatası"_cp, _, _},
    {"1020002", "Front: Memory error", "Ön yüz: Bellek hatası"_cp, _, _},
    {"1020003", "Front: Setting value error", "Ön yüz: Ayar değeri hatası"_cp, _, _},
    {"1020004", "Front: Download error", "Ön yüz: Download hatası"_cp, _, _},
    {"1020005", "Front: Internal Error", "Ön yüz: İç hata"_cp, _, _},
    // Back reading unit
    {"2020000", "Back: Network Error", "Arka yüz: Şebeke hatası"_cp, _, _},
    {"2020001", "Back: Internal communication error", "Arka yüz: İç iletişim hatası"_cp, _, _},
    {"2020002", "Back: Memory error", "Arka yüz: Bellek hatası"_cp, _, _},
    {"2020003", "Back: Setting value error", "Arka yüz: Ayar değeri hatası"_cp, _, _},
    {"2020004", "Back: Download error", "Arka yüz: Download hatası"_cp, _, _},
    {"2020005", "Back: Internal Error", "Arka yüz: İç hata"_cp, _, _},
    // Barcode unit
    {"3030000", "Barcode: Network Error", "Barkod: Şebeke hatası"_cp, _, _},
    {"3030001", "Barcode: Internal communication error", "Barkod: İç iletişim hatası"_cp, _, _},
    {"3030002", "Barcode: Memory Error", "Barkod: Bellek hatası"_cp, _, _},
    {"3030003", "Barcode: Sensor type error", "Barkod: Sensör hatası"_cp, _, _},
    {"3030004", "Barcode: Download error", "Barkod: Download hatası"_cp, _, _},
    {"3030005", "Barcode: Internal Error", "Barkod: İç hata"_cp, _, _},
    // Printer
    {"4040000", "Printer: Network Error", "Yazıcı: Şebeke hatası"_cp, _, _},
    {"4040001", "Printer: Internal communication error", "Yazıcı: İç iletişim hatası"_cp, _, _},
    {"4040002", "Printer: Memory Error", "Yazıcı: Bellek hatası"_cp, _, _},
    {"4040003", "Printer: Download error", "Yazıcı: Download hatası"_cp, _, _},
    {"4040004", "Printer: Internal Error", "Yazıcı: İç hata"_cp, _, _},
    // Output tray unit
    {"5050000", "SS: Network Error", "Çıkış Tepsisi: Şebeke hatası"_cp, _, _},
    {"5050001", "SS: Internal communication error", "Çıkış Tepsisi: İç iletişim hatası"_cp, _, _},
    {"5050002", "SS: Memory Error", "Çıkış Tepsisi: Bellek hatası"_cp, _, _},
    {"5050003", "SS: Download error", "Çıkış Tepsisi: Download hatası"_cp, _, _},
    {"5050004", "SS: Internal Error", "Çıkış Tepsisi: İç hata"_cp, _, _},
    // Protocol
    {"1F060000", "1F060000 error", "1F060000 hatası"_cp, _, _},
    {"1F060001", "1F060001 error", "1F060001 hatası"_cp, _, _},
    {"1F060002", "1F060002 error", "1F060002 hatası"_cp, _, _},
    {"1F060003", "1F060003 error", "1F060003 hatası"_cp, _, _},
    {"1F060004", "Command error", "Komut hatası"_cp, _, _},
    {"1F060005", "Parameter error", "Parametre hatası"_cp, _, _},
    {"1F060006", "Protocol error", "Protokol hatası"_cp, _, _},
    // Covers
    {"20070000", "Main body: Cover open", "Ana gövde : Kapak açık"_cp, _, _},
    {"25070001", "SS: Front cover open", "Çıkış ünitesi : Ön Kapak açık"_cp, _, _},
    {"25070002", "SS: Side cover open", "Çıkış ünitesi : Yan Kapak açık"_cp, _, _},
    // Jams
    {"30080000", "Main body: Sheet empty", "Ana Gövde : Kağıt Yok"_cp, _, _},
    {"30080001", "Main body: Sheet Feed Sensor, paper jam", "Ana Gövde : Kağıt Besleme Sensörü Kağıt Sıkıştı"_cp, _, _},
    {"30080002", "Main body: Read Sensor, paper jam", "Ana Gövde : Okuma Sensörü Kağıt Sıkıştı"_cp, _, _},
    {"30080003", "Main body: Output tray, paper jam", "Ana Gövde : Çıkış Bölümü Kağıt Sıkıştı"_cp, _, _},
    {"35090000", "SS: Input tray, paper jam", "Çıkış Tepsisi : Giriş Bölümü Kağıt Sıkıştı"_cp, _, _},
    {"35090001", "SS: Printer, paper jam", "Çıkış Tepsisi : Yazıcı Bölümü Kağıt Sıkıştı"_cp, _, _},
    {"35090002", "SS: Main tray, paper jam", "Çıkış Tepsisi : Ana Tepsi Kağıt Sıkıştı"_cp, _, _},
    {"35090003", "SS: Reject tray, paper jam", "Çıkış Tepsisi : Seçim Tepsisi Kağıt Sıkıştı"_cp, _, _},
    // Units missing
    {"42100000", "Back Sensor not connected", "Arka Okuma Bağlı Değil"_cp, _, S},
    {"43100001", "Barcode not connected", "Barkod Bağlı Değil"_cp, _, _},
    {"44100002", "Printer not connected", "Yazıcı Bağlı Değil"_cp, _, _},
    {"45100003", "SS not connected", "Çıkış Tepsisi Bağlı Değil"_cp, _, _},
    // Feeding
    {"40110000", "Sheet empty", "Tepsi Boş "_cp, _, _},
    {"40110001", "Double feed error", "Çift kağıt geçti"_cp, M, _},
    {"40110002", "Left end skew error", "Kağıt sol yan hatası"_cp, M, _},
    // Reading
    {"40120000", "Main body: Emergency termination", "Ana Gövde : Tepsi Acil Sonlandırma"_cp, _, _},
    {"40120001", "Main body: Extract error", "Ana Gövde: Kağıt alınamadı"_cp, _, _},
    {"40120002", "Main body: Time out error", "Ana Gövde: Kağıt Giriş Zaman-Aşımı"_cp, _, _},
    {"40120003", "Front/Back Timing mark error", "Ön / Arka Okuma Çizgisi Hatası"_cp, _, S},
    {"41120003", "Front: Timing mark error", "Ön Yüz Okuma Çizgisi Hatası"_cp, M, _},
    {"42120003", "Back: Timing mark error", "Arka Yüz Okuma Çizgisi Hatası"_cp, M, S},
    {"40120004", "Front: Configuration error", "Ön Okuma: Konfigürasyon Hatası"_cp, M, _},
    {"41120004", "Front/Back: Configuration error", "Ön / Arka Okuma: Konfigürasyon Hatası"_cp, M, _},
    {"42120004", "Back: Configuration error", "Arka Okuma: Konfigürasyon Hatası"_cp, M, S},
    {"41130000", "Front: White level error", "Ön Okuma: Beyaz Seviye Hatası"_cp, _, S},
    {"41130001", "Front: Black level error", "Ön Okuma: Siyah Seviye Hatası"_cp, M, _},
    {"42130000", "Back: White level error", "Arka Okuma: Beyaz Seviye Hatası"_cp, M, S},
    {"42130001", "Back: Black level error", "Arka Okuma Siyah Seviye Hatası"_cp, M, S},
    {"41120005", "Back: Timing mark error", "Arka yüz okuma çizgisi hatası"_cp, M, S},
    // Sheets left behind
    {"40140000", "Main body: Form left", "Ana gövdede kağıt kaldı"_cp, _, _},
    {"40140001", "Main body: Form left", "Ana gövdede kağıt kaldı"_cp, _, _},
    {"40140002", "Main body: Form left", "Ana gövdede kağıt kaldı"_cp, _, _},
    {"45140003", "SS: Form left", "Çıkış tepsisinde kağıt kaldı"_cp, _, _},
    {"45140004", "SS: paper jam", "Çıkış tepsisinde kağıt kaldı"_cp, _, _},
    {"45140005", "SS: Form left", "Çıkış tepsisinde kağıt kaldı"_cp, _, _},
    {"45140006", "SS: Form left", "Çıkış tepsisinde kağıt kaldı"_cp, _, _},
    // Reading, continued (the same message as 42120003)
    {"42120005", "Back: Timing mark error", "Arka Yüz Okuma Çizgisi Hatası"_cp, M, S},
}};
// The array's size comes from kUsbStatusCount in the header, so this holds that count at 87 rows.
static_assert(kTable.size() == 87, "the reader's status table has 87 codes");

// The older edition's own Turkish texts for six codes.
struct OlderText {
    // Compared for equality with UsbStatusEntry::code, so it must be written the same way:
    // upper-case hexadecimal without leading zeros.
    std::string_view code;
    std::string_view turkish;
};
constexpr std::array<OlderText, 6> kOlderTexts{{
    {"40120001", "Ana Gövde : Extract Hatası"_cp},
    {"41130000", "Ön Okuma Beyaz Etiket Hatası"_cp},
    {"41130001", "Ön Okuma Siyah Etiket Hatası"_cp},
    {"42130000", "Arka Okuma Beyaz Etiket Hatası"_cp},
    {"42130001", "Arka Okuma Siyah Etiket Hatası"_cp},
    {"40120004", "Ön Okuma : Konfigürasyon Hatası"_cp},
}};
static_assert(kOlderTexts.size() == 6);

// In the older edition, a kOlderTexts row with the same code replaces the table's Turkish text. In
// every other edition the table's own text is used. The edition is chosen at compile time, so the
// loop is absent from the other editions.
std::string_view turkishText(const UsbStatusEntry& entry)
{
    if constexpr (kOlderEdition)
        for (const OlderText& row : kOlderTexts)
            if (row.code == entry.code) return row.turkish;
    return entry.turkish;
}

// The older edition speaks Turkish to the reader's operator whatever the interface
// language.
bool englishMessages(int Lisan) { return !kOlderEdition && Lisan != 0; }

} // namespace

// Every row of the table, in the order written above.
std::span<const UsbStatusEntry> usbStatusTable() { return kTable; }

// A linear search by text. The code is turned into hexText and compared with each row, and the
// first matching row is returned. For example, 0x40110001 gives "40110001", the double feed row.
const UsbStatusEntry* findUsbStatus(int32_t code)
{
    const std::string h = hexText(code);
    for (const auto& entry : kTable)
        if (entry.code == h) return &entry;
    return nullptr;
}

std::string usbStatusMessage(int32_t code, int Lisan)
{
    // Lisan 0 gives Turkish and any other value English, except in the older edition, which is
    // always Turkish.
    const bool english = englishMessages(Lisan);
    if (const UsbStatusEntry* entry = findUsbStatus(code))
        return english ? std::string(entry->english) : std::string(turkishText(*entry));
    // An unlisted code still reaches the operator, by its number: its hexadecimal text followed by
    // " error" in English or " nolu hata" in Turkish.
    return hexText(code) + (english ? " error" : " nolu hata");
}

// The decision runs in this order. The empty hopper is always asked. With a second tray
// (CiftCikisTepsisi 1), a minor code is passed over unless HatadaDur is 1. Without one,
// double-sided paper asks every code, and single-sided paper passes over the singleSided rows.
bool usbStatusAsks(int32_t code, const Settings& settings)
{
    const UsbStatusEntry* entry = findUsbStatus(code);
    // A code with no row counts as neither minor nor singleSided, so every branch below asks about
    // it.
    const bool minor = entry && entry->minor;
    const bool singleSided = entry && entry->singleSided;
    if (code == kEmptyHopperStatus) return true;
    // Example: 0x41120003, the front timing mark, is minor, so with a second tray and HatadaDur 0
    // this returns false and nobody is asked.
    if (settings.CiftCikisTepsisi == 1) return !minor || settings.HatadaDur == 1;
    if (settings.CiftYuzluKagit == 1) return true;
    // Example: 0x42100000, back sensor not connected, is singleSided but not minor, so on
    // single-sided paper without a second tray it is not asked.
    return !singleSided;
}

bool usbStatusFeedsNothing(int32_t code)
{
    // The empty hopper and the main body's empty-sheet code both mean no sheet came in. The second
    // is compared as text, in the same form the table uses.
    return code == kEmptyHopperStatus || hexText(code) == "30080000"; // the hopper, the main body: no sheet
}

int USB_Hata(int32_t code, OmrApi& api, const Settings& settings, Operator& op, std::string& MakineAdi,
             bool& ArkaSensorVar, const std::function<void()>& closeRunFiles)
{
    // Status 0 means no error: the sheet is read on with no message shown.
    if (code == 0) return kReadThisSheet;
    const bool english = englishMessages(settings.Lisan);
    const std::string message = usbStatusMessage(code, settings.Lisan);
    // CR separates the message from the question, the same way the set-up's messages join their
    // lines.
    const std::string question = message + '\r' + (english ? "Continue?" : "Devam edilecek mi?");

    // Unasked, a second tray passes over a minor code; without one a code ignored for
    // single-sided sheets reads the sheet on.
    const bool ask = usbStatusAsks(code, settings);
    // The answer when nobody is asked. With a second tray, the sheet is ejected and the next is
    // fed. Without one, the sheet is read as if nothing had happened.
    int answer = settings.CiftCikisTepsisi == 1 ? kNextSheet : kReadThisSheet;
    // Once asked, Yes goes on with the next sheet and No ends the run. A question never leads to
    // reading the current sheet on.
    if (ask) answer = op.question(question, Buttons::YesNo) == Answer::Yes ? kNextSheet : kEndRun;

    if (answer == kEndRun) {
        // The run's files are closed before the answer reaches the cycle. An empty function object
        // is skipped.
        if (closeRunFiles) closeRunFiles();
        return kEndRun;
    }
    if (answer == kNextSheet) {
        // Code 1 is recognised by its message text, English or Turkish; the older edition does not
        // replace this text. An unlisted code's message begins with its number, so it still gets a
        // new set-up.
        const bool unknownCause =
            message.starts_with("Unknown Error") || message.starts_with("Hatalı Duruş (Ayrıntı bilinmiyor)"_cp);
        // USB_Hazirla reopens and configures the reader and refreshes MakineAdi and ArkaSensorVar.
        // Its own questions can throw ProgramEnd out of this function.
        if (!unknownCause) USB_Hazirla(api, settings, op, MakineAdi, ArkaSensorVar);
        return kNextSheet;
    }
    // Reached only when the operator was not asked and there is no second tray.
    return kReadThisSheet;
}

} // namespace tarvel
