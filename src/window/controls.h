#pragma once
// The control tables of the program's two windows: the main window (with the settings
// panel Frame4 inside it) and the about box frmhakkimizda. A view creates its controls
// from these rows and nothing else decides where a control lies, how it looks or what
// it says before the model speaks. Texts are UTF-8; "&" marks an access key and "&&"
// shows one ampersand. Positions are twips within the parent control (a frame or a
// picture) or, without a parent, within the window's client area.
#include "common/operator.h"

#include <optional>
#include <span>
#include <string_view>

namespace tarvel {

// The model's pictures and the twips of the tables meet the screen at 15 twips to a
// pixel (96 dots per inch); a view at another resolution scales by its own DPI.
inline constexpr int kTwipsPerPixel = 15;
constexpr int twipsToPx(int twips) { return (twips + 7) / kTwipsPerPixel; }

enum class ControlKind {
    Label,        // static text
    Button,       // command button
    CheckBox,     // a box with its caption; the model decides its state (not an auto box)
    Option,       // option button; the options with the same parent are one exclusive group
    TextBox,      // one-line text box
    TextArea,     // multi-line text box
    Combo,        // editable drop-down list (the layout list Combo1)
    DropDownList, // drop-down list of fixed entries (Combo3)
    ListBox,      // list box (the hidden List1)
    Frame,        // group box with a caption; the parent of the controls inside it
    Picture,      // picture box: painted from the model's picture of the same name, or,
                  // for a picture that holds other controls, filled with its background
    Line,         // a straight line, drawn as a filled rectangle of its colour
    Browser,      // the older edition's web browser: never shown, never loads a page
};

struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

struct FontChoice {
    std::string_view face = {}; // "Arial", "MS Sans Serif", "Courier New"
    int centipoints = 825;      // 975 is 9.75 pt
    bool bold = false;
    friend bool operator==(const FontChoice&, const FontChoice&) = default;
};

// A view that lacks a face uses the first of these it has, then its own default.
inline constexpr std::string_view kSansFallbacks[] = {"Arial", "Liberation Sans", "DejaVu Sans", "Tahoma"};
inline constexpr std::string_view kMonoFallbacks[] = {"Courier New", "Liberation Mono", "DejaVu Sans Mono"};

enum ControlFlag : unsigned {
    kHidden = 1u << 0,        // not visible at start
    kDisabled = 1u << 1,      // disabled at start
    kDefaultButton = 1u << 2, // Enter presses it
    kCancelButton = 1u << 3,  // Esc presses it
    kBorder = 1u << 4,        // a single flat border
    kAlignRight = 1u << 5,
    kAlignCentre = 1u << 6,
    kReadOnly = 1u << 7,
    kScrollBars = 1u << 8, // both scroll bars, no wrapping (TextArea)
    kVScrollBar = 1u << 9, // a vertical scroll bar, lines wrapped (TextArea)
    kWordWrap = 1u << 10,  // a label's text wraps at its width
    kNoPrefix = 1u << 11,  // a label that shows data: "&" is no access key there
    kClickable = 1u << 12, // a click on it is a command (the logo picture)
};

struct ControlRow {
    std::string_view name = {};   // "Command1", "Option2(9)": the view's object name
    std::string_view parent = {}; // "" (the window), or the frame or picture it lies in
    ControlKind kind = ControlKind::Label;
    TwipsRect rect;
    FontChoice font;
    // Unset: the parent's colours (the system's for a control of the window itself).
    std::optional<Rgb> background = {};
    std::optional<Rgb> foreground = {};
    std::string_view text = {}; // the design caption or initial text
    int maxLength = 0;          // text boxes: the most characters typing may give; 0 no limit
    unsigned flags = 0;         // ControlFlag
    std::string_view tooltip = {};
    std::span<const std::string_view> items = {}; // entries of a fixed drop-down list

    bool has(ControlFlag f) const { return (flags & f) != 0; }
};

struct FormTraits {
    std::string_view name = {};    // "Form1", "frmhakkimizda"
    std::string_view caption = {}; // the design title
    int width = 0;                 // client area in twips
    int height = 0;
    std::optional<Rgb> background = {}; // unset: the system's
    bool titleButtons = false;          // close button (the about box); the main window has none
    std::string_view defaultButton = {};
    std::string_view cancelButton = {};
};

struct FormTable {
    FormTraits form = {};
    std::span<const ControlRow> controls = {}; // parents before their children
};

// The tables of this build's edition.
const FormTable& mainWindowTable();
const FormTable& aboutBoxTable();

// The row of a control, or nullptr.
const ControlRow* findControl(const FormTable& table, std::string_view name);

// The window's width after activation: 11880 twips for the current edition, which hides
// the right-hand strip; the older edition keeps its design width.
int activeWindowWidth();

// Named colours of the design.
inline constexpr Rgb kSekonicBlue{0, 0, 192};
inline constexpr Rgb kNanhaoGreen{0, 64, 0};
inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kCyan{0, 255, 255};
inline constexpr Rgb kPaleYellow{255, 255, 128};
inline constexpr Rgb kPanelColour{0, 192, 192};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};

} // namespace tarvel
