#pragma once
// Windows-1254 (Turkish) text. Inside the core every text is a byte string in this
// code page, so one byte is one character; conversion to UTF-8 happens only where a
// text meets Qt widgets, the terminal or an answers file. The code page itself, and
// the program's own texts converted while compiling, are in cp1254.h.
#include "common/cp1254.h"

#include <string>
#include <string_view>

namespace tarvel {

std::string cp1254ToUtf8(std::string_view text);
// Invalid UTF-8 sequences become '?', as do characters outside the code page.
std::string utf8ToCp1254(std::string_view text);
// True when the bytes are well-formed UTF-8 (pure ASCII included).
bool isValidUtf8(std::string_view text);

} // namespace tarvel
