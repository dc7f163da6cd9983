#pragma once
// A picture of a window as the screen shows it, saved as a PNG file (the window
// programs' --screenshot options).
#include <cstdint>
#include <filesystem>
#include <vector>

#include <windows.h>

namespace tarvel::win32 {

// Rows from the top, each pixel 0x00RRGGBB.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;
};

// The window's client area as it stands on the screen (painted first).
Pixels grabClientArea(HWND window);

// An 8-bit RGB PNG; false when the file cannot be written.
bool savePng(const Pixels& pixels, const std::filesystem::path& file);

} // namespace tarvel::win32
