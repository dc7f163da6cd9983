#include "win32/form.h"

#include "win32/dpi.h"
#include "win32/text.h"
#include "window/contrast.h"
#include "window/pictures.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <algorithm>
#include <cstdlib>

namespace tarvel::win32 {

namespace {

// The faces a missing one gives way to, in order.
std::vector<std::wstring> fallbacksFor(std::string_view face)
{
    std::vector<std::wstring> out;
    if (face == "MS Sans Serif") out.push_back(L"Microsoft Sans Serif");
    if (face == "Courier New") {
        for (std::string_view f : kMonoFallbacks) out.push_back(widen(f));
    } else {
        for (std::string_view f : kSansFallbacks) out.push_back(widen(f));
    }
    return out;
}

// Kinds that show through to their parent's colours when the table gives none.
bool inheritsColours(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Label:
    case ControlKind::CheckBox:
    case ControlKind::Option:
    case ControlKind::Frame:
    case ControlKind::Picture:
    case ControlKind::Line: return true;
    default: return false;
    }
}

bool isContainer(ControlKind kind)
{
    return kind == ControlKind::Frame || kind == ControlKind::Picture || kind == ControlKind::Line;
}

// The height a combo box is given: its closed box and room for the list it drops.
constexpr int kDroppedListRows = 12;

LRESULT containerMessage(Control& c, HWND w, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND: return 1; // painted whole in WM_PAINT
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        c.form->paintContainer(c, dc);
        EndPaint(w, &ps);
        return 0;
    }
    case WM_SETTEXT:
    case WM_ENABLE: {
        const LRESULT r = DefWindowProcW(w, message, wParam, lParam);
        InvalidateRect(w, nullptr, FALSE);
        return r;
    }
    case WM_LBUTTONDOWN:
        // A clickable picture (the logo) is a command of its own.
        if (c.desc->has(kClickable))
            SendMessageW(GetAncestor(w, GA_ROOT), WM_COMMAND, MAKEWPARAM(c.id, BN_CLICKED),
                         reinterpret_cast<LPARAM>(w));
        return 0;
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        // The controls inside speak to the window, which knows them all.
        return SendMessageW(GetAncestor(w, GA_ROOT), message, wParam, lParam);
    default: return DefWindowProcW(w, message, wParam, lParam);
    }
}

LRESULT CALLBACK containerProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* c = reinterpret_cast<Control*>(GetWindowLongPtrW(w, GWLP_USERDATA));
    if (c == nullptr) return DefWindowProcW(w, message, wParam, lParam);
    return guard(c->form->errors(), LRESULT{0}, [&] { return containerMessage(*c, w, message, wParam, lParam); });
}

} // namespace

const wchar_t* containerClass()
{
    static const wchar_t* const name = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = containerProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = L"TarvelContainer";
        RegisterClassExW(&wc);
        return wc.lpszClassName;
    }();
    return name;
}

Form::Form(const FormTable& table, FontCache& fonts, const ErrorSink& errors)
    : m_table(table), m_fonts(fonts), m_errors(errors)
{
    formBackground = table.form.background;
}

Form::~Form()
{
    for (auto& [colour, b] : m_brushes) DeleteObject(b);
}

void Form::clear()
{
    m_controls.clear();
    m_byName.clear();
    m_byWindow.clear();
    m_window = nullptr;
    m_tooltips = nullptr;
}

int Form::px(int twips) const { return twipsToPixels(twips, m_dpi); }

SIZE Form::clientSize(int widthTwips, int heightTwips) const { return SIZE{px(widthTwips), px(heightTwips)}; }

