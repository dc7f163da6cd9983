/*
 * Reads numbers out of texts and writes them back as texts. scanNumber does the reading: it skips
 * leading blanks, hands an "&H" or "&O" start to scanRadix, and otherwise copies sign, digits, one
 * point and an exponent into a plain buffer for strtod. The Scan's end position lets wholeNumber
 * reject text left after the number. The integer conversions all round through roundHalfEven
 * before their range checks, so ranges apply to the rounded value.
 */
#include "common/numbers.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace tarvel {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

struct Scan {
    double value = 0;
    size_t end = 0;     // first character not used
    bool found = false; // a digit was seen
};

// Reads "&H..." / "&O..." at position i (after blanks). Values of up to four hex digits
// (or six octal) are 16-bit patterns, longer ones 32-bit, as the notation reads them.
Scan scanRadix(std::string_view t, size_t i)
{
    Scan s;
    // Clearing bit 0x20 upper-cases an ASCII letter ('h' becomes 'H'). The caller must already
    // have checked that t[i + 1] exists and is H or O.
    const char kind = static_cast<char>(t[i + 1] & ~0x20);
    const int base = kind == 'H' ? 16 : 8;
    size_t j = i + 2;
    uint64_t v = 0;
    int digits = 0;
    for (; j < t.size(); ++j) {
        const int d = hexDigit(t[j]);
        // hexDigit accepts all sixteen digits, so an octal run ends at the first '8' or '9' as
        // well as at any other character.
        if (d < 0 || d >= base) break;
        v = v * base + static_cast<unsigned>(d);
        // Checked after every digit, so v is at most 0xFFFFFFFF * 16 + 15 and never overflows 64
        // bits.
        if (v > 0xFFFFFFFFull) return s; // does not fit: no value
        ++digits;
    }
    if (digits == 0) return s;
    s.found = true;
    s.end = j;
    // Hex is judged by digit count, octal by value: "&HFFFF" gives -1, "&H0FFFF" gives 65535, and
    // "&O177777" (65535) gives -1.
    const bool small = base == 16 ? digits <= 4 : v <= 0xFFFF;
    if (small) s.value = static_cast<int16_t>(static_cast<uint16_t>(v));
    else s.value = static_cast<int32_t>(static_cast<uint32_t>(v));
    return s;
}

Scan scanNumber(std::string_view t)
{
    Scan s;
    size_t i = 0;
    while (i < t.size() && isBlank(t[i])) ++i;
    if (i + 1 < t.size() && t[i] == '&' && ((t[i + 1] & ~0x20) == 'H' || (t[i + 1] & ~0x20) == 'O'))
        return scanRadix(t, i);
    std::string digits;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-') digits += '-';
        ++i;
    }
    auto skipBlanks = [&] {
        while (i < t.size() && isBlank(t[i])) ++i;
    };
    bool seenPoint = false;
    // Blanks are skipped between digits as well, so "- 1 2.5" reads as -12.5.
    for (;;) {
        skipBlanks();
        if (i >= t.size()) break;
        const char c = t[i];
        if (isDigit(c)) {
            digits += c;
            s.found = true;
            ++i;
        } else if (c == '.' && !seenPoint) {
            digits += '.';
            seenPoint = true;
            ++i;
        } else break;
    }
    // A sign or point without any digit, such as "-.", gives no value, and end is reset to 0.
    if (!s.found) return Scan{};
    // An exponent only counts when digits follow it.
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
        size_t j = i + 1;
        std::string exp = "e";
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) exp += t[j++];
        size_t k = j;
        while (k < t.size() && isDigit(t[k])) exp += t[k++];
        if (k > j) {
            digits += exp;
            i = k;
        }
    }
    s.value = std::strtod(digits.c_str(), nullptr);
    s.end = i;
    return s;
}

} // namespace

double leadingNumber(std::string_view text) { return scanNumber(text).value; }

std::optional<double> wholeNumber(std::string_view text)
{
    const Scan s = scanNumber(text);
    if (!s.found) return std::nullopt;
    // Only blanks may follow the number; "12 x" gives nothing.
    for (size_t i = s.end; i < text.size(); ++i)
        if (!isBlank(text[i])) return std::nullopt;
    return s.value;
}

// nearbyint rounds halves to even only in the default rounding mode.
double roundHalfEven(double value) { return std::nearbyint(value); }

int64_t cappedCount(double value, int64_t cap)
{
    const double n = roundHalfEven(value);
    // The negated test also sends NaN to 0.
    if (!(n > 0)) return 0;
    return n >= static_cast<double>(cap) ? cap : static_cast<int64_t>(n);
}

std::optional<int16_t> toInt16(double value)
{
    const double r = roundHalfEven(value);
    // The negated test rejects NaN. The check runs on the rounded value, so 32767.4 fits and
    // 32767.5 (which rounds to 32768) does not.
    if (!(r >= std::numeric_limits<int16_t>::min() && r <= std::numeric_limits<int16_t>::max())) return std::nullopt;
    return static_cast<int16_t>(r);
}

std::optional<int32_t> toInt32(double value)
{
    const double r = roundHalfEven(value);
    if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max())) return std::nullopt;
    return static_cast<int32_t>(r);
}

std::optional<int16_t> textToInt16(std::string_view text) { return toInt16(leadingNumber(text)); }
std::optional<int32_t> textToInt32(std::string_view text) { return toInt32(leadingNumber(text)); }

std::string hexText(int64_t value)
{
    auto v = static_cast<uint64_t>(value);
    // A negative value keeps only its low 32 bits, so -1 prints as eight F digits.
    if (value < 0) v &= 0xFFFFFFFFull;
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    // The do-while loop makes 0 print as "0".
    do {
        out.insert(out.begin(), kDigits[v & 0xF]);
        v >>= 4;
    } while (v != 0);
    return out;
}

std::optional<int32_t> hexValue(std::string_view text)
{
    std::string t;
    t.reserve(text.size() + 2);
    // With the prefix added, scanRadix reads the text exactly as it reads "&H" inside
    // leadingNumber.
    t.append("&H").append(text);
    const Scan s = scanRadix(t, 0);
    if (!s.found) return std::nullopt;
    return static_cast<int32_t>(s.value);
}

int16_t thresholdValue(std::string_view KoyulukEsigi)
{
    const std::optional<int32_t> v = hexValue(KoyulukEsigi);
    if (!v) return 0;
    // A 32-bit result such as 65536 from "10000" does not fit in 16 bits and gives 0.
    return toInt16(*v).value_or(0);
}

std::string decimalText(int64_t value) { return std::to_string(value); }

// Zero counts as non-negative: " 0".
std::string spacedNumber(int64_t value) { return value < 0 ? std::to_string(value) : " " + std::to_string(value); }

std::string settingsNumber(int64_t value) { return spacedNumber(value) + " "; }

} // namespace tarvel
