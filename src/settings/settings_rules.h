#pragma once
// The settings panel's rules as model logic: what selecting an option, ticking a box or
// changing a text does to the other controls. The panel calls these when the operator
// changes a control; loading the settings file calls them as it selects each value.
#include "settings/settings.h"

#include <string>

namespace tarvel {

// Option1, the connection: member 0 "Com1", 1 "Com2", 2 "USB", 3 "USB 731".
void selectOption1(Settings& s, int member);
// Option2, the members of five frames: 0 "38400", 1 "19200"; 2 "Var", 3 "Yok" (second
// tray); 4 "Evet", 5 "Hayır" (double-sided machine); 6 "Evet", 7 "Hayır" (double-sided
// paper); 8 "Nanhao", 9 "Sekonic". Members 4, 5, 8 and 9 run the maker and
// double-sided rule. Other members are ignored.
void selectOption2(Settings& s, int member);
// Option3, reading speed: 0 "Hızlı", 1 "Normal". Takes effect at the next start.
void selectOption3(Settings& s, int member);
// Option4, language: 0 "Türkçe", 1 "English". Takes effect at OK.
void selectOption4(Settings& s, int member);

// Check1 ("Kullanılacak mı?" under "Koyuluk Ayarı") and the density rule.
void setCheck1(Settings& s, int value);
// Check9 ("Kullanılsın" under "Ayırma") and the separator rule.
void setCheck9(Settings& s, int value);
// Text1, the data file extension, and the extension ("CSV") rule.
void setText1(Settings& s, const std::string& text);
// Combo3: the entry "01".."06" equal to the text, or no selection.
void selectCombo3(Settings& s, const std::string& text);

// Opening the panel: the separator and density rules, then the extension rule.
void openPanel(Settings& s);
// The main window activated: with "Sekonic" selected the Nanhao groups are hidden.
void mainWindowActivated(Settings& s);
// The maker routine's part in the model: OkuyucuMarka from the maker option (the
// window applies the colours).
void Marka_Ayarla(Settings& s);

} // namespace tarvel
