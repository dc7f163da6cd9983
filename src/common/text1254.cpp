#include "common/text1254.h"

#include <array>

namespace tarvel {
namespace {

// 0x80..0x9F; the five undefined bytes keep their C1 value.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178};
static_assert(kHigh.size() == 32);

// Above 0x9F the code page is Latin-1 except for the six Turkish letters.
constexpr char32_t turkishAt(unsigned char b)
{
    switch (b) {
    case 0xD0: return 0x011E; // Ğ
    case 0xDD: return 0x0130; // İ
    case 0xDE: return 0x015E; // Ş
    case 0xF0: return 0x011F; // ğ
    case 0xFD: return 0x0131; // ı
    case 0xFE: return 0x015F; // ş
    default: return b;
    }
}

} // namespace

void appendUtf8(std::string& out, char32_t cp)
{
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

namespace {

// Decodes one UTF-8 sequence at text[i]; advances i. Returns U+FFFD for a bad one.
char32_t nextUtf8(std::string_view text, size_t& i, bool& ok)
{
    const auto b0 = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = 0;
    if (b0 < 0x80) { ++i; return b0; }
    if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; }
    else { ++i; ok = false; return 0xFFFD; }
    if (i + static_cast<size_t>(extra) >= text.size()) { ++i; ok = false; return 0xFFFD; }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) { ++i; ok = false; return 0xFFFD; }
        cp = (cp << 6) | (b & 0x3F);
    }
    constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i; ok = false; return 0xFFFD;
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

} // namespace

char32_t cp1254ToUnicode(unsigned char byte)
{
    if (byte < 0x80) return byte;
    if (byte < 0xA0) return kHigh[byte - 0x80];
    return turkishAt(byte);
}

char unicodeToCp1254(char32_t cp)
{
    if (cp < 0x80) return static_cast<char>(cp);
    for (unsigned b = 0x80; b <= 0xFF; ++b)
        if (cp1254ToUnicode(static_cast<unsigned char>(b)) == cp) return static_cast<char>(b);
    return '?';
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
        nextUtf8(text, i, ok);
        if (!ok) return false;
    }
    return true;
}

} // namespace tarvel
