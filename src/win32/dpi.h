#pragma once
// Twips to the screen's pixels. Windows 7 knows one DPI for the whole screen; Windows
// 8.1 and 10 know one per monitor, through calls a Windows 7 program cannot import
// and so looks up when it starts.
#include <windows.h>

namespace tarvel::win32 {

inline constexpr int kTwipsPerInch = 1440;

// Pixels for a length in twips at a DPI, rounded to the nearest pixel.
constexpr int twipsToPixels(int twips, int dpi)
{
    const long long scaled = static_cast<long long>(twips) * dpi;
    return static_cast<int>(scaled >= 0 ? (scaled + kTwipsPerInch / 2) / kTwipsPerInch
                                        : -((-scaled + kTwipsPerInch / 2) / kTwipsPerInch));
}
constexpr int pixelsToTwips(int pixels, int dpi) { return dpi > 0 ? pixels * kTwipsPerInch / dpi : 0; }

// Asks Windows to let the process draw at the monitor's own DPI (per monitor on
// Windows 10, the system's DPI before), so that it is never scaled up blurred. Call
// before the first window is made; the manifest says the same for Windows that read it.
void declareDpiAwareness();

// The DPI a window is shown at: its monitor's where Windows knows it, else the screen's.
int windowDpi(HWND window);
// The screen's DPI (LogPixels).
int systemDpi();

// AdjustWindowRectEx at a DPI (the caption and borders grow with it on Windows 10).
void adjustWindowRect(RECT& rect, DWORD style, DWORD exStyle, int dpi);

} // namespace tarvel::win32
