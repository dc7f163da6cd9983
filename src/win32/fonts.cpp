/*
 * Finds an installed font face and makes cached HFONTs for it. hasFontFace asks GDI to enumerate
 * the families matching a name. availableFace tries the wanted face, then each fallback in order,
 * and finally settles on "MS Shell Dlg". FontCache resolves each requested face once into m_faces
 * and creates one font per face, size, weight and DPI. It owns those handles: clear and the
 * destructor delete them, so any handle it returned is invalid after either.
 */
#include "win32/fonts.h"

#include <algorithm>

namespace tarvel::win32 {

namespace {

int CALLBACK noteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    // Returning 0 stops the enumeration after the first match.
    return 0; // one is enough
}

} // namespace

bool hasFontFace(const std::wstring& face)
{
    // LF_FACESIZE counts the terminating zero, so a face of that length or longer cannot be asked
    // for. wanted is zero-initialised, which supplies the terminator after the copy.
    if (face.empty() || face.size() >= LF_FACESIZE) return false;
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    face.copy(wanted.lfFaceName, face.size());
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, noteFace, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

std::wstring availableFace(const std::wstring& wanted, const std::vector<std::wstring>& fallbacks)
{
    if (hasFontFace(wanted)) return wanted;
    for (const std::wstring& face : fallbacks)
        if (hasFontFace(face)) return face;
    return L"MS Shell Dlg";
}

FontCache::~FontCache() { clear(); }

void FontCache::clear()
{
    for (auto& [key, font] : m_fonts) DeleteObject(font);
    m_fonts.clear();
}

HFONT FontCache::get(const std::wstring& face, const std::vector<std::wstring>& fallbacks, int centipoints, bool bold,
                     int dpi)
{
    const Key key{face, centipoints, bold, dpi};
    if (auto it = m_fonts.find(key); it != m_fonts.end()) return it->second;

    auto used = m_faces.find(face);
    // m_faces is not emptied by clear, so each face is looked up on the system only once for the
    // life of the cache.
    if (used == m_faces.end()) used = m_faces.emplace(face, availableFace(face, fallbacks)).first;

    LOGFONTW font{};
    // A negative height asks for the character height (the point size) rather than
    // the cell's: 72 points to the inch.
    font.lfHeight = -MulDiv(centipoints, dpi, 7200);
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    used->second.copy(font.lfFaceName, std::min<size_t>(used->second.size(), LF_FACESIZE - 1));
    HFONT made = CreateFontIndirectW(&font);
    // The stock font is returned without being cached, and clear never deletes it. The next call
    // for the same key tries CreateFontIndirectW again.
    if (made == nullptr) made = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    else m_fonts.emplace(key, made);
    return made;
}

} // namespace tarvel::win32
