/*
 * Builds the Frame4 group box from the window's table. Its control events go either to the events
 * the caller gives or, when the panel stands alone, through OwnEvents to a model of its own.
 * refresh, open and windowActivated pass to whichever model is bound and do nothing while none is.
 */
#include "app/settings_panel.h"

#include "window/settings_panel_model.h"
#include "window/window_controls.h"

namespace tarvel {

// The events of the panel standing alone, to its own model; a control that cannot act
// is passed over, as the window's model does.
class SettingsPanel::OwnEvents : public ControlEvents {
public:
    OwnEvents(SettingsPanelModel& model, const WindowControls& controls) : m_model(model), m_controls(controls) {}
    void press(std::string_view control) override
    {
        if (m_controls.canAct(control)) m_model.press(control);
    }
    void checkChanged(std::string_view control, bool checked) override
    {
        if (m_controls.canAct(control)) m_model.checkChanged(control, checked);
    }
    void textChanged(std::string_view control, std::string_view text) override
    {
        // Only a text that differs from what the controls already hold reaches the model.
        if (m_controls.canAct(control) && m_controls.text(control) != text) m_model.textChanged(control, text);
    }
    void picked(std::string_view control, std::string_view entry) override
    {
        if (m_controls.canAct(control)) m_model.picked(control, entry);
    }

private:
    SettingsPanelModel& m_model;
    const WindowControls& m_controls;
};

SettingsPanel::SettingsPanel(Settings& settings, QWidget* parent) : QGroupBox(parent)
{
    // Each part stands on the one before it: the view over this box, the controls over the view,
    // the model over the controls, then the events. The unique_ptr members are destroyed in
    // reverse order, so the events go first.
    m_ownView = std::make_unique<QtControlView>(*this);
    m_ownControls = std::make_unique<WindowControls>(mainWindowTable(), *m_ownView);
    m_ownModel = std::make_unique<SettingsPanelModel>(settings, *m_ownControls);
    // The model's OK calls onOk as it is when OK is pressed, so onOk can be set after
    // construction; if it is left empty, OK does nothing more.
    m_ownModel->onOk = [this] {
        if (onOk) onOk();
    };
    m_ownEvents = std::make_unique<OwnEvents>(*m_ownModel, *m_ownControls);
    m_model = m_ownModel.get();
    styleControl(*this, *findControl(mainWindowTable(), "Frame4"));
    // The controls are made only once the events exist, since make hands them over; refresh then
    // shows the record.
    make(*m_ownEvents);
    refresh();
}

// No model here, so refresh, open and windowActivated do nothing until bind is called.
SettingsPanel::SettingsPanel(QWidget* parent, ControlEvents& events) : QGroupBox(parent) { make(events); }

SettingsPanel::~SettingsPanel() { blockChildSignals(*this); }

void SettingsPanel::make(ControlEvents& events)
{
    setTitle(qs(findControl(mainWindowTable(), "Frame4")->text));
    createControls(mainWindowTable(), *this, "Frame4", events);
}

void SettingsPanel::refresh()
{
    if (m_model) m_model->refresh();
}

void SettingsPanel::open()
{
    if (m_model) m_model->open();
}

void SettingsPanel::windowActivated()
{
    if (m_model) m_model->windowActivated();
}

} // namespace tarvel
