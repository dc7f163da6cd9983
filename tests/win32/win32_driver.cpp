#include "win32_driver.h"

#include "support/visible_change.h"
#include "win32/text.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace tarvel::test {

std::string windowTextOf(HWND w)
{
    if (w == nullptr) return {};
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(w)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(w, text.data(), static_cast<int>(text.size()))));
    return win32::fromWide(text);
}

void Win32Driver::settle() { m_view.pumpEvents(); }

HWND Win32Driver::target(std::string_view control) const
{
    HWND w = m_view.control(control);
    if (w == nullptr) return nullptr;
    // An editable combo box types into its own edit box.
    if (HWND edit = FindWindowExW(w, nullptr, L"Edit", nullptr)) return edit;
    return w;
}

bool Win32Driver::canAct(HWND w) const
{
    if (w == nullptr || !IsWindowVisible(w)) return false;
    for (HWND p = w; p != nullptr; p = GetParent(p))
        if (!IsWindowEnabled(p)) return false;
    return true;
}

bool Win32Driver::click(HWND w)
{
    if (!canAct(w)) return false;
    wchar_t className[32] = {};
    GetClassNameW(w, className, 32);
    if (std::wstring_view(className) == L"Button") {
        // Down and up inside the button: the button reports the click to its parent.
        SendMessageW(w, BM_CLICK, 0, 0);
    } else {
        SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        SendMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    }
    settle();
    return true;
}

bool Win32Driver::press(std::string_view control) { return click(m_view.control(control)); }

bool Win32Driver::pressInAbout(std::string_view control) { return click(m_view.aboutControl(control)); }

bool Win32Driver::type(std::string_view control, std::string_view text)
{
    HWND w = target(control);
    if (!canAct(w)) return false;
    SetFocus(w);
    settle();
    // Select all, then the characters one by one as the keyboard sends them; the box's
    // length limit stops what does not fit.
    SendMessageW(w, EM_SETSEL, 0, -1);
    const std::wstring chars = win32::widen(text);
    if (chars.empty()) SendMessageW(w, WM_CHAR, VK_BACK, 1);
    for (wchar_t c : chars) SendMessageW(w, WM_CHAR, c, 1);
    settle();
    return true;
}

bool Win32Driver::pick(std::string_view control, std::string_view entry)
{
    HWND w = m_view.control(control);
    if (!canAct(w)) return false;
    const std::wstring wanted = win32::widen(entry);
    const auto index =
        SendMessageW(w, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(wanted.c_str()));
    if (index == CB_ERR) return false;
    // What the list does when an entry is clicked: selected, then reported.
    SendMessageW(w, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(GetParent(w), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(w), CBN_SELCHANGE), reinterpret_cast<LPARAM>(w));
    settle();
    return true;
}

void Win32Driver::key(int key, bool ctrl, bool shift)
{
    // The keys come through the message queue, as the keyboard's do; the modifier keys
    // are held in the thread's keyboard state while they are handled.
    BYTE saved[256];
    GetKeyboardState(saved);
    BYTE held[256];
    std::copy(std::begin(saved), std::end(saved), std::begin(held));
    held[VK_CONTROL] = held[VK_LCONTROL] = ctrl ? 0x80 : 0;
    held[VK_SHIFT] = held[VK_LSHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(held);
    HWND focused = GetFocus();
    if (focused == nullptr) focused = m_view.window();
    const auto vk = static_cast<WPARAM>(key);
    PostMessageW(focused, WM_KEYDOWN, vk, 1);
    settle();
    // The key goes up in the window that has the focus now (Enter may have moved it).
    HWND now = GetFocus();
    if (now != nullptr) PostMessageW(now, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
    settle();
    SetKeyboardState(saved);
}

void Win32Driver::focus(std::string_view control)
{
    if (HWND w = target(control)) SetFocus(w);
    settle();
}

namespace {

// A window as it paints itself (frame and client area), into memory: the screen of
// Wine's null display keeps no pixels.
std::vector<uint32_t> drawnPixels(HWND w)
{
    RECT r;
    GetWindowRect(w, &r);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    std::vector<uint32_t> out;
    if (width <= 0 || height <= 0) return out;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    if (HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0)) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        PrintWindow(w, memory, 0);
        GdiFlush();
        const auto* px = static_cast<const uint32_t*>(bits);
        out.assign(px, px + static_cast<size_t>(width) * static_cast<size_t>(height));
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return out;
}

} // namespace

bool Win32Driver::focusIsVisible(std::string_view control)
{
    HWND w = m_view.control(control);
    if (w == nullptr) return false;
    const std::vector<uint32_t> before = drawnPixels(w);
    focus(control);
    // Wine may finish what the focus change draws a moment later on a busy machine: the
    // control is looked at again for a short while before it counts as unchanged.
    for (int look = 0; look < 20; ++look) {
        if (look > 0) {
            Sleep(25);
            settle();
        }
        HWND focused = GetFocus();
        if (focused != w && !IsChild(w, focused)) continue;
        // A text box shows the focus by its blinking caret.
        GUITHREADINFO gui{};
        gui.cbSize = sizeof(gui);
        if (GetGUIThreadInfo(GetCurrentThreadId(), &gui) && gui.hwndCaret != nullptr &&
            (gui.hwndCaret == w || IsChild(w, gui.hwndCaret)) && (gui.flags & GUI_CARETBLINKING) != 0)
            return true;
        if (visiblyChanged(before, drawnPixels(w))) return true;
    }
    return false;
}

std::string Win32Driver::text(std::string_view control) const { return windowTextOf(m_view.control(control)); }

std::string Win32Driver::aboutText(std::string_view control) const
{
    return windowTextOf(m_view.aboutControl(control));
}

bool Win32Driver::isEnabled(std::string_view control) const
{
    HWND w = m_view.control(control);
    return w != nullptr && IsWindowEnabled(w);
}

bool Win32Driver::isVisible(std::string_view control) const
{
    HWND w = m_view.control(control);
    return w != nullptr && IsWindowVisible(w);
}

bool Win32Driver::isChecked(std::string_view control) const
{
    HWND w = m_view.control(control);
    return w != nullptr && SendMessageW(w, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::string Win32Driver::focused() const
{
    HWND f = GetFocus();
    if (f == nullptr) return {};
    // The control itself, else the one whose part it is (a list's edit box); frames and
    // pictures hold controls without being their parts.
    for (const ControlRow& c : mainWindowTable().controls)
        if (m_view.control(c.name) == f) return std::string(c.name);
    for (const ControlRow& c : mainWindowTable().controls) {
        if (c.kind == ControlKind::Frame || c.kind == ControlKind::Picture) continue;
        HWND w = m_view.control(c.name);
        if (w != nullptr && IsChild(w, f)) return std::string(c.name);
    }
    return {};
}

PixelRect Win32Driver::pixelsOf(HWND w) const
{
    if (w == nullptr) return {};
    RECT r;
    if (GetParent(w) == nullptr) {
        GetClientRect(w, &r);
    } else {
        GetWindowRect(w, &r);
        MapWindowPoints(nullptr, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
    }
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

PixelRect Win32Driver::pixels(std::string_view control) const { return pixelsOf(m_view.control(control)); }

PixelRect Win32Driver::aboutPixels(std::string_view control) const { return pixelsOf(m_view.aboutControl(control)); }

} // namespace tarvel::test
