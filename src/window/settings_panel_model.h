#pragma once
// The settings panel Frame4 as a model: its controls show one Settings record. What the
// operator changes goes into the record through the panel's rules
// (settings/settings_rules.h), and refresh() shows the record again, with the groups
// and boxes the rules leave shown and enabled. Only the window's OK action turns the
// record into mirrors and the settings file.
#include "settings/settings.h"

#include <functional>
#include <string_view>

namespace tarvel {

class WindowControls;

class SettingsPanelModel {
public:
    // controls: the state of the window the panel lies in (the model's copy, which
    // passes every change on to the view).
    SettingsPanelModel(Settings& settings, WindowControls& controls);

    // Shows the record: the options selected, boxes ticked, texts, the groups the rules
    // show, the boxes they enable.
    void refresh();
    // Opening: the separator and density rules, placed at 360, 240 of the window and
    // shown, then the extension rule. The window disables its commands itself.
    void open();
    void hide();
    bool isOpen() const;
    // The window's activation: the four Nanhao groups are hidden while "Sekonic" is
    // selected, so they do not lie over the Sekonic groups.
    void windowActivated();

    // Events of the panel's controls (the model has checked that they can act). False
    // when the control is none of the panel's.
    bool press(std::string_view control);
    bool checkChanged(std::string_view control, bool checked);
    bool textChanged(std::string_view control, std::string_view text);
    bool picked(std::string_view control, std::string_view entry);

    // OK (Command4) runs this; the window saves and re-enables.
    std::function<void()> onOk;

private:
    Settings& m_s;
    WindowControls& m_controls;
};

} // namespace tarvel
