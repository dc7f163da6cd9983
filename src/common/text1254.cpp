/*
 * Converts between UTF-8 and Windows-1254 bytes, using the code page mappings and the nextUtf8
 * decoder from cp1254.h. Each text byte maps to one code point, and each decoded code point maps
 * back to one byte.
 */
#include "common/text1254.h"

namespace tarvel {

void appendUtf8(std::string& out, char32_t cp)
{
    // Chooses one to four bytes by range; for example, U+011F becomes 0xC4 0x9F.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string cp1254ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) appendUtf8(out, cp1254ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string utf8ToCp1254(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        bool ok = true;
        const char32_t cp = nextUtf8(text, i, ok);
        // Every sequence, malformed or not, yields exactly one output byte, so the result has one
        // byte per decoded character.
        out += ok ? unicodeToCp1254(cp) : '?';
    }
    return out;
}

bool nextCodePoint(std::string_view text, size_t& i, char32_t& cp)
{
    bool ok = true;
    cp = nextUtf8(text, i, ok);
    return ok;
}

bool isValidUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        bool ok = true;
        // Stops at the first malformed sequence without scanning the rest.
        nextUtf8(text, i, ok);
        if (!ok) return false;
    }
    return true;
}

} // namespace tarvel
