#pragma once
// The values of the 32 lines of sekonic.ini as the panel's controls hold them, and
// their mirrors. The window's panel and the settings file both work on this model.
#include <cstdint>
#include <string>

namespace tarvel {

struct Settings {
    // Line 1: connection, Option1 member 0 "Com1", 1 "Com2", 2 "USB", 3 "USB 731".
    int Baglanti = 0;
    int OkumaSurati = 0;       // line 2: 0 "38400", 1 "19200"
    int CiftCikisTepsisi = 0;  // line 3: 1 "Var" (second output tray)
    int CiftYuzluMakine = 0;   // line 4: 1 "Evet"
    int CiftYuzluKagit = 0;    // line 5: 1 "Evet"; 0 whenever line 4 is 0
    std::string Text1 = "dat"; // line 6: extension box
    std::string DosyaUzantisi = "dat";
    std::string BeklemeSuresi = "00"; // line 7 (Text2 holds the same)
    int Check1 = 0;                   // line 8
    int KoyulukKullan = 0;
    std::string Text3;                // line 9
    int KoyulukSiniri = 0;
    int Check2 = 0;                   // line 10 box
    int HatadaDur = 0;
    int BeklemeSayisi = 1000;         // line 11
    int Barkod = 0;                   // line 12 (Check3)
    int Check4 = 0;                   // line 13 box
    int YaziciKullan = 0;
    std::string Text5;                // line 14
    int YaziciPozisyon = 0;
    int SiraNo = 0;                   // line 15 Check5(0)
    int Okundu = 0;                   // line 16 Check5(1)
    int TarihSaat = 0;                // line 17 Check5(2)
    int MarkaSecimi = 0;              // line 18: 0 "Sekonic", 1 "Nanhao"
    std::string OkuyucuMarka = "Sekonic";
    int SR410 = 0;                    // line 19 (Check7)
    std::string YildizAyari = "02";   // line 20 (Combo3); empty when no entry is selected
    int GeciciDiger = 0;              // line 21 (Check8)
    int OkumaHizi = 1;                // line 22: 0 "Hızlı", 1 "Normal"
    std::string OkumaCizgisi = "28";  // line 23 (Text9), two characters
    int AyirmaKullan = 0;             // line 24 (Check9)
    std::string Ayirici;              // line 25 (Text10), the separator
    std::string Text11 = "1";         // line 26: port number box
    int PortNo = 1;
    int Lisan = 0;                    // line 27: 0 Türkçe, 1 English
    int Okunmadi = 0;                 // line 28 Check5(3)
    int DosyaAdiBas = 0;              // line 29 Check5(4)
    std::string Metin;                // line 30 (Text12)
    std::string Text13 = "0";         // line 31: stop-after box
    int DurSayisi = 0;
    std::string Combo1;               // line 32: last layout name

    // Derived.
    bool CiftYuzlu = false; // lines 4 and 5 both 1
    // Pause timer interval set at load from line 22 (ms).
    int pauseIntervalMs = 1000;

    bool isUsb() const { return Baglanti == 2; }
    bool isSerial() const { return Baglanti != 2; }
    bool isSekonic() const { return OkuyucuMarka == "Sekonic"; }
};

} // namespace tarvel
