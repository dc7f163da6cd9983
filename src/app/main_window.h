#pragma once
// The main window: the layout list and its preview, the commands Read, Stop, Settings
// and exit, the counters and the stop-after box, the result area and the last-record
// panel, the language button, the settings panel and the right-hand strip with the
// logo and the about button. It owns the Program (settings, layout, run tables and
// state) and drives the reading run through its Operator.
#include "app/about_box.h"
#include "app/cls_dialog.h"
#include "app/qt_operator.h"
#include "run/program.h"
#include "run/reader_link.h"
#include "window/window_model.h"

#include <QDialog>
#include <QPointer>

#include <filesystem>
#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;

namespace tarvel {

class PreviewPicture;
class SettingsPanel;

class MainWindow : public QDialog {
public:
    // Start-up: the folder becomes the current folder, the counters and the stop
    // request are cleared, the settings are loaded and applied.
    MainWindow(const std::filesystem::path& folder, ReaderLinkFactory makeLink, QWidget* parent = nullptr);
    ~MainWindow() override;

    Program& program() { return m_program; }
    DialogHooks& hooks() { return m_hooks; }
    ClsDialog& clsDialog() { return m_clsDialog; }
    Operator& op() { return *m_op; }
    SettingsPanel& settingsPanel() { return *m_panel; }
    PreviewPicture& preview() { return *m_preview; }
    AboutBox* aboutBox() const { return m_about; }

    enum class State { Idle, Running, Settings };
    State state() const;
    // True once the program has ended (exit, or a condition of the run that ends it).
    bool ended() const { return m_ended; }

    // Read takes its sheets from this capture instead of the reader (each Read from its
    // first sheet), and the title says so.
    void setReplay(const std::filesystem::path& capture);

    // Activation: Nanhao groups hidden while "Sekonic" is selected, the window narrowed
    // to 11880 twips, the focus on the layout list. Runs each time the window becomes
    // active.
    void activate();
    // The maker colours and OkuyucuMarka.
    void Marka_Ayarla();
    // Captions in the language of the setting Lisan.
    void Lisan_Uygula();
    // The OK action of the settings panel: enabling, panel hidden, settings saved.
    void okAction();
    // One tick of the pause timer Timer2.
    void pauseTimerTick();
    void openAboutBox();

protected:
    void reject() override; // Esc presses Stop
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void loadSettingsAtStart();
    void fillLayoutList(bool withRtf);
    void setEnabling(State state);
    void readCommand();
    void replayCommand();
    QString replayTitle() const;
    void stopCommand();
    void exitCommand();
    void settingsCommand();
    void languageCommand();
    void deleteLayoutCommand();
    void previewLayout();
    void endProgram();

    QPushButton* button(const char* name) const;

    Program m_program;
    ReaderLinkFactory m_makeLink;
    std::unique_ptr<ReaderLink> m_link;
    std::filesystem::path m_replay;
    DialogHooks m_hooks;
    ClsDialog m_clsDialog;
    std::unique_ptr<QtOperator> m_op;

    SettingsPanel* m_panel = nullptr;
    PreviewPicture* m_preview = nullptr;
    QComboBox* m_combo1 = nullptr;
    QLineEdit* m_text13 = nullptr;
    QTimer* m_timer1 = nullptr;
    QTimer* m_timer2 = nullptr;
    QPointer<AboutBox> m_about;

    bool m_running = false;
    bool m_panelOpen = false;
    bool m_ended = false;
    bool m_centred = false;
};

} // namespace tarvel
