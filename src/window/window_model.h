#pragma once
// The main window as a model: it owns the Program (settings, layout, run tables and
// state), the state of every control, the pictures, the timers' effects and the
// reading run's Operator, and decides everything the window does. A view (Qt, Win32,
// a test's) makes the controls from the tables, reports what the operator does through
// the event calls below and shows what the model sets through WindowView. Questions of
// the run reach the operator through Dialogs.
//
// The model checks enabling itself: an event for a control that is disabled (or lies
// in a disabled frame) does nothing, whatever message reached the view. A condition that ends the program (ProgramEnd)
// is caught at the end of the event that raised it: the run's files are closed, the view is asked to quit.
#include "common/operator.h"
#include "run/program.h"
#include "run/reader_link.h"
#include "window/controls.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

class DataFileChooser;
class Dialogs;
class PixelPicture;
class SettingsPanelModel;
class WindowControls;
class WindowView;

// The reader link of the window's runs, made at the first Read and kept (the serial
// port stays open between runs).
using ReaderLinkFactory = std::function<std::unique_ptr<ReaderLink>(Program&, Operator&)>;

// Key codes as Windows numbers them (Qt's for these keys are the same).
inline constexpr int kKeyEnter = 0x0D;
inline constexpr int kKeyEscape = 0x1B;
inline constexpr int kKey4 = 0x34; // the digit key 4 of the main keyboard
inline constexpr int kKeyTab = 0x09;

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

class MainWindowModel {
public:
    // Makes nothing visible yet: the view makes its controls from the tables, then calls
    // startUp().
    MainWindowModel(std::filesystem::path folder, WindowView& view, Dialogs& dialogs, ReaderLinkFactory makeLink);
    ~MainWindowModel();
    MainWindowModel(const MainWindowModel&) = delete;
    MainWindowModel& operator=(const MainWindowModel&) = delete;

    // Start-up: the counters and the stop request cleared, the settings loaded and
    // applied (captions, pause timer, maker colours, the layout list and its stored
    // text, which is previewed), a settings file problem reported.
    void startUp();

    // ---- Events a view reports, by control name ----
    // A click: a button's command, an option selected, a check box turned over, the
    // logo clicked.
    void press(std::string_view control);
    // A check box's state as the view now shows it (a view whose boxes turn over by
    // themselves reports the new state here instead of press); nothing when the model
    // holds that state already.
    void checkChanged(std::string_view control, bool checked);
    // The operator changed a box's text (or Combo1's edit text); nothing when the model
    // holds that text already.
    void textChanged(std::string_view control, std::string_view text);
    // An entry picked from a list (Combo1, Combo3).
    void picked(std::string_view control, std::string_view entry);
    // The focus moved from the control to another control of this window (not to
    // another window).
    void focusLeft(std::string_view control);
    // A key went down or up; focused is the control that has the focus. Esc presses the
    // Stop button, Enter the default button (or the focused button); Ctrl+4 released
    // in the layout list switches on the raw replies. True when the model used the key.
    bool keyDown(std::string_view focused, int key, KeyModifiers modifiers);
    void keyUp(std::string_view focused, int key, KeyModifiers modifiers);
    void timerTick(std::string_view timer);
    // The window became the active window.
    void activated();
    // The system asks to close the window: true only once the program has ended (the
    // window is left through exit).
    bool closeRequested() const;
    // A click in the about box, by its control's name ("Command1" closes it), and the
    // about box closed by the system.
    void aboutPress(std::string_view control);
    void aboutClosed();

    // ---- Commands (what the buttons run) ----
    void readCommand();
    void stopCommand();
    void settingsCommand();
    void exitCommand();
    void languageCommand();
    void deleteLayoutCommand();
    void openAboutBox();
    // The settings panel's OK: enabling, panel hidden, settings saved and applied.
    void okAction();
    // The window's activation steps.
    void activate();
    void Marka_Ayarla();
    void Lisan_Uygula();
    void pauseTimerTick();

    // The levels page of the capture kept beside the data file of the last Read, with
    // the layout in the layout box: written beside the capture (NAME.cap.html) and
    // opened in the system's browser through Dialogs. A message instead when there is
    // no data file yet, no capture, a layout the capture cannot serve, or no browser.
    void levelsPageCommand();

    // Read takes its sheets from this capture instead of the reader (each Read from its
    // first sheet), and the title says so.
    void setReplay(const std::filesystem::path& capture);
    // "Kayıttan Oku": a capture chosen, then Read on its sheets once (the layout and the
    // data file as for Read).
    void replayFromWindow();
    // Tab and Shift+Tab while the settings panel is open: the next or previous control
    // of the panel that takes the focus, round and round; empty when the panel is shut.
    std::string nextPanelStop(std::string_view focused, bool backwards) const;

    // ---- State ----
    enum class State { Idle, Running, Settings };
    State state() const;
    bool ended() const { return m_ended; }
    bool aboutBoxOpen() const { return m_aboutOpen; }
    Program& program() { return m_program; }
    const Program& program() const { return m_program; }
    // The Operator of the window's runs (dialogs, display, pumping).
    Operator& op();
    // What the model holds for every control: texts, enabling, visibility, checks.
    const WindowControls& controls() const { return *m_controls; }
    SettingsPanelModel& panel() { return *m_panel; }
    // "Picture1" (preview), "Picture2" (the blank one), "Picture3" (the older edition's
    // result picture), "Picture4" (logo); nullptr for any other name.
    const PixelPicture* picture(std::string_view name) const;
    // clsDialog of the Read command, which remembers the last data file chosen.
    DataFileChooser& chooser();
    // The window's title as shown (with the replay's note).
    std::string title() const;
    const std::filesystem::path& folder() const { return m_program.folder; }

private:
    class RunOperator;
    friend class RunOperator;

    void setEnabling(State state);
    void setRunning(bool running);
    void fillLayoutList(bool withRtf);
    void setLayoutText(const std::string& text);
    void previewLayout();
    void replayCommand();
    void showTitle();
    // This run's status line while it goes on, its summary once ended (with the replay's
    // banner); the count of sheets already in the data file; the file the shown record
    // came from. Each in the interface language.
    void showRunStatus();
    void showFileCount();
    void showCountsNote();
    void showRecordSource();
    void endProgram();
    // Runs a command, catching the end of the program at its boundary.
    void guarded(const std::function<void()>& command);
    bool canAct(std::string_view control) const;
    Answer ask(const std::string& utf8, Buttons buttons, Icon icon);

    Program m_program;
    WindowView& m_view;
    Dialogs& m_dialogs;
    ReaderLinkFactory m_makeLink;
    std::unique_ptr<ReaderLink> m_link;
    std::filesystem::path m_replay;
    std::filesystem::path m_replaying;  // the capture of the run going on
    std::optional<int32_t> m_fileCount; // Label14's number
    std::filesystem::path m_text14From, m_label8From;
    std::unique_ptr<WindowControls> m_controls;
    std::unique_ptr<SettingsPanelModel> m_panel;
    std::unique_ptr<RunOperator> m_op;
    std::unique_ptr<PixelPicture> m_preview;
    std::unique_ptr<PixelPicture> m_blank;
    std::unique_ptr<PixelPicture> m_result;
    std::unique_ptr<PixelPicture> m_logo;
    std::unique_ptr<DataFileChooser> m_chooser; // clsDialog

    bool m_running = false;
    bool m_panelOpen = false;
    bool m_ended = false;
    bool m_aboutOpen = false;
};

} // namespace tarvel
