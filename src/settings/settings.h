#pragma once
// The values of the 32 lines of sekonic.ini as the panel's controls hold them, and
// their mirrors. The window's panel and the settings file both work on this model.
//
// A default-constructed Settings is what loading gives when there is no settings file.
// Option groups hold the stored value of their selected member (the number written to
// the file), except Option3 and Option4, which hold the selected member's index
// (-1: none selected) apart from their mirrors OkumaHizi and Lisan. Boxes hold 0
// (cleared) or 1 (ticked). Text boxes hold their text as given, unchecked against
// their length limits (those bind only typing).
#include <cstdint>
#include <string>

namespace tarvel {

// What the panel's rules leave shown and enabled (settings_rules.h). The window binds
// its frames and controls to these.
struct PanelState {
    // "Okuma Sürati", "Çift Çıkış Tepsisi", "Çift Yüzlü Makine", "Elle Besleme Optik
    // Okuyucu", "Koyuluk Ayarı", "Barkod", "Printer" and "SR 410".
    bool sekonicGroups = true;
    bool hataDurumunda = true;   // "Hata Durumunda": a Sekonic group the machine rule also shows
    bool ciftYuzluKagit = false; // "Çift Yüzlü Kağıt"
    // "Yıldız Ayarı", "Gecici.txt", "Okuma Hızı" and "13 cm mesafe".
    bool nanhaoGroups = false;

    bool check9Enabled = true;  // "Kullanılsın" under "Ayırma"
    bool text10Enabled = false; // the separator box
    bool text3Enabled = false;  // the density cap box and its label "Üst Sınır" (Label7)

    friend bool operator==(const PanelState&, const PanelState&) = default;
};

struct Settings {
    // Line 1: connection, Option1 member 0 "Com1", 1 "Com2", 2 "USB", 3 "USB 731".
    int Baglanti = 0;
    int OkumaSurati = 0;       // line 2: 0 "38400", 1 "19200"
    int CiftCikisTepsisi = 0;  // line 3: 1 "Var" (second output tray)
    int CiftYuzluMakine = 0;   // line 4: 1 "Evet"
    int CiftYuzluKagit = 0;    // line 5: 1 "Evet"; 0 whenever line 4 is 0
    std::string Text1 = "dat"; // line 6: extension box
    std::string DosyaUzantisi = "dat";
    std::string Text2 = "00";         // line 7: wait time box
    std::string BeklemeSuresi = "00"; // line 7 mirror, two digits at least
    int Check1 = 0;                   // line 8
    int KoyulukKullan = 0;
    std::string Text3; // line 9
    int KoyulukSiniri = 0;
    int Check2 = 0; // line 10 box "Dursun"
    int HatadaDur = 0;
    int BeklemeSayisi = 1000; // line 11
    int Barkod = 0;           // line 12 (Check3)
    int Check4 = 0;           // line 13 box
    int YaziciKullan = 0;
    std::string Text5; // line 14
    int YaziciPozisyon = 0;
    int SiraNo = 0;      // line 15 Check5(0)
    int Okundu = 0;      // line 16 Check5(1)
    int TarihSaat = 0;   // line 17 Check5(2)
    int MarkaSecimi = 0; // line 18: 0 "Sekonic", 1 "Nanhao"
    std::string OkuyucuMarka = "Sekonic";
    int SR410 = 0;                   // line 19 (Check7)
    std::string YildizAyari = "02";  // line 20 (Combo3); empty when no entry is selected
    int GeciciDiger = 0;             // line 21 (Check8)
    int Option3 = 1;                 // line 22 selection: 0 "Hızlı", 1 "Normal"
    int OkumaHizi = 1;               // line 22 mirror, as read (set again at OK)
    std::string OkumaCizgisi = "28"; // line 23 (Text9), two characters when written
    int AyirmaKullan = 0;            // line 24 (Check9)
    std::string Ayirici;             // line 25 (Text10), the separator
    std::string Text11 = "1";        // line 26: port number box
    int PortNo = 1;
    int Option4 = 0;          // line 27 selection: 0 "Türkçe", 1 "English", -1 none
    int Lisan = 0;            // line 27 mirror: 0 Türkçe, 1 English
    int Okunmadi = 0;         // line 28 Check5(3)
    int DosyaAdiBas = 0;      // line 29 Check5(4)
    std::string Metin;        // line 30 (Text12)
    std::string Text13 = "0"; // line 31: stop-after box
    int DurSayisi = 0;
    std::string Combo1; // line 32: last layout name

    // Derived.
    bool CiftYuzlu = false; // lines 4 and 5 both 1
    // Pause timer interval set at load from line 22 (ms).
    int pauseIntervalMs = 750;

    PanelState panel;

    bool isUsb() const { return Baglanti == 2; }
    bool isSerial() const { return Baglanti != 2; }
    bool isSekonic() const { return OkuyucuMarka == "Sekonic"; }

    friend bool operator==(const Settings&, const Settings&) = default;
};

} // namespace tarvel
