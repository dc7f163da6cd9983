#pragma once
// The Windows-1254 (Turkish) code page and the reading of UTF-8, as compile-time rules.
// text1254.h builds the run-time conversions on them; the _cp literal below turns the
// program's own texts, written readably in UTF-8 source, into Windows-1254 bytes while
// compiling.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace tarvel {

namespace cp1254_detail {

// 0x80..0x9F; the five undefined bytes keep their C1 value.
inline constexpr std::array<char32_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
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

} // namespace cp1254_detail

// The Unicode code point of one Windows-1254 byte. Every byte has one: the bytes the
// code page leaves undefined map to the C1 control of the same value.
constexpr char32_t cp1254ToUnicode(unsigned char byte)
{
    if (byte < 0x80) return byte;
    if (byte < 0xA0) return cp1254_detail::kHigh[byte - 0x80];
    return cp1254_detail::turkishAt(byte);
}

// The Windows-1254 byte of a code point; '?' for characters outside the code page.
constexpr char unicodeToCp1254(char32_t cp)
{
    if (cp < 0x80) return static_cast<char>(cp);
    for (unsigned b = 0x80; b <= 0xFF; ++b)
        if (cp1254ToUnicode(static_cast<unsigned char>(b)) == cp) return static_cast<char>(b);
    return '?';
}

// Decodes the UTF-8 sequence at text[i] and advances i past it. A bad sequence
// (cut, overlong, a surrogate, beyond U+10FFFF) gives U+FFFD, clears ok and advances
// one byte.
constexpr char32_t nextUtf8(std::string_view text, std::size_t& i, bool& ok)
{
    const auto b0 = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    }
    const auto n = static_cast<std::size_t>(extra);
    bool good = extra > 0 && i + n < text.size();
    for (std::size_t k = 1; good && k <= n; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        good = (b & 0xC0) == 0x80;
        cp = (cp << 6) | (b & 0x3F);
    }
    constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (!good || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        ok = false;
        return 0xFFFD;
    }
    i += n + 1;
    return cp;
}

// The Windows-1254 bytes of a UTF-8 text, written to out, which has room for at least
// utf8.size() bytes (no character takes more bytes here than in UTF-8). The count
// written; nothing when the text is not UTF-8 or holds a character outside the code
// page.
constexpr std::optional<std::size_t> utf8ToCp1254Exact(std::string_view utf8, char* out)
{
    std::size_t i = 0;
    std::size_t n = 0;
    while (i < utf8.size()) {
        bool ok = true;
        const char32_t cp = nextUtf8(utf8, i, ok);
        const char byte = unicodeToCp1254(cp);
        if (!ok || (byte == '?' && cp != U'?')) return std::nullopt;
        out[n++] = byte;
    }
    return n;
}

// A string literal's Windows-1254 bytes, made while compiling, with a terminating zero.
template <std::size_t N>
struct Cp1254Literal {
    std::array<char, N> bytes{};
    bool converts = false;

    consteval Cp1254Literal(const char (&utf8)[N])
        : converts(utf8ToCp1254Exact(std::string_view(utf8, N - 1), bytes.data()).has_value())
    {
    }
};

// "Lütfen yazınız"_cp: the text as Windows-1254 bytes, zero-terminated, in static
// storage; no run-time cost. A text that does not convert stops the build.
template <Cp1254Literal Text>
consteval const char* operator""_cp()
{
    if (!Text.converts) throw "a _cp text must be UTF-8 within Windows-1254";
    return Text.bytes.data();
}

} // namespace tarvel