void Form::create(HWND window, int dpi)
{
    clear();
    m_window = window;
    m_dpi = dpi;
    formBackground = m_table.form.background;
    m_tooltips =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr, GetModuleHandleW(nullptr), nullptr);
    size_t index = 0;
    for (const ControlRow& desc : m_table.controls) {
        auto c = std::make_unique<Control>();
        c->desc = &desc;
        c->form = this;
        c->id = kFirstControlId + static_cast<int>(index);
        c->rect = desc.rect;
        if (!desc.parent.empty()) c->parent = find(desc.parent);
        HWND parent = c->parent != nullptr ? c->parent->hwnd : window;
        c->hwnd = makeWindow(*c, parent);
        m_byName.emplace(std::string(desc.name), c.get());
        if (c->hwnd != nullptr) m_byWindow.emplace(c->hwnd, c.get());
        m_controls.push_back(std::move(c));
        ++index;
    }
}

HWND Form::makeWindow(Control& c, HWND parent)
{
    const ControlRow& s = *c.desc;
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    DWORD exStyle = 0;
    const wchar_t* windowClass = L"STATIC";
    if (!s.has(kHidden)) style |= WS_VISIBLE;
    if (s.has(kDisabled)) style |= WS_DISABLED;
    bool themeOff = false;

    switch (s.kind) {
    case ControlKind::Label:
        if (s.has(kAlignRight)) style |= SS_RIGHT;
        else if (s.has(kAlignCentre)) style |= SS_CENTER;
        else style |= s.has(kWordWrap) ? SS_LEFT : SS_LEFTNOWORDWRAP;
        // A label that shows data (a file name, a record) shows "&" as it is.
        if (s.has(kNoPrefix)) style |= SS_NOPREFIX;
        if (s.has(kBorder)) style |= WS_BORDER;
        break;
    case ControlKind::Button:
        windowClass = L"BUTTON";
        style |= WS_TABSTOP;
        // A coloured button is drawn by the program: a themed one ignores its colours.
        if (s.background) style |= BS_OWNERDRAW;
        else style |= s.has(kDefaultButton) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        break;
    case ControlKind::CheckBox:
        windowClass = L"BUTTON";
        style |= WS_TABSTOP | BS_CHECKBOX; // the model turns it over, not the button itself
        themeOff = true;
        break;
    case ControlKind::Option:
        windowClass = L"BUTTON";
        style |= WS_TABSTOP | BS_RADIOBUTTON;
        themeOff = true;
        break;
    case ControlKind::TextBox:
        windowClass = L"EDIT";
        style |= WS_TABSTOP | ES_AUTOHSCROLL;
        if (s.has(kReadOnly)) style |= ES_READONLY;
        exStyle |= WS_EX_CLIENTEDGE;
        break;
    case ControlKind::TextArea:
        windowClass = L"EDIT";
        style |= WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL;
        if (s.has(kScrollBars)) style |= ES_AUTOHSCROLL | WS_HSCROLL;
        if (s.has(kReadOnly)) style |= ES_READONLY;
        exStyle |= WS_EX_CLIENTEDGE;
        break;
    case ControlKind::Combo:
        windowClass = L"COMBOBOX";
        style |= WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
        break;
    case ControlKind::DropDownList:
        windowClass = L"COMBOBOX";
        style |= WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
        break;
    case ControlKind::ListBox:
        windowClass = L"LISTBOX";
        style |= WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
        break;
    case ControlKind::Frame:
    case ControlKind::Picture:
    case ControlKind::Line:
        windowClass = containerClass();
        style |= WS_CLIPCHILDREN;
        // Tab and the access keys reach the controls inside.
        exStyle |= WS_EX_CONTROLPARENT;
        break;
    case ControlKind::Browser:
        // Never shown and never given a page: a place holder of the control's name.
        style &= ~static_cast<DWORD>(WS_VISIBLE);
        break;
    }

    const std::wstring text = toWide(s.text);
    // A drop-down list shows the entry of its text, selected below.
    const wchar_t* shown = s.kind == ControlKind::DropDownList ? L"" : text.c_str();
    HWND w = CreateWindowExW(exStyle, windowClass, shown, style, 0, 0, 0, 0, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), GetModuleHandleW(nullptr), nullptr);
    if (w == nullptr) return nullptr;
    c.hwnd = w;
    if (isContainer(s.kind)) SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&c));
    // Without a theme the check and option boxes draw in the colours the window gives.
    if (themeOff) SetWindowTheme(w, L"", L"");
    if (s.maxLength > 0) SendMessageW(w, EM_LIMITTEXT, static_cast<WPARAM>(s.maxLength), 0);
    if (s.kind == ControlKind::DropDownList) {
        for (std::string_view item : s.items)
            SendMessageW(w, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(item).c_str()));
        SendMessageW(w, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    }
    if (!s.tooltip.empty() && m_tooltips != nullptr) {
        const std::wstring tip = widen(s.tooltip);
        TTTOOLINFOW tool{};
        // The size of the record every version of the common controls reads.
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = m_window;
        tool.uId = reinterpret_cast<UINT_PTR>(w);
        tool.lpszText = const_cast<wchar_t*>(tip.c_str());
        SendMessageW(m_tooltips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(fontOf(c)), FALSE);
    place(c, c.rect);
    return w;
}

