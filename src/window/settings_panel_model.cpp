/*
 * Binds the settings panel's controls to the Settings record through three tables: option buttons,
 * check boxes and text boxes, each naming its control, the part of the record it shows and, for
 * some, a rule from settings_rules that a change runs. refresh() walks every table and sends to
 * WindowControls only the ticks and texts that differ from its copy, then sets enabling and the
 * groups' visibility from the record's PanelState. Events come in through press, checkChanged,
 * textChanged and picked: a field without a rule is written as it is, while a rule is run and
 * followed by refresh(). The record holds CP1254 text and the controls hold UTF-8, so every
 * crossing converts.
 */
#include "window/settings_panel_model.h"

#include "common/text1254.h"
#include "settings/settings_rules.h"
#include "window/window_controls.h"

#include <string>

namespace tarvel {

namespace {

// The groups of the maker Sekonic but "Hata Durumunda", which the double-sided machine
// rule also shows.
constexpr std::string_view kSekonicGroups[] = {"Frame2", "Frame3",  "Frame5",  "Frame7",
                                               "Frame8", "Frame12", "Frame13", "Frame16"};
// Shown or hidden together by PanelState::nanhaoGroups.
constexpr std::string_view kNanhaoGroups[] = {"Frame17", "Frame18", "Frame19", "Frame20"};

// Each option with the rule a click runs and the member number the rule takes. The
// members of one group are the options of one frame; shown() gives the member that
// shows the record (none for a value without a member of its own).
struct OptionControl {
    std::string_view name;
    void (*rule)(Settings&, int member);
    int member;
    // Returns -1 when the record's value matches no member, so no option of that group is ticked.
    int (*shown)(const Settings&);
};

int connectionShown(const Settings& s) { return s.Baglanti; }
// MarkaSecimi 0 gives 9, so Option2(9) is ticked; 1 gives 8, so Option2(8) is ticked; any other
// value ticks neither.
int makerShown(const Settings& s) { return s.MarkaSecimi == 0 ? 9 : s.MarkaSecimi == 1 ? 8 : -1; }
int speedShown(const Settings& s) { return s.OkumaSurati; }
int trayShown(const Settings& s) { return s.CiftCikisTepsisi == 1 ? 2 : s.CiftCikisTepsisi == 0 ? 3 : -1; }
int machineShown(const Settings& s) { return s.CiftYuzluMakine == 1 ? 4 : s.CiftYuzluMakine == 0 ? 5 : -1; }
int paperShown(const Settings& s) { return s.CiftYuzluKagit == 1 ? 6 : s.CiftYuzluKagit == 0 ? 7 : -1; }
int nanhaoSpeedShown(const Settings& s) { return s.Option3; }
int languageShown(const Settings& s) { return s.Option4; }

// All the Option2 rows share selectOption2 across several frames, and each has its own member
// number from 0 to 9, so the number alone tells the rule which choice was made.
constexpr OptionControl kOptions[] = {
    {"Option1(0)", selectOption1, 0, connectionShown},  {"Option1(1)", selectOption1, 1, connectionShown},
    {"Option1(2)", selectOption1, 2, connectionShown},  {"Option1(3)", selectOption1, 3, connectionShown},
    {"Option2(9)", selectOption2, 9, makerShown},       {"Option2(8)", selectOption2, 8, makerShown},
    {"Option2(0)", selectOption2, 0, speedShown},       {"Option2(1)", selectOption2, 1, speedShown},
    {"Option2(3)", selectOption2, 3, trayShown},        {"Option2(2)", selectOption2, 2, trayShown},
    {"Option2(5)", selectOption2, 5, machineShown},     {"Option2(4)", selectOption2, 4, machineShown},
    {"Option2(7)", selectOption2, 7, paperShown},       {"Option2(6)", selectOption2, 6, paperShown},
    {"Option3(0)", selectOption3, 0, nanhaoSpeedShown}, {"Option3(1)", selectOption3, 1, nanhaoSpeedShown},
    {"Option4(0)", selectOption4, 0, languageShown},    {"Option4(1)", selectOption4, 1, languageShown},
};

// The check boxes and text boxes, each with the field of the record it shows. A box
// with a rule changes the record through it and the panel is shown again; any other
// box writes its field as it is. A box the rules may disable names the flag of
// PanelState that enables it, and the caption beside it, if any, follows.
struct CheckControl {
    std::string_view name;
    // Nonzero counts as ticked.
    int Settings::*field;
    void (*rule)(Settings&, int) = nullptr;
    // Null means the box is always enabled.
    bool PanelState::*enabled = nullptr;
};
// Only Check1 and Check9 run rules; only Check9 can be disabled by them.
constexpr CheckControl kChecks[] = {
    {"Check1", &Settings::Check1, setCheck1},
    {"Check2", &Settings::Check2},
    {"Check3", &Settings::Barkod},
    {"Check4", &Settings::Check4},
    {"Check5(0)", &Settings::SiraNo},
    {"Check5(1)", &Settings::Okundu},
    {"Check5(2)", &Settings::TarihSaat},
    {"Check5(3)", &Settings::Okunmadi},
    {"Check5(4)", &Settings::DosyaAdiBas},
    {"Check7", &Settings::SR410},
    {"Check8", &Settings::GeciciDiger},
    {"Check9", &Settings::AyirmaKullan, setCheck9, &PanelState::check9Enabled},
};

struct TextControl {
    std::string_view name;
    // Holds CP1254 text.
    std::string Settings::*field;
    void (*rule)(Settings&, const std::string&) = nullptr;
    bool PanelState::*enabled = nullptr;
    std::string_view caption = {};
};
// Only Text3 and Text10 can be disabled, and Text3 takes Label7's enabling with it.
constexpr TextControl kTexts[] = {
    {"Text1", &Settings::Text1, setText1},
    {"Text2", &Settings::Text2},
    {"Text3", &Settings::Text3, nullptr, &PanelState::text3Enabled, "Label7"},
    {"Text5", &Settings::Text5},
    {"Text9", &Settings::OkumaCizgisi},
    {"Text10", &Settings::Ayirici, nullptr, &PanelState::text10Enabled},
    {"Text11", &Settings::Text11},
    {"Text12", &Settings::Metin},
};

// Given to Frame4 each time the panel opens.
constexpr TwipsRect kOpenPlace{360, 240, 11535, 5775};

// Linear search that returns the first row with this name, or nullptr when none has it.
template <typename Row, size_t N>
const Row* findRow(const Row (&rows)[N], std::string_view name)
{
    for (const Row& r : rows)
        if (r.name == name) return &r;
    return nullptr;
}

} // namespace

// Both are held by reference and must outlive the model.
SettingsPanelModel::SettingsPanelModel(Settings& settings, WindowControls& controls)
    : m_s(settings), m_controls(controls)
{
}

void SettingsPanelModel::refresh()
{
    const PanelState& p = m_s.panel;
    for (const OptionControl& o : kOptions) {
        // Ticked only when the record's shown value equals this option's member.
        const bool on = o.shown(m_s) == o.member;
        if (m_controls.checked(o.name) != on) m_controls.setChecked(o.name, on);
    }
    for (const CheckControl& c : kChecks) {
        const bool on = m_s.*c.field != 0;
        if (m_controls.checked(c.name) != on) m_controls.setChecked(c.name, on);
        // Enabling is sent on every refresh, changed or not.
        m_controls.setEnabled(c.name, !c.enabled || p.*c.enabled);
    }
    for (const TextControl& t : kTexts) {
        const bool enabled = !t.enabled || p.*t.enabled;
        // Converted before the comparison, because the control's copy is UTF-8.
        const std::string shown = cp1254ToUtf8(m_s.*t.field);
        if (m_controls.text(t.name) != shown) m_controls.setText(t.name, shown);
        m_controls.setEnabled(t.name, enabled);
        // A caption follows the enabling of its box.
        if (!t.caption.empty()) m_controls.setEnabled(t.caption, enabled);
    }
    const std::string stars = cp1254ToUtf8(m_s.YildizAyari);
    if (m_controls.text("Combo3") != stars) m_controls.setText("Combo3", stars);

    // Visibility is always sent, whatever the copy holds.
    for (std::string_view name : kSekonicGroups) m_controls.setVisible(name, p.sekonicGroups);
    m_controls.setVisible("Frame10", p.hataDurumunda);
    m_controls.setVisible("Frame6", p.ciftYuzluKagit);
    for (std::string_view name : kNanhaoGroups) m_controls.setVisible(name, p.nanhaoGroups);
}

// The opening rules change the record first, then refresh() shows the result, and only then is the
// panel placed and made visible, so it never appears with stale controls.
void SettingsPanelModel::open()
{
    openPanel(m_s);
    refresh();
    m_controls.setRect("Frame4", kOpenPlace);
    m_controls.setVisible("Frame4", true);
}

void SettingsPanelModel::hide() { m_controls.setVisible("Frame4", false); }

// Reads the model's copy of Frame4, not the view.
bool SettingsPanelModel::isOpen() const { return m_controls.visible("Frame4"); }

void SettingsPanelModel::windowActivated()
{
    // The activation rules run first, then refresh() shows what they changed.
    mainWindowActivated(m_s);
    refresh();
}

bool SettingsPanelModel::press(std::string_view control)
{
    if (control == "Command4") {
        // Returns true even when no onOk is set.
        if (onOk) onOk();
        return true;
    }
    if (const OptionControl* o = findRow(kOptions, control)) {
        // The option's own member number tells the rule which choice was clicked; refresh() then
        // shows the options that follow from it.
        o->rule(m_s, o->member);
        refresh();
        return true;
    }
    if (const CheckControl* c = findRow(kChecks, control)) {
        // A click turns the box over; the view shows what the model decided.
        const bool on = m_s.*c->field == 0;
        m_controls.setChecked(control, on);
        // checkChanged repeats the tick in the copy and applies the value.
        return checkChanged(control, on);
    }
    // Text boxes and every control outside the tables end up here.
    return false;
}

bool SettingsPanelModel::checkChanged(std::string_view control, bool checked)
{
    const CheckControl* c = findRow(kChecks, control);
    if (c == nullptr) return false;
    // The copy follows the view even when the record needs no change.
    m_controls.noteChecked(control, checked);
    const int value = checked ? 1 : 0;
    // A repeated event does nothing more. A field holding 2 with checked true does not match 1, so
    // it is rewritten as 1.
    if (m_s.*c->field == value) return true;
    if (!c->rule) {
        m_s.*c->field = value;
        return true;
    }
    // The rule gets 1 or 0 and may change other fields or PanelState flags, which refresh() then
    // shows.
    c->rule(m_s, value);
    refresh();
    return true;
}

bool SettingsPanelModel::textChanged(std::string_view control, std::string_view text)
{
    const TextControl* t = findRow(kTexts, control);
    if (t == nullptr) return false;
    m_controls.noteText(control, text);
    const std::string value = utf8ToCp1254(text);
    // Without a rule, nothing is refreshed: the box already shows what was typed.
    if (!t->rule) {
        m_s.*t->field = value;
        return true;
    }
    t->rule(m_s, value);
    refresh();
    return true;
}

bool SettingsPanelModel::picked(std::string_view control, std::string_view entry)
{
    if (control != "Combo3") return false;
    // Noted rather than set, so refresh() finds Combo3 already showing the entry and sends nothing
    // unless the rule stored something else.
    m_controls.noteText(control, entry);
    selectCombo3(m_s, utf8ToCp1254(entry));
    refresh();
    return true;
}

} // namespace tarvel
