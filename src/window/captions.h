#pragma once
// The captions of the main window and the settings panel in both interface languages.
// Captions are UTF-8: they only ever meet a view, never the Windows-1254 core. "&"
// marks the access key and "&&" shows one ampersand.
#include <array>
#include <string_view>

namespace tarvel {

struct CaptionRow {
    std::string_view control; // the control's name; "Form1" is the main window's title
    std::string_view turkish;
    std::string_view english;
};

inline constexpr std::string_view kWindowControl = "Form1";

// One row per captioned control; order follows the window, then the panel.
inline constexpr std::array<CaptionRow, 50> kCaptions{{
    {"Form1", "Tarvel Okuma Programı Sürüm 4.95D", "Tarvel Reading Software Version 4.95D"},
    {"Command12", "&Dur", "&Stop"},
    {"Command1", "&Oku", "&Read"},
    {"Command3", "&Ayarlar", "Settin&gs"},
    {"Command2", "Çı&kış", "E&xit"},
    {"Command13", "&English", "&Türkçe"},
    {"Frame14", "Alan Adları", "Field Names"},
    {"Check6", "Görünsün", "Show"},
    {"Label5", "Form Dosyası", "Layout File"},
    {"Command5", "FMT Dosyasını Sil", "Delete Layout File"},
    {"Label9", "Son Kaydedilen", "Last Record"},
    {"Label2(1)", "Kağıt Sayısı", "Sheet Count"},
    {"Label2(2)", "Hatalı Sayısı", "Error Count"},
    {"Frame4", "Ayarlar", "Settings"},
    {"Frame15", "Optik Okuyucu Seçimi", "OMR Choice"},
    {"Frame1", "Bağlantı Noktası", "Port"},
    {"Frame2", "Okuma Sürati", "Read Speed"},
    {"Frame3", "Çift Çıkış Tepsisi", "Select Stacker"},
    {"Frame5", "Çift Yüzlü Makine", "Back Reading"},
    {"Frame6", "Çift Yüzlü Kağıt", "Double sided form"},
    {"Option2(2)", "Var", "Yes"},
    {"Option2(3)", "Yok", "No"},
    {"Option2(4)", "Evet", "Yes"},
    {"Option2(5)", "Hayır", "No"},
    {"Option2(6)", "Evet", "Yes"},
    {"Option2(7)", "Hayır", "No"},
    {"Command4", "Tamam", "OK"},
    {"Label3", "Dosya Uzantısı", "File Extension"},
    {"Frame10", "Hata Durumunda", "Case Error"},
    {"Check2", "Dursun", "Stop"},
    {"Frame7", "Elle Besleme Optik Okuyucu", "Manual Feed OMR"},
    {"Label4", "Form Bekleme Süresi (sn)", "Form Wait Time (sec)"},
    {"Frame8", "Koyuluk Ayarı", "Density Setting"},
    {"Label6", "Kullanılacak mı?", "Use"},
    {"Label7", "Üst Sınır", "Upper Limit"},
    {"Frame21", "Ayırma", "Seperation"},
    {"Check9", "Kullanılsın", "Use"},
    {"Check4", "Kullanılsın", "Use"},
    {"Label15(0)", "Pozisyon (mm)", "Position (mm)"},
    {"Label15(1)", "Metin", "String"},
    {"Check5(0)", "Sıra No", "Serial"},
    {"Check5(1)", "Okundu", "Read"},
    {"Check5(2)", "Tarih && Saat", "Date && Time"},
    {"Check5(3)", "Okunmadi", "Not Read"},
    {"Check5(4)", "Dosya adı", "File Name"},
    {"Frame12", "Barkod", "Bar Code"},
    {"Check3", "Var", "Exists"},
    {"Frame22", "Lisan", "Language"},
    {"ReplayButton", "Ka&yıttan Oku", "Re&play"},
    {"LevelsButton", "Koyu&luk Raporu", "Mark &levels"},
}};

// The caption a control carries in a language (0 Turkish, 1 English); empty for a
// control outside the table. The edition may replace a few rows.
std::string_view caption(std::string_view control, int lisan);

// The caption a control shows before the settings are loaded: the Turkish one, but for
// the few controls whose design text differs.
std::string_view designCaption(std::string_view control);

} // namespace tarvel
