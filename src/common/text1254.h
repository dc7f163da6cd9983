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

// The code point of the UTF-8 sequence at text[i], i moved past it; false (i moved one
// byte on) for a malformed sequence.
bool nextCodePoint(std::string_view text, size_t& i, char32_t& cp);
void appendUtf8(std::string& out, char32_t cp);

} // namespace tarvel
