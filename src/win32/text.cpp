/*
 * Converts between UTF-8 and UTF-16 with the system's code-page calls. widen and narrow keep the
 * text as it is, while toWide and fromWide also rewrite line ends, each on the UTF-16 side of the
 * conversion.
 */
#include "win32/text.h"

#include <windows.h>

namespace tarvel::win32 {

std::wstring widen(std::string_view utf8)
{
    // Empty input returns at once, because the system call fails on a zero length.
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    // The first call, with no buffer, only measures; the second fills a string of exactly that
    // many units.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), n);
    return out;
}

std::string narrow(std::wstring_view wide)
{
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring toWide(std::string_view utf8)
{
    const std::wstring in = widen(utf8);
    std::wstring out;
    out.reserve(in.size() + in.size() / 16);
    // CR LF counts as one line end, so "a\r\nb\rc" gives "a\r\nb\r\nc" and not a doubled end.
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == L'\r' || in[i] == L'\n') {
            if (in[i] == L'\r' && i + 1 < in.size() && in[i + 1] == L'\n') ++i;
            out += L"\r\n";
        } else {
            out += in[i];
        }
    }
    return out;
}

std::string fromWide(std::wstring_view wide)
{
    std::wstring out;
    out.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        if (wide[i] == L'\r') {
            if (i + 1 < wide.size() && wide[i + 1] == L'\n') ++i;
            out += L'\n';
        } else {
            out += wide[i];
        }
    }
    return narrow(out);
}

} // namespace tarvel::win32
