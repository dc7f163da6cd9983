#pragma once
// The settings panel Frame4 in Qt: a group box holding the panel's controls, made from
// the window's table. Inside the main window its controls' events go to the window's
// model; standing alone (tests), it holds a model of its own over a Settings record
// (window/settings_panel_model.h).
#include "app/qt_controls.h"
#include "settings/settings.h"

#include <QGroupBox>

#include <functional>
#include <memory>

namespace tarvel {

class SettingsPanelModel;
class WindowControls;

class SettingsPanel : public QGroupBox {
public:
    // The panel alone, showing the record; OK runs onOk.
    SettingsPanel(Settings& settings, QWidget* parent);
    // The panel of the main window: events go to the window.
    SettingsPanel(QWidget* parent, ControlEvents& events);
    ~SettingsPanel() override;

    // The model that shows the record through this panel (the window's, once it is made).
    void bind(SettingsPanelModel& model) { m_model = &model; }

    // Shows the record: values, the groups the rules show, the boxes they enable.
    void refresh();
    // Opening: the separator and density rules, placed at 360, 240 of the window and
    // shown, then the extension rule. The window disables its commands itself.
    void open();
    // The window's activation: the four Nanhao groups are hidden while "Sekonic" is
    // selected, so they do not lie over the Sekonic groups.
    void windowActivated();

    // OK (Command4) of the panel standing alone runs this; the window saves and
    // re-enables.
    std::function<void()> onOk;

private:
    class OwnEvents;
    void make(ControlEvents& events);

    SettingsPanelModel* m_model = nullptr;
    // The panel standing alone.
    std::unique_ptr<QtControlView> m_ownView;
    std::unique_ptr<WindowControls> m_ownControls;
    std::unique_ptr<SettingsPanelModel> m_ownModel;
    std::unique_ptr<OwnEvents> m_ownEvents;
};

} // namespace tarvel
