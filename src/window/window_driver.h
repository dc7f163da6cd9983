#pragma once
// How a test works a view as an operator would, the same way for every view: one table
// of window cases runs against the Qt view and the Win32 view alike. A driver sends its
// platform's own messages (clicks, typing, keys) to the view's controls and reads back
// what the view shows; the questions are answered by the scripted Dialogs the test
// gave the view.
#include "window/controls.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tarvel {

class WindowDriver {
public:
    virtual ~WindowDriver() = default;

    // Clicks a control (button, option, check box, the logo). A control that is
    // disabled or hidden as the view shows it is refused: false, and no message sent.
    virtual bool press(std::string_view control) = 0;
    // Replaces a box's text as typing would (the length limit applies); refused like
    // press.
    virtual bool type(std::string_view control, std::string_view text) = 0;
    // Picks an entry of a list (Combo1, Combo3); refused like press.
    virtual bool pick(std::string_view control, std::string_view entry) = 0;
    // A key pressed and released in the control that has the focus (kKeyEscape,
    // kKeyEnter, kKey4 of window_model.h).
    virtual void key(int key, bool ctrl = false, bool shift = false) = 0;
    // Moves the focus to a control (and so away from the one that had it).
    virtual void focus(std::string_view control) = 0;
    // Moves the focus to a control as focus() does and tells whether an operator sees
    // where it went: the control has it, and the view draws the control otherwise than
    // just before, in colours that stand out from the old ones (a focus frame, a
    // highlight; kFocusContrast of window/contrast.h), or a text box shows its caret.
    virtual bool focusIsVisible(std::string_view control) = 0;

    // What the view shows: texts in UTF-8 with lines separated by "\n"; "Form1" is the
    // window's title.
    virtual std::string text(std::string_view control) const = 0;
    virtual bool isEnabled(std::string_view control) const = 0;
    virtual bool isVisible(std::string_view control) const = 0;
    virtual bool isChecked(std::string_view control) const = 0;
    // The control that has the keyboard focus, by its table name; empty for none.
    virtual std::string focused() const = 0;
    // Where the control lies within its parent, in the view's pixels, and the view's
    // dots per inch: the tables' twips become those pixels by pixelRect (controls.h).
    virtual PixelRect pixels(std::string_view control) const = 0;
    virtual int dpi() const = 0;
    // The program ended and the window is gone.
    virtual bool ended() const = 0;
    // The program folder the window was started on (its layouts and data files).
    virtual std::filesystem::path folder() const = 0;
};

} // namespace tarvel
