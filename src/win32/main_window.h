#pragma once
// The Win32 view of the window model: the main window and the about box as native
// controls made from the model's tables. It turns the controls' messages into the
// model's events and shows what the model sets; it decides nothing itself. The model
// and its reading runs live on this window's thread: a run is one long command that
// lets the window's messages in through pumpEvents().
#include "win32/fonts.h"
#include "win32/form.h"
#include "win32/guard.h"
#include "window/window_model.h"
#include "window/window_view.h"

#include <filesystem>
#include <memory>
#include <string_view>

#include <windows.h>

namespace tarvel {
class Dialogs;
}

namespace tarvel::win32 {

class MainWindowView final : public WindowView {
public:
    // Makes the main window (hidden) with its controls and the model on it; start()
    // then runs the model's start-up and show() shows the window.
    MainWindowView(const std::filesystem::path& folder, Dialogs& dialogs, ReaderLinkFactory makeLink,
                   ErrorSink errors = {});
    ~MainWindowView() override;
    MainWindowView(const MainWindowView&) = delete;
    MainWindowView& operator=(const MainWindowView&) = delete;

    // The model's start-up: settings loaded and applied, the layout list filled.
    void start();
    // Shows the window centred on the screen at its design size; its activation then
    // narrows it.
    void show();
    // Runs the window's messages until the program ends; returns 0.
    int run();

    MainWindowModel& model() { return *m_model; }
    HWND window() const { return m_hwnd; }
    HWND aboutWindow() const { return m_aboutHwnd; }
    // A control's window by its table name (nullptr for none); "Form1" is the window.
    HWND control(std::string_view name) const;
    HWND aboutControl(std::string_view name) const;
    int dpi() const { return m_form.dpi(); }
    // The program ended and its windows are gone.
    bool ended() const { return m_hwnd == nullptr && m_model->ended(); }

    // One message of the thread, as the message loop handles it: keys to the model,
    // then the dialog keys (Tab, access keys), then the window it is for.
    void dispatch(MSG& message);

    // WindowView
    void setText(std::string_view control, std::string_view text) override;
    void setEnabled(std::string_view control, bool enabled) override;
    void setVisible(std::string_view control, bool visible) override;
    void setChecked(std::string_view control, bool checked) override;
    void setColours(std::string_view control, Rgb background, Rgb text) override;
    void setRect(std::string_view control, const TwipsRect& rect) override;
    void setItems(std::string_view control, const std::vector<std::string>& items) override;
    void setFocus(std::string_view control) override;
    void setDefaultButton(std::string_view control) override;
    void repaint(std::string_view picture, const PixelPicture& contents) override;
    void startTimer(std::string_view timer, int intervalMs) override;
    void stopTimer(std::string_view timer) override;
    void showAboutBox() override;
    void closeAboutBox() override;
    void pumpEvents() override;
    void quit() override;

private:
    // The window procedure of the main window and of the about box.
    template <HWND MainWindowView::*Window, LRESULT (MainWindowView::*Handle)(UINT, WPARAM, LPARAM)>
    static LRESULT CALLBACK windowProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMain(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleAbout(UINT message, WPARAM wParam, LPARAM lParam);
    void command(Control& c, int code);
    void resizeClient(HWND w, int widthTwips, int heightTwips, const POINT* topLeft);
    std::string focusedControl();
    void destroyWindows();

    ErrorSink m_errors;
    FontCache m_fonts;
    Form m_form;
    Form m_aboutForm;
    HWND m_hwnd = nullptr;
    HWND m_aboutHwnd = nullptr;
    std::unique_ptr<MainWindowModel> m_model;
    // While the view applies what the model set, the controls' notifications of it
    // are no operator's doing and are not reported back.
    int m_applying = 0;
    SIZE m_mainTwips{}; // the main window's client area as the model sized it

    bool m_shown = false;
};

} // namespace tarvel::win32