HFONT Form::fontOf(const Control& c)
{
    const FontChoice& f = c.desc->font;
    return m_fonts.get(widen(f.face), fallbacksFor(f.face), f.centipoints, f.bold, m_dpi);
}

void Form::place(Control& c, const TwipsRect& rect)
{
    c.rect = rect;
    if (c.hwnd == nullptr) return;
    const bool combo = c.desc->kind == ControlKind::Combo || c.desc->kind == ControlKind::DropDownList;
    int height = px(rect.height);
    if (combo) {
        const auto item = static_cast<int>(SendMessageW(c.hwnd, CB_GETITEMHEIGHT, 0, 0));
        height += kDroppedListRows * (item > 0 ? item : px(195));
    }
    SetWindowPos(c.hwnd, nullptr, px(rect.left), px(rect.top), px(rect.width), height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (combo) fitComboHeight(c);
    raiseOverOverlapped(c);
}

namespace {

bool overlaps(const TwipsRect& a, const TwipsRect& b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

} // namespace

// A control lies over the controls of its parent made before it that it overlaps (the
// settings panel over the window, the Nanhao groups over one another, the about button
// over the logo's frame). The others keep the order they were made in, which is also
// the order the Tab key visits them.
void Form::raiseOverOverlapped(Control& c)
{
    std::vector<HWND> below;
    for (const auto& other : m_controls) {
        if (other.get() == &c) break;
        if (other->parent == c.parent && other->hwnd != nullptr && overlaps(other->rect, c.rect))
            below.push_back(other->hwnd);
    }
    if (below.empty()) return;
    // The highest of them in the drawing order; c goes just above it, unless it is
    // above already.
    for (HWND w = GetWindow(c.hwnd, GW_HWNDFIRST); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w == c.hwnd) return;
        if (std::find(below.begin(), below.end(), w) == below.end()) continue;
        HWND above = GetWindow(w, GW_HWNDPREV);
        SetWindowPos(c.hwnd, above != nullptr ? above : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return;
    }
}

// A combo box's closed height follows the height of its selection field, not the
// height it is given: the field's height is sought, near what the font gives, that
// makes the box as high as the table says, or as near to it as the system lets it come.
// (Windows and Wine do not count the field's height alike: each try is measured.)
void Form::fitComboHeight(Control& c)
{
    const int wanted = px(c.rect.height);
    auto shownHeight = [&] {
        RECT r;
        GetWindowRect(c.hwnd, &r);
        return static_cast<int>(r.bottom - r.top);
    };
    auto setField = [&](int h) { SendMessageW(c.hwnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), h); };
    const int guess =
        static_cast<int>(SendMessageW(c.hwnd, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0)) + wanted - shownHeight();
    int best = 0;
    int bestMiss = 0;
    constexpr int kReach = 4;
    for (int field = std::max(1, guess - kReach); field <= guess + kReach; ++field) {
        setField(field);
        const int miss = std::abs(shownHeight() - wanted);
        if (best == 0 || miss < bestMiss) {
            best = field;
            bestMiss = miss;
        }
        if (miss == 0) return;
    }
    setField(best);
}

void Form::relayout(int dpi)
{
    m_dpi = dpi;
    for (auto& c : m_controls) {
        if (c->hwnd == nullptr) continue;
        SendMessageW(c->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(fontOf(*c)), FALSE);
        place(*c, c->rect);
    }
    RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

Control* Form::find(std::string_view name)
{
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second;
}

const Control* Form::find(std::string_view name) const
{
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second;
}

Control* Form::fromWindow(HWND w)
{
    for (; w != nullptr && w != m_window; w = GetParent(w)) {
        auto it = m_byWindow.find(w);
        if (it != m_byWindow.end()) return it->second;
    }
    return nullptr;
}

Control* Form::fromId(int id)
{
    const int index = id - kFirstControlId;
    if (index < 0 || index >= static_cast<int>(m_controls.size())) return nullptr;
    return m_controls[static_cast<size_t>(index)].get();
}

std::optional<Rgb> Form::colourOf(const Control& c, bool background) const
{
    const std::optional<Rgb>& own = background ? c.background : c.foreground;
    const std::optional<Rgb>& table = background ? c.desc->background : c.desc->foreground;
    if (own) return own;
    if (table) return table;
    if (!inheritsColours(c.desc->kind) || c.parent == nullptr) return std::nullopt;
    return colourOf(*c.parent, background);
}

HBRUSH Form::brush(Rgb colour)
{
    const COLORREF ref = colorRef(colour);
    auto it = m_brushes.find(ref);
    if (it != m_brushes.end()) return it->second;
    HBRUSH b = CreateSolidBrush(ref);
    m_brushes.emplace(ref, b);
    return b;
}

HBRUSH Form::formBrush() { return formBackground ? brush(*formBackground) : GetSysColorBrush(COLOR_BTNFACE); }

void Form::setColours(Control& c, Rgb background, Rgb text)
{
    c.background = background;
    c.foreground = text;
    if (c.hwnd != nullptr) RedrawWindow(c.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

bool Form::handleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
        Control* c = fromWindow(reinterpret_cast<HWND>(lParam));
        const std::optional<Rgb> background = c != nullptr ? backgroundOf(*c) : std::nullopt;
        if (!background) return false;
        auto dc = reinterpret_cast<HDC>(wParam);
        if (const std::optional<Rgb> text = foregroundOf(*c)) SetTextColor(dc, colorRef(*text));
        SetBkColor(dc, colorRef(*background));
        result = reinterpret_cast<LRESULT>(brush(*background));
        return true;
    }
    case WM_DRAWITEM:
        if (!drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return false;
        result = TRUE;
        return true;
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(m_window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, formBrush());
        result = 1;
        return true;
    }
    case DM_GETDEFID:
        // The dialog keys ask which button Enter presses.
        if (const Control* c = find(defaultButton)) result = MAKELRESULT(c->id, DC_HASDEFID);
        else result = 0;
        return true;
    default: return false;
    }
}

bool Form::drawItem(const DRAWITEMSTRUCT& item)
{
    if (item.CtlType != ODT_BUTTON) return false;
    Control* c = fromWindow(item.hwndItem);
    if (c == nullptr) return false;
    HDC dc = item.hDC;
    RECT r = item.rcItem;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    const Rgb background = backgroundOf(*c).value_or(Rgb{212, 208, 200});

    FillRect(dc, &r, brush(background));
    if (defaultButton == c->desc->name) {
        FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        InflateRect(&r, -1, -1);
    }
    DrawEdge(dc, &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);

    std::wstring caption(static_cast<size_t>(GetWindowTextLengthW(c->hwnd)) + 1, L'\0');
    caption.resize(static_cast<size_t>(GetWindowTextW(c->hwnd, caption.data(), static_cast<int>(caption.size()))));
    HGDIOBJ oldFont = SelectObject(dc, fontOf(*c));
    SetBkMode(dc, TRANSPARENT);
    RECT text = r;
    if (pressed) OffsetRect(&text, 1, 1);
    UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if ((item.itemState & ODS_NOACCEL) != 0) format |= DT_HIDEPREFIX;
    // A disabled caption in the window's greyed colour for its background, which stays
    // readable on the coloured buttons where the system's engraved letters do not.
    const Rgb letters = foregroundOf(*c).value_or(Rgb{0, 0, 0});
    SetTextColor(dc, colorRef(disabled ? disabledTextColour(background, letters) : letters));
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, format);
    SelectObject(dc, oldFont);

    if ((item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0) {
        RECT focus = r;
        InflateRect(&focus, -2, -2);
        DrawFocusRect(dc, &focus);
    }
    return true;
}

void Form::paintContainer(Control& c, HDC dc)
{
    RECT client;
    GetClientRect(c.hwnd, &client);
    const std::optional<Rgb> background = backgroundOf(c);
    FillRect(dc, &client, background ? brush(*background) : GetSysColorBrush(COLOR_BTNFACE));

    if (c.picture != nullptr) {
        const PixelPicture& p = *c.picture;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = p.width();
        info.bmiHeader.biHeight = -p.height(); // rows from the top
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchDIBits(dc, 0, 0, client.right, client.bottom, 0, 0, p.width(), p.height(), p.pixels(), &info,
                      DIB_RGB_COLORS, SRCCOPY);
        if (!p.printedLines().empty()) {
            HGDIOBJ oldFont = SelectObject(dc, fontOf(c));
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, colorRef(foregroundOf(c).value_or(Rgb{0, 0, 0})));
            // One character to a cell, so the columns stay under the rulers whatever
            // the face's own widths.
            int row = 0;
            for (const std::string& line : p.printedLines()) {
                const std::wstring chars = widen(line);
                for (size_t i = 0; i < chars.size(); ++i)
                    TextOutW(dc, px(static_cast<int>(i) * PixelPicture::kCellTwips), px(row * PixelPicture::kRowTwips),
                             &chars[i], 1);
                ++row;
            }
            SelectObject(dc, oldFont);
        }
        return;
    }
    if (c.desc->kind != ControlKind::Frame) return;

    // A frame: an etched border from half the caption's height down, the caption over
    // it in the frame's colours.
    std::wstring caption(static_cast<size_t>(GetWindowTextLengthW(c.hwnd)) + 1, L'\0');
    caption.resize(static_cast<size_t>(GetWindowTextW(c.hwnd, caption.data(), static_cast<int>(caption.size()))));
    HGDIOBJ oldFont = SelectObject(dc, fontOf(c));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    RECT border = client;
    border.top += metrics.tmHeight / 2;
    DrawEdge(dc, &border, EDGE_ETCHED, BF_RECT);
    if (!caption.empty()) {
        // A caption longer than the frame runs on to its right edge and is cut there.
        RECT text{px(120), 0, client.right, metrics.tmHeight};
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_SINGLELINE | DT_CALCRECT);
        text.right = std::min(text.right, client.right - 2);
        RECT behind = text;
        InflateRect(&behind, 2, 0);
        FillRect(dc, &behind, background ? brush(*background) : GetSysColorBrush(COLOR_BTNFACE));
        SetBkMode(dc, TRANSPARENT);
        const Rgb letters = foregroundOf(c).value_or(Rgb{0, 0, 0});
        SetTextColor(dc, colorRef(IsWindowEnabled(c.hwnd)
                                      ? letters
                                      : disabledTextColour(background.value_or(Rgb{212, 208, 200}), letters)));
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_SINGLELINE);
    }
    SelectObject(dc, oldFont);
}

} // namespace tarvel::win32
