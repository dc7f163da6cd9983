#pragma once
// Works the Win32 view as an operator would, by the messages Windows sends for a click,
// typing, a picked entry, a key or a focus move, and reads back what the controls show.
// A control that is disabled or hidden (itself or a frame it lies in) is refused, as
// the mouse and keyboard would refuse it.
#include "win32/main_window.h"
#include "window/window_driver.h"

#include <string>
#include <string_view>

#include <windows.h>

namespace tarvel::test {

class Win32Driver final : public WindowDriver {
public:
    explicit Win32Driver(win32::MainWindowView& view) : m_view(view) {}

    bool press(std::string_view control) override;
    bool type(std::string_view control, std::string_view text) override;
    bool pick(std::string_view control, std::string_view entry) override;
    void key(int key, bool ctrl = false, bool shift = false) override;
    void focus(std::string_view control) override;
    bool focusIsVisible(std::string_view control) override;

    std::string text(std::string_view control) const override;
    bool isEnabled(std::string_view control) const override;
    bool isVisible(std::string_view control) const override;
    bool isChecked(std::string_view control) const override;
    std::string focused() const override;
    PixelRect pixels(std::string_view control) const override;
    int dpi() const override { return m_view.dpi(); }
    bool ended() const override { return m_view.ended(); }
    std::filesystem::path folder() const override { return m_view.model().folder(); }

    // The about box's controls, by their table names; false or empty while it is shut.
    bool pressInAbout(std::string_view control);
    std::string aboutText(std::string_view control) const;
    PixelRect aboutPixels(std::string_view control) const;

    // The window's pending messages handled, as the message loop would.
    void settle();
    // Where a window lies within its parent in pixels; a top-level window's client area.
    PixelRect pixelsOf(HWND w) const;

private:
    // The window that takes a click or typing: the control's, or a combo box's edit box.
    HWND target(std::string_view control) const;
    bool canAct(HWND w) const;
    bool click(HWND w);

    win32::MainWindowView& m_view;
};

// A window's text in UTF-8 with "\n" line ends.
std::string windowTextOf(HWND w);

} // namespace tarvel::test
