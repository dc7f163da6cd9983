/*
 * Applies the panel's rules to a Settings record. Each function stores the chosen value and
 * updates the PanelState flags in s.panel, which say which frames show and which controls are
 * enabled. Nothing here touches a widget; the panel reads the flags in refresh. Some rules call
 * others: choosing the Nanhao maker selects the USB connection, and a CSV extension ticks the
 * separator box.
 */
#include "settings/settings_rules.h"

#include "common/textutil.h"

#include <array>
#include <string_view>

namespace tarvel {
namespace {

constexpr std::array<std::string_view, 6> kCombo3Entries = {"01", "02", "03", "04", "05", "06"};
static_assert(kCombo3Entries.size() == 6);

void showSekonicGroups(PanelState& p, const Settings& s)
{
    p.sekonicGroups = true;
    p.hataDurumunda = true;
    p.nanhaoGroups = false;
    // The double-sided paper frame shows only when a double-sided machine is chosen.
    if (s.CiftYuzluMakine == 1) {
        p.ciftYuzluKagit = true;
        p.hataDurumunda = true;
    } else {
        p.ciftYuzluKagit = false;
    }
}

void showNanhaoGroups(PanelState& p)
{
    p.sekonicGroups = false;
    p.hataDurumunda = false;
    p.ciftYuzluKagit = false;
    p.nanhaoGroups = true;
}

} // namespace

void selectOption1(Settings& s, int member)
{
    // A member outside 0 to 3 leaves the connection unchanged.
    if (member >= 0 && member <= 3) s.Baglanti = member;
}

void selectOption2(Settings& s, int member)
{
    switch (member) {
    case 0: s.OkumaSurati = 0; break;
    case 1: s.OkumaSurati = 1; break;
    case 2: s.CiftCikisTepsisi = 1; break;
    case 3: s.CiftCikisTepsisi = 0; break;
    case 4:
        s.CiftYuzluMakine = 1;
        s.panel.ciftYuzluKagit = true;
        s.panel.hataDurumunda = true;
        break;
    case 5:
        s.CiftYuzluMakine = 0;
        s.panel.ciftYuzluKagit = false;
        break;
    case 6: s.CiftYuzluKagit = 1; break;
    case 7: s.CiftYuzluKagit = 0; break;
    case 8:
        s.MarkaSecimi = 1;
        showNanhaoGroups(s.panel);
        selectOption1(s, 2); // Nanhao readers are reached by USB only
        break;
    case 9:
        s.MarkaSecimi = 0;
        showSekonicGroups(s.panel, s);
        break;
    default: break;
    }
}

void selectOption3(Settings& s, int member)
{
    if (member == 0 || member == 1) s.Option3 = member;
}

void selectOption4(Settings& s, int member)
{
    if (member == 0 || member == 1) s.Option4 = member;
}

void setCheck1(Settings& s, int value)
{
    s.Check1 = value;
    s.panel.text3Enabled = value != 0;
}

void setCheck9(Settings& s, int value)
{
    s.AyirmaKullan = value;
    s.panel.text10Enabled = value != 0;
}

void setText1(Settings& s, const std::string& text)
{
    s.Text1 = text;
    // The comparison is made on the upper-cased text, so "csv" and "Csv" also lock the separator.
    // setCheck9 enables Text10, so the lock has to be written after it.
    if (upper(text) == "CSV") {
        // A CSV file is always separated, by ";".
        setCheck9(s, 1);
        s.panel.check9Enabled = false;
        s.Ayirici = ";";
        s.panel.text10Enabled = false;
    } else {
        s.panel.check9Enabled = true;
        s.panel.text10Enabled = true;
    }
}

void selectCombo3(Settings& s, const std::string& text)
{
    s.YildizAyari.clear();
    // A text that matches no entry leaves YildizAyari empty.
    for (std::string_view entry : kCombo3Entries)
        if (text == entry) s.YildizAyari = text;
}

void openPanel(Settings& s)
{
    setCheck9(s, s.AyirmaKullan);
    setCheck1(s, s.Check1);
    // This runs last, so a CSV extension overrides what setCheck9 enabled. For example,
    // AyirmaKullan 0 with Text1 "csv" ends ticked and locked, with ";" as the separator.
    setText1(s, s.Text1);
}

void mainWindowActivated(Settings& s)
{
    if (s.MarkaSecimi == 0) s.panel.nanhaoGroups = false;
}

// Any value other than 0 gives "Nanhao".
void Marka_Ayarla(Settings& s) { s.OkuyucuMarka = s.MarkaSecimi == 0 ? "Sekonic" : "Nanhao"; }

} // namespace tarvel
