#pragma once
// The main window in Qt: a view of the window model (window/window_model.h). It makes
// its controls from the tables, paints the model's pictures, turns Qt's events into the
// model's and shows the model's questions in Qt's boxes. Everything the window decides
// is the model's.
#include "app/about_box.h"
#include "app/cls_dialog.h"
#include "app/qt_controls.h"
#include "app/qt_dialogs.h"
#include "run/program.h"
#include "window/window_model.h"

#include <QDialog>
#include <QPointer>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

class QTimer;

namespace tarvel {

class PreviewPicture;
class SettingsPanel;

class MainWindow : public QDialog {
public:
    // Makes the controls and runs the start-up. Without dialogs the window shows Qt's
    // boxes (answered by hooks() when set); a test may give its own.
    MainWindow(const std::filesystem::path& folder, ReaderLinkFactory makeLink, QWidget* parent = nullptr,
               Dialogs* dialogs = nullptr);
    ~MainWindow() override;

    MainWindowModel& model() { return *m_model; }
    Program& program() { return m_model->program(); }
    DialogHooks& hooks() { return m_hooks; }
    ClsDialog& clsDialog() { return m_clsDialog; }
    Operator& op() { return m_model->op(); }
    SettingsPanel& settingsPanel() { return *m_panel; }
    PreviewPicture& preview() { return *m_preview; }
    AboutBox* aboutBox() const { return m_about; }

    using State = MainWindowModel::State;
    State state() const { return m_model->state(); }
    // True once the program has ended (exit, or a condition of the run that ends it).
    bool ended() const { return m_model->ended(); }

    void setReplay(const std::filesystem::path& capture) { m_model->setReplay(capture); }
    void activate();
    // The window centred in its screen's work area and kept inside it.
    void placeOnScreen();
    void Marka_Ayarla() { m_model->Marka_Ayarla(); }
    void Lisan_Uygula() { m_model->Lisan_Uygula(); }
    void okAction() { m_model->okAction(); }
    void pauseTimerTick() { m_model->pauseTimerTick(); }
    void openAboutBox() { m_model->openAboutBox(); }

protected:
    void reject() override; // Esc presses Stop
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    class View;
    class Events;
    class AboutEvents;

    std::string focusedControl() const;

    DialogHooks m_hooks;
    ClsDialog m_clsDialog;
    std::unique_ptr<Dialogs> m_ownDialogs;
    std::unique_ptr<View> m_view;
    std::unique_ptr<Events> m_events;
    std::unique_ptr<AboutEvents> m_aboutEvents;
    std::unique_ptr<MainWindowModel> m_model;

    SettingsPanel* m_panel = nullptr;
    PreviewPicture* m_preview = nullptr;
    std::map<std::string, QTimer*, std::less<>> m_timers;
    QPointer<AboutBox> m_about;
    bool m_centred = false;
};

} // namespace tarvel
