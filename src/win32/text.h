#pragma once
// Texts between the window model (UTF-8, lines separated by "\n") and the Win32
// controls (UTF-16, lines ended by CR LF, which multi-line edit boxes need).
#include <string>
#include <string_view>

namespace tarvel::win32 {

// UTF-8 to UTF-16 with every "\n" (and a lone CR) as CR LF. Bad UTF-8 sequences
// become U+FFFD.
std::wstring toWide(std::string_view utf8);
// UTF-16 to UTF-8 with CR LF and a lone CR as "\n".
std::string fromWide(std::wstring_view wide);

// The same conversions without touching line ends (file names, filter patterns).
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view wide);

} // namespace tarvel::win32
