#pragma once
// The Win32 controls of one window, made from the model's control table: positions in
// twips turned into the screen's pixels, the table's fonts and colours, frames and
// pictures as containers of their own class. The window that owns a Form hands it the
// colour, drawing and painting messages its controls send.
#include "win32/fonts.h"
#include "win32/guard.h"
#include "window/controls.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

namespace tarvel {
class PixelPicture;
}

namespace tarvel::win32 {

class Form;

struct Control {
    const ControlRow* desc = nullptr;
    Form* form = nullptr;
    Control* parent = nullptr; // the frame or picture it lies in
    HWND hwnd = nullptr;
    int id = 0;
    TwipsRect rect; // where the model placed it last
    // Colours the model set; unset: the table's, then (for labels, options, check boxes,
    // frames, pictures and lines) the parent's, else the system's.
    std::optional<Rgb> background;
    std::optional<Rgb> foreground;
    const PixelPicture* picture = nullptr; // what the model drew, for a picture
};

// The colour to draw a control with: COLORREF of an Rgb.
constexpr COLORREF colorRef(Rgb c) { return RGB(c.r, c.g, c.b); }

class Form {
public:
    // errors: where the controls' own window procedure reports what it caught.
    Form(const FormTable& table, FontCache& fonts, const ErrorSink& errors);
    ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // Makes every control of the table as children of window, at dpi.
    void create(HWND window, int dpi);
    // Places every control and sets its font again at another DPI.
    void relayout(int dpi);
    // Forgets the controls (their window is gone).
    void clear();

    HWND window() const { return m_window; }
    const ErrorSink& errors() const { return m_errors; }
    int dpi() const { return m_dpi; }
    const FormTable& table() const { return m_table; }

    Control* find(std::string_view name);
    const Control* find(std::string_view name) const;
    // The control a window belongs to: itself, or the control holding it (the edit box
    // inside a combo box).
    Control* fromWindow(HWND w);
    Control* fromId(int id);
    const std::vector<std::unique_ptr<Control>>& controls() const { return m_controls; }

    void place(Control& c, const TwipsRect& rect);
    int px(int twips) const;
    // The client size of the window in pixels for a size in twips.
    SIZE clientSize(int widthTwips, int heightTwips) const;

    // Colours. The form's own background: the table's until the model sets one.
    std::optional<Rgb> formBackground;
    std::optional<Rgb> backgroundOf(const Control& c) const { return colourOf(c, true); }
    std::optional<Rgb> foregroundOf(const Control& c) const { return colourOf(c, false); }
    HBRUSH brush(Rgb colour);
    HBRUSH formBrush();
    void setColours(Control& c, Rgb background, Rgb text);

    // The button Enter presses; drawn with a dark border.
    std::string defaultButton;

    // The messages a window of the form answers alike: its controls' colours (sent to
    // the window or handed on by a container), owner-drawn buttons, its background,
    // its default button. True when handled, with the result.
    bool handleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool drawItem(const DRAWITEMSTRUCT& item);

    // Paints a container: a frame's border and caption, a picture's pixels and printed
    // lines, or a plain fill.
    void paintContainer(Control& c, HDC dc);
    HFONT fontOf(const Control& c);

private:
    HWND makeWindow(Control& c, HWND parent);
    void fitComboHeight(Control& c);
    void raiseOverOverlapped(Control& c);
    std::optional<Rgb> colourOf(const Control& c, bool background) const;

    const FormTable& m_table;
    FontCache& m_fonts;
    const ErrorSink& m_errors;
    HWND m_window = nullptr;
    HWND m_tooltips = nullptr;
    int m_dpi = 96;
    std::vector<std::unique_ptr<Control>> m_controls;
    std::map<std::string, Control*, std::less<>> m_byName;
    std::map<HWND, Control*> m_byWindow;
    std::map<COLORREF, HBRUSH> m_brushes;
};

// The window class of frames, pictures and lines: registered once per process.
const wchar_t* containerClass();

// Control identifiers start here, above IDOK and IDCANCEL and the dialog's own.
inline constexpr int kFirstControlId = 1000;

} // namespace tarvel::win32
