/*
 * Implements the Win32 view of the window model: it builds the main window, and the about box when
 * asked, from the model's control tables, turns control notifications into model events and
 * applies what the model sets. Both windows share one templated window procedure, which finds the
 * view through the window's user data and passes messages to handleMain or handleAbout. Each
 * `set*` call raises `m_applying` while it works, so the change notices the controls send back are
 * not reported to the model as the operator's doing. The expected order is constructor, start(),
 * show(), then run(). quit() hides the window and posts kDestroyMessage, so destruction happens
 * only after the current command returns. Handles are nulled at WM_NCDESTROY, which ends run() and
 * makes later calls do nothing.
 */
#include "win32/main_window.h"

#include "win32/dpi.h"
#include "win32/text.h"
#include "window/dialogs.h"
#include "window/pictures.h"

#include <algorithm>
#include <stdexcept>

namespace tarvel::win32 {

namespace {

constexpr wchar_t kMainClass[] = L"TarvelMainWindow";
constexpr wchar_t kAboutClass[] = L"TarvelAboutBox";
// Posted by quit(): the windows are destroyed once the command that ended the program
// has returned, never under its feet.
constexpr UINT kDestroyMessage = WM_APP + 1;
// The model names its timers "Timer1" and "Timer2"; startTimer and stopTimer map those names to
// these ids and ignore any other name.
constexpr UINT_PTR kTimer1 = 1;
constexpr UINT_PTR kTimer2 = 2;

// No title-bar buttons or system menu, a fixed single border.
constexpr DWORD kMainStyle = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
// WS_EX_CONTROLPARENT lets IsDialogMessage move Tab and the access keys into child containers,
// such as frames, as well as the window's direct children.
constexpr DWORD kMainExStyle = WS_EX_CONTROLPARENT | WS_EX_APPWINDOW;
// The about box: a close button and no maximise button.
constexpr DWORD kAboutStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kAboutExStyle = WS_EX_CONTROLPARENT;

// No message of WM_DPICHANGED in the headers of Windows 7.
constexpr UINT kDpiChanged = 0x02E0;

// Registers each class once per module: a later view, for instance a second one in a test, finds
// the class already there and reuses it as it is.
void registerClass(const wchar_t* name, WNDPROC proc)
{
    WNDCLASSEXW wc{};
    if (GetClassInfoExW(GetModuleHandleW(nullptr), name, &wc)) return;
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The program's icon (resource 1); the system's where the program has none (tests).
    wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(1));
    if (wc.hIcon == nullptr) wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

std::wstring windowText(HWND w)
{
    // One more than the length for the terminating null that GetWindowTextW writes; resizing to
    // the count it copied drops that null. For "Read": buffer 5, 4 copied, result 4.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(w)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(w, text.data(), static_cast<int>(text.size()))));
    return text;
}

// True for the window itself or any descendant; a null window matches nothing, so messages that
// arrive after a window is gone fall through to plain dispatch.
bool within(HWND window, HWND w) { return window != nullptr && (w == window || IsChild(window, w)); }

} // namespace

// The initialisers use m_errors and m_fonts, which are declared before both forms, so m_errors
// already holds the moved sink when the forms copy it.
MainWindowView::MainWindowView(const std::filesystem::path& folder, Dialogs& dialogs, ReaderLinkFactory makeLink,
                               ErrorSink errors)
    : m_errors(std::move(errors)), m_form(mainWindowTable(), m_fonts, m_errors),
      m_aboutForm(aboutBoxTable(), m_fonts, m_errors)
{
    // Each class gets its own procedure instance, bound to the HWND member it must match and the
    // handler it calls.
    registerClass(kMainClass, windowProc<&MainWindowView::m_hwnd, &MainWindowView::handleMain>);
    registerClass(kAboutClass, windowProc<&MainWindowView::m_aboutHwnd, &MainWindowView::handleAbout>);
    const FormTraits& desc = mainWindowTable().form;
    // `this` goes in as the creation parameter; windowProc stores it in GWLP_USERDATA at
    // WM_NCCREATE.
    m_hwnd =
        CreateWindowExW(kMainExStyle, kMainClass, toWide(desc.caption).c_str(), kMainStyle, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    // WinMain catches this throw and shows it as an unexpected error.
    if (m_hwnd == nullptr) throw std::runtime_error("the main window could not be made");
    const int dpi = windowDpi(m_hwnd);
    // Controls are created and lettered at the DPI of the monitor the window starts on.
    m_form.create(m_hwnd, dpi);
    // Kept in twips so a later DPI change can size the window again at the same logical size.
    m_mainTwips = SIZE{desc.width, desc.height};
    resizeClient(m_hwnd, desc.width, desc.height, nullptr);
    // The model is made last, so the view it is handed already has its window and controls.
    m_model = std::make_unique<MainWindowModel>(folder, *this, dialogs, std::move(makeLink));
}

MainWindowView::~MainWindowView()
{
    // DestroyWindow sends WM_DESTROY and WM_NCDESTROY at once, and these clear the forms and
    // handles while the model still exists.
    destroyWindows();
    // The model goes before the fonts and forms its view methods would reach.
    m_model.reset();
}

void MainWindowView::destroyWindows()
{
    // The about box goes first; otherwise the main window's WM_DESTROY would destroy it.
    if (m_aboutHwnd != nullptr) DestroyWindow(m_aboutHwnd);
    if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
}

void MainWindowView::start() { m_model->startUp(); }

void MainWindowView::show()
{
    const FormTraits& desc = mainWindowTable().form;
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    // Design size in twips to client pixels at the form's DPI; adjustWindowRect then adds the
    // frame for this style at the same DPI.
    const SIZE client = m_form.clientSize(desc.width, desc.height);
    RECT frame{0, 0, client.cx, client.cy};
    adjustWindowRect(frame, kMainStyle, kMainExStyle, m_form.dpi());
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // Centred; on a screen narrower than the window its left edge stays on the screen,
    // since the activation keeps that edge and cuts the right-hand part away.
    const int left = std::max<int>(area.left, area.left + (area.right - area.left - width) / 2);
    // Example: a work area 1920 wide and a window 1000 wide give left = 460; a window 2000 wide
    // gives (1920-2000)/2 = -40, which max turns into 0.
    const int top = std::max<int>(area.top, area.top + (area.bottom - area.top - height) / 2);
    SetWindowPos(m_hwnd, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    // Set before showing, so the WM_ACTIVATE caused by ShowWindow and SetForegroundWindow reaches
    // the model; activations before this point are ignored.
    m_shown = true;
    // Shown and activated: the activation narrows the window, keeping its left edge.
    ShowWindow(m_hwnd, SW_SHOW);
    SetForegroundWindow(m_hwnd);
    UpdateWindow(m_hwnd);
}

int MainWindowView::run()
{
    MSG message;
    while (m_hwnd != nullptr && GetMessageW(&message, nullptr, 0, 0) > 0) dispatch(message);
    return 0;
}

void MainWindowView::dispatch(MSG& message)
{
    // Under guard, an exception from the model is reported through m_errors and the loop carries
    // on.
    guard(m_errors, [&] {
        if (within(m_hwnd, message.hwnd)) {
            const bool down = message.message == WM_KEYDOWN;
            const bool up = message.message == WM_KEYUP;
            HWND list = control("Combo1");
            // An open drop-down list takes Enter and Esc for itself.
            const bool dropped = list != nullptr && SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0) != 0;
            if ((down || up) && !dropped) {
                // GetKeyState is negative while the key was down when the message was posted.
                const KeyModifiers modifiers{GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0,
                                             GetKeyState(VK_MENU) < 0};
                const int key = static_cast<int>(message.wParam);
                // A key-down the model takes is consumed whole: no dialog-key handling and no
                // translation. Key-ups always go on after the model has seen them.
                if (down && m_model->keyDown(focusedControl(), key, modifiers)) return;
                if (up) m_model->keyUp(focusedControl(), key, modifiers);
            }
            // A run inside keyDown pumps messages and may have destroyed the window, in which case
            // m_hwnd is null by now.
            if (m_hwnd != nullptr && IsDialogMessageW(m_hwnd, &message)) return;
        } else if (within(m_aboutHwnd, message.hwnd)) {
            // This is how the about box gets Tab, and gets Esc as a WM_COMMAND IDCANCEL with no
            // control handle.
            if (IsDialogMessageW(m_aboutHwnd, &message)) return;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    });
}

std::string MainWindowView::focusedControl()
{
    // The name is empty when the focus is on the window itself or outside the form's controls.
    const Control* c = m_form.fromWindow(GetFocus());
    return c != nullptr ? std::string(c->desc->name) : std::string();
}

HWND MainWindowView::control(std::string_view name) const
{
    if (name == mainWindowTable().form.name) return m_hwnd;
    const Control* c = m_form.find(name);
    return c != nullptr ? c->hwnd : nullptr;
}

HWND MainWindowView::aboutControl(std::string_view name) const
{
    // There is no about box until showAboutBox has made it, and none again after it closes.
    if (m_aboutHwnd == nullptr) return nullptr;
    if (name == aboutBoxTable().form.name) return m_aboutHwnd;
    const Control* c = m_aboutForm.find(name);
    return c != nullptr ? c->hwnd : nullptr;
}

void MainWindowView::resizeClient(HWND w, int widthTwips, int heightTwips, const POINT* topLeft)
{
    // Any window other than the main one is taken as the about box.
    const Form& form = w == m_hwnd ? m_form : m_aboutForm;
    const SIZE client = form.clientSize(widthTwips, heightTwips);
    RECT frame{0, 0, client.cx, client.cy};
    const bool main = w == m_hwnd;
    adjustWindowRect(frame, main ? kMainStyle : kAboutStyle, main ? kMainExStyle : kAboutExStyle, form.dpi());
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    // With no position given, only the size changes and the window keeps its place.
    if (topLeft == nullptr) flags |= SWP_NOMOVE;
    SetWindowPos(w, nullptr, topLeft != nullptr ? topLeft->x : 0, topLeft != nullptr ? topLeft->y : 0,
                 frame.right - frame.left, frame.bottom - frame.top, flags);
}

// ---- What the model sets ----

void MainWindowView::setText(std::string_view name, std::string_view text)
{
    // This is a counter, so an apply that ends in another still leaves notices suppressed;
    // command() reports EN_CHANGE and the combo notices only at zero.
    ++m_applying;
    const std::wstring shown = toWide(text);
    if (name == mainWindowTable().form.name) {
        SetWindowTextW(m_hwnd, shown.c_str());
    } else if (Control* c = m_form.find(name); c != nullptr && c->hwnd != nullptr) {
        if (c->desc->kind == ControlKind::DropDownList) {
            // A drop-down list's text cannot be set, so the exact entry is selected. If no entry
            // matches, the index is CB_ERR (-1), and CB_SETCURSEL with -1 leaves nothing selected.
            const auto index = SendMessageW(c->hwnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(shown.c_str()));
            SendMessageW(c->hwnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        } else if (windowText(c->hwnd) != shown) {
            SetWindowTextW(c->hwnd, shown.c_str());
            // An owner-drawn button draws its caption itself.
            if (c->desc->kind == ControlKind::Button) InvalidateRect(c->hwnd, nullptr, FALSE);
        }
    }
    --m_applying;
}

void MainWindowView::setEnabled(std::string_view name, bool enabled)
{
    if (HWND w = control(name); w != nullptr) EnableWindow(w, enabled ? TRUE : FALSE);
}

void MainWindowView::setVisible(std::string_view name, bool visible)
{
    // The main window is never hidden or shown from here; SW_SHOWNA shows a control without
    // activating it.
    if (HWND w = control(name); w != nullptr && w != m_hwnd) ShowWindow(w, visible ? SW_SHOWNA : SW_HIDE);
}

void MainWindowView::setChecked(std::string_view name, bool checked)
{
    ++m_applying;
    if (HWND w = control(name); w != nullptr) SendMessageW(w, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    --m_applying;
}

void MainWindowView::setColours(std::string_view name, Rgb background, Rgb text)
{
    if (name == mainWindowTable().form.name) {
        // The form colour is stored on the form; the erase and redraw of all children paint it at
        // once.
        m_form.formBackground = background;
        RedrawWindow(m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    } else if (Control* c = m_form.find(name)) {
        m_form.setColours(*c, background, text);
    }
}

void MainWindowView::setRect(std::string_view name, const TwipsRect& rect)
{
    if (name == mainWindowTable().form.name) {
        // Remembered so that a DPI change keeps the size the model last asked for.
        m_mainTwips = SIZE{rect.width, rect.height};
        resizeClient(m_hwnd, rect.width, rect.height, nullptr);
    } else if (Control* c = m_form.find(name)) m_form.place(*c, rect);
}

void MainWindowView::setItems(std::string_view name, const std::vector<std::string>& items)
{
    Control* c = m_form.find(name);
    if (c == nullptr || c->hwnd == nullptr) return;
    ++m_applying;
    // Emptying the list empties its text too; the text stays as it was.
    const std::wstring text = windowText(c->hwnd);
    SendMessageW(c->hwnd, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : items)
        SendMessageW(c->hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(toWide(item).c_str()));
    SetWindowTextW(c->hwnd, text.c_str());
    --m_applying;
}

void MainWindowView::setFocus(std::string_view name)
{
    if (HWND w = control(name); w != nullptr) ::SetFocus(w);
}

void MainWindowView::setDefaultButton(std::string_view name)
{
    const std::string old = m_form.defaultButton;
    m_form.defaultButton = std::string(name);
    // Both the old and the new default button are invalidated, so each is drawn again against the
    // new defaultButton. An empty old name finds no control.
    for (std::string_view button : {std::string_view(old), name})
        if (HWND w = control(button); w != nullptr && w != m_hwnd) InvalidateRect(w, nullptr, FALSE);
}

void MainWindowView::repaint(std::string_view name, const PixelPicture& contents)
{
    if (Control* c = m_form.find(name); c != nullptr && c->hwnd != nullptr) {
        // The picture is held by address, not copied, so the model's PixelPicture must stay alive
        // while this control may paint it.
        c->picture = &contents;
        InvalidateRect(c->hwnd, nullptr, FALSE);
    }
}

void MainWindowView::startTimer(std::string_view timer, int intervalMs)
{
    if (m_hwnd == nullptr) return;
    const UINT_PTR id = timer == "Timer1" ? kTimer1 : timer == "Timer2" ? kTimer2 : 0;
    // The interval is at least 1 ms (0 becomes 1). Starting a timer that is already running
    // replaces it with the new interval.
    if (id != 0) SetTimer(m_hwnd, id, static_cast<UINT>(std::max(intervalMs, 1)), nullptr);
}

void MainWindowView::stopTimer(std::string_view timer)
{
    if (m_hwnd == nullptr) return;
    const UINT_PTR id = timer == "Timer1" ? kTimer1 : timer == "Timer2" ? kTimer2 : 0;
    if (id != 0) KillTimer(m_hwnd, id);
}

void MainWindowView::showAboutBox()
{
    // An open box is brought forward instead of a second one being made.
    if (m_aboutHwnd != nullptr) {
        ShowWindow(m_aboutHwnd, SW_SHOWNORMAL);
        SetForegroundWindow(m_aboutHwnd);
        return;
    }
    const FormTraits& desc = aboutBoxTable().form;
    m_aboutHwnd =
        CreateWindowExW(kAboutExStyle, kAboutClass, toWide(desc.caption).c_str(), kAboutStyle, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    // If the box cannot be made, nothing is shown and m_aboutHwnd stays null.
    if (m_aboutHwnd == nullptr) return;
    m_aboutForm.create(m_aboutHwnd, windowDpi(m_aboutHwnd));
    m_aboutForm.defaultButton = std::string(desc.defaultButton);
    resizeClient(m_aboutHwnd, desc.width, desc.height, nullptr);
    ShowWindow(m_aboutHwnd, SW_SHOWNORMAL);
    SetForegroundWindow(m_aboutHwnd);
    // The focus goes to the table's default button, so Enter presses it.
    if (HWND close = aboutControl(desc.defaultButton)) ::SetFocus(close);
}

void MainWindowView::closeAboutBox()
{
    // Unlike WM_CLOSE, this path does not call aboutClosed on the model; WM_NCDESTROY clears the
    // handle.
    if (m_aboutHwnd != nullptr) DestroyWindow(m_aboutHwnd);
}

void MainWindowView::pumpEvents()
{
    MSG message;
    // A run calls this to let the windows work. Messages go through the same dispatch as run(), so
    // keys and dialog keys behave the same during a run.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Left for the loop that waits for it.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        dispatch(message);
    }
}

void MainWindowView::quit()
{
    if (m_aboutHwnd != nullptr) DestroyWindow(m_aboutHwnd);
    if (m_hwnd == nullptr) return;
    ShowWindow(m_hwnd, SW_HIDE);
    // The window is hidden now, but destroyed only when the loop reaches kDestroyMessage, after
    // the command now running has returned.
    PostMessageW(m_hwnd, kDestroyMessage, 0, 0);
}

// ---- What the operator does ----

void MainWindowView::command(Control& c, int code)
{
    // A control that is hidden, or lies in a hidden frame, takes nothing from the
    // operator: a message that reaches it anyway (sent by another program) is dropped
    // here; the model drops those of disabled controls.
    if (!IsWindowVisible(c.hwnd)) return;
    const std::string_view name = c.desc->name;
    switch (c.desc->kind) {
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::Option:
    case ControlKind::Picture:
        if (code == BN_CLICKED) m_model->press(name);
        break;
    case ControlKind::TextBox:
    case ControlKind::TextArea:
        if (code == EN_CHANGE && m_applying == 0) m_model->textChanged(name, fromWide(windowText(c.hwnd)));
        // Where the focus went is known by now: only a move to another control of the
        // window is a leaving.
        if (code == EN_KILLFOCUS && within(m_hwnd, GetFocus()) && GetFocus() != m_hwnd) m_model->focusLeft(name);
        break;
    case ControlKind::Combo:
        if (code == CBN_EDITCHANGE && m_applying == 0) m_model->textChanged(name, fromWide(windowText(c.hwnd)));
        // An editable combo also reports selection changes and focus loss, just as a drop-down
        // list does.
        [[fallthrough]];
    case ControlKind::DropDownList:
        if (code == CBN_SELCHANGE && m_applying == 0) {
            // The box shows the entry only after this notice: the entry is read from the list.
            const auto index = SendMessageW(c.hwnd, CB_GETCURSEL, 0, 0);
            if (index == CB_ERR) break;
            const auto length = SendMessageW(c.hwnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
            // A CB_ERR length (-1) is clamped to 0, leaving room for the terminating null only.
            std::wstring entry(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
            SendMessageW(c.hwnd, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(entry.data()));
            entry.resize(entry.find(L'\0'));
            m_model->picked(name, fromWide(entry));
        }
        // Focus that moves into the combo's own edit child counts as staying in the combo.
        if (code == CBN_KILLFOCUS && within(m_hwnd, GetFocus()) && !within(c.hwnd, GetFocus()))
            m_model->focusLeft(name);
        break;
    default: break;
    }
}

template <HWND MainWindowView::*Window, LRESULT (MainWindowView::*Handle)(UINT, WPARAM, LPARAM)>
LRESULT CALLBACK MainWindowView::windowProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        // WM_NCCREATE comes before any message the handlers use; from here on the view is
        // reachable through the window.
        SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // Until CreateWindowEx has returned the view does not know its window: the system
    // handles those first messages.
    auto* view = reinterpret_cast<MainWindowView*>(GetWindowLongPtrW(w, GWLP_USERDATA));
    // Until CreateWindowEx returns, the HWND member does not hold w yet, and after WM_NCDESTROY it
    // is null. In both cases the default procedure answers.
    if (view == nullptr || view->*Window != w) return DefWindowProcW(w, message, wParam, lParam);
    // An exception from a handler goes to m_errors, and the message returns 0.
    return guard(view->m_errors, LRESULT{0}, [&] { return (view->*Handle)(message, wParam, lParam); });
}

LRESULT MainWindowView::handleMain(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // The form answers the messages it handles first, with its reply in result; only the rest
    // reach the switch below.
    if (m_form.handleWindowMessage(message, wParam, lParam, result)) return result;
    switch (message) {
    case WM_COMMAND:
        if (lParam != 0 && m_model != nullptr) {
            // Only a notice whose handle is the control's own is passed on, not one from another
            // window that has the same id.
            if (Control* c = m_form.fromId(LOWORD(wParam)); c != nullptr && c->hwnd == reinterpret_cast<HWND>(lParam))
                command(*c, HIWORD(wParam));
        }
        return 0; // IDOK and IDCANCEL of the dialog keys: Enter and Esc are the model's
    case WM_ACTIVATE:
        // A nonzero high word means the window is minimised; such activations, and any before
        // show(), are not passed to the model.
        if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0 && m_model != nullptr && m_shown) {
            m_model->activated();
            // The model gives the focus to the layout list; where it could not, the
            // window takes it, so the keys still come.
            if (!within(m_hwnd, GetFocus())) ::SetFocus(m_hwnd);
            return 0;
        }
        break;
    case WM_TIMER:
        if (m_model != nullptr && (wParam == kTimer1 || wParam == kTimer2))
            m_model->timerTick(wParam == kTimer1 ? "Timer1" : "Timer2");
        return 0;
    case WM_CLOSE:
        // Without title-bar buttons the window is left through exit only.
        if (m_model != nullptr && m_model->closeRequested()) DestroyWindow(m_hwnd);
        return 0;
    case kDestroyMessage: DestroyWindow(m_hwnd); return 0;
    case kDpiChanged: {
        // Moved to a monitor of another DPI: every control placed and lettered again,
        // the window as large in twips as it was.
        m_form.relayout(HIWORD(wParam));
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        const POINT topLeft{suggested->left, suggested->top};
        resizeClient(m_hwnd, m_mainTwips.cx, m_mainTwips.cy, &topLeft);
        return 0;
    }
    case WM_DESTROY:
        KillTimer(m_hwnd, kTimer1);
        KillTimer(m_hwnd, kTimer2);
        // The about box is closed together with the main window.
        if (m_aboutHwnd != nullptr) DestroyWindow(m_aboutHwnd);
        return 0;
    case WM_NCDESTROY: {
        HWND gone = m_hwnd;
        m_form.clear();
        // Nulling the handle ends run() and stops within() from matching. The saved handle serves
        // the final default processing.
        m_hwnd = nullptr;
        return DefWindowProcW(gone, message, wParam, lParam);
    }
    default: break;
    }
    return DefWindowProcW(m_hwnd, message, wParam, lParam);
}

LRESULT MainWindowView::handleAbout(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (m_aboutForm.handleWindowMessage(message, wParam, lParam, result)) return result;
    switch (message) {
    case WM_COMMAND:
        if (lParam != 0) {
            if (Control* c = m_aboutForm.fromId(LOWORD(wParam));
                c != nullptr && HIWORD(wParam) == BN_CLICKED && c->desc->kind == ControlKind::Button)
                m_model->aboutPress(c->desc->name);
        } else if (LOWORD(wParam) == IDCANCEL) {
            // Esc closes the box as its close button does.
            PostMessageW(m_aboutHwnd, WM_CLOSE, 0, 0);
        }
        return 0;
    case WM_CLOSE:
        // The model hears of the close before the box is destroyed.
        m_model->aboutClosed();
        DestroyWindow(m_aboutHwnd);
        return 0;
    case kDpiChanged: {
        m_aboutForm.relayout(HIWORD(wParam));
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        const POINT topLeft{suggested->left, suggested->top};
        const FormTraits& desc = aboutBoxTable().form;
        // The about box always returns to its table size, whereas the main window uses the size
        // the model last set.
        resizeClient(m_aboutHwnd, desc.width, desc.height, &topLeft);
        return 0;
    }
    case WM_NCDESTROY: {
        HWND gone = m_aboutHwnd;
        m_aboutForm.clear();
        // With the handle null, the next showAboutBox builds a new box from the table.
        m_aboutHwnd = nullptr;
        return DefWindowProcW(gone, message, wParam, lParam);
    }
    default: break;
    }
    return DefWindowProcW(m_aboutHwnd, message, wParam, lParam);
}

} // namespace tarvel::win32
