#pragma once
// The fonts of the controls, made once per face, size, weight and DPI. A face this
// machine lacks (Arial and MS Sans Serif are missing from some Windows and from Wine)
// gives way to the first of its fallbacks it has, then to the system's dialog font,
// so a label never falls to the system's bitmap font.
#include <windows.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace tarvel::win32 {

// True when a font family of that name is installed.
bool hasFontFace(const std::wstring& face);

// The face used for a wanted one: itself when installed, else the first installed
// fallback, else "MS Shell Dlg" (which Windows maps to its dialog font).
std::wstring availableFace(const std::wstring& wanted, const std::vector<std::wstring>& fallbacks);

class FontCache {
public:
    FontCache() = default;
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // A font of centipoints / 100 points at a DPI (975 is 9.75 pt); the cache keeps it
    // until it is cleared or destroyed.
    HFONT get(const std::wstring& face, const std::vector<std::wstring>& fallbacks, int centipoints, bool bold,
              int dpi);
    // Deletes every font (after the controls that used them got new ones).
    void clear();

private:
    using Key = std::tuple<std::wstring, int, bool, int>;
    std::map<Key, HFONT> m_fonts;
    std::map<std::wstring, std::wstring> m_faces; // wanted face to the face used
};

} // namespace tarvel::win32
