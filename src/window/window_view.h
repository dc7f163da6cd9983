#pragma once
// What the window model asks of a view. A view creates the controls of the tables
// (window/controls.h) with their design state, then shows whatever the model sets
// here; it decides nothing itself. Controls are named as in the tables; "Form1" is the
// main window itself (its text is the title). Unknown names are ignored. Texts are
// UTF-8 with lines separated by "\n" (a view turns them into its own line ends).
#include "common/operator.h"
#include "window/controls.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

class PixelPicture;

class WindowView {
public:
    virtual ~WindowView() = default;

    // A caption, a box's text, a label's text; for Combo1 its edit text; for a
    // drop-down list (Combo3) the entry of that text is selected, or none.
    virtual void setText(std::string_view control, std::string_view text) = 0;
    virtual void setEnabled(std::string_view control, bool enabled) = 0;
    virtual void setVisible(std::string_view control, bool visible) = 0;
    // Check boxes and option buttons. The model unchecks the other options of a group
    // itself.
    virtual void setChecked(std::string_view control, bool checked) = 0;
    virtual void setColours(std::string_view control, Rgb background, Rgb text) = 0;
    // Moves a control within its parent; for "Form1" only the width and height count
    // (the client area; the left edge stays where it is).
    virtual void setRect(std::string_view control, const TwipsRect& rect) = 0;
    // The entries of a list (Combo1), in order; its text is left as it is.
    virtual void setItems(std::string_view control, const std::vector<std::string>& items) = 0;
    virtual void setFocus(std::string_view control) = 0;
    // The button Enter presses from now on.
    virtual void setDefaultButton(std::string_view control) = 0;
    // The picture's pixels (and printed text) changed: paint them again, now or at the
    // next paint.
    virtual void repaint(std::string_view picture, const PixelPicture& contents) = 0;

    // "Timer1", "Timer2": ticks every intervalMs until stopped; a started timer starts
    // again with the new interval. Each tick calls the model's timerTick.
    virtual void startTimer(std::string_view timer, int intervalMs) = 0;
    virtual void stopTimer(std::string_view timer) = 0;

    // The about box: made from its table and shown without blocking the main window,
    // or brought forward when it is open already.
    virtual void showAboutBox() = 0;
    // The about box closed and unloaded (its "&Kapat").
    virtual void closeAboutBox() = 0;

    // Runs the window's pending events (Stop, Esc, the timers, painting) and returns:
    // the reading run calls it at every sheet and inside every wait.
    virtual void pumpEvents() = 0;
    // The program ends: close the windows and leave the event loop.
    virtual void quit() = 0;
};

} // namespace tarvel
