#include "win32/dpi.h"

#include <cstring>

namespace tarvel::win32 {

namespace {

// A function of a system library, looked up by name: nullptr where this Windows has
// none. The library stays loaded for the process (user32 and shcore always are).
template <typename F>
F lookUp(const wchar_t* library, const char* name)
{
    HMODULE module = GetModuleHandleW(library);
    if (module == nullptr) module = LoadLibraryW(library);
    if (module == nullptr) return nullptr;
    FARPROC proc = GetProcAddress(module, name);
    if (proc == nullptr) return nullptr;
    // The signature is the one the system documents for that name.
    F f;
    static_assert(sizeof(f) == sizeof(proc));
    std::memcpy(&f, &proc, sizeof(f));
    return f;
}

using SetDpiContextFn = BOOL(WINAPI*)(HANDLE);
using SetAwarenessFn = HRESULT(WINAPI*)(int);
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

// DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2 and PER_MONITOR_AWARE, and
// PROCESS_PER_MONITOR_DPI_AWARE of shcore: values the headers of Windows 7 lack.
const HANDLE kPerMonitorV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
const HANDLE kPerMonitor = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-3));
constexpr int kProcessPerMonitorAware = 2;

} // namespace

void declareDpiAwareness()
{
    if (auto set = lookUp<SetDpiContextFn>(L"user32.dll", "SetProcessDpiAwarenessContext")) {
        if (set(kPerMonitorV2) || set(kPerMonitor)) return;
        // Refused: the manifest has set it already, which is as good.
        return;
    }
    if (auto set = lookUp<SetAwarenessFn>(L"shcore.dll", "SetProcessDpiAwareness")) {
        set(kProcessPerMonitorAware);
        return;
    }
    SetProcessDPIAware();
}

int systemDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

int windowDpi(HWND window)
{
    static const auto getDpi = lookUp<GetDpiForWindowFn>(L"user32.dll", "GetDpiForWindow");
    if (getDpi != nullptr && window != nullptr) {
        const UINT dpi = getDpi(window);
        if (dpi > 0) return static_cast<int>(dpi);
    }
    return systemDpi();
}

void adjustWindowRect(RECT& rect, DWORD style, DWORD exStyle, int dpi)
{
    static const auto adjust = lookUp<AdjustForDpiFn>(L"user32.dll", "AdjustWindowRectExForDpi");
    if (adjust != nullptr && adjust(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi))) return;
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

} // namespace tarvel::win32
