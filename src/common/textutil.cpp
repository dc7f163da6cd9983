/*
 * Byte-level helpers for Windows-1254 strings: upper-casing by a fixed byte map, trimming of the
 * space character only, case-insensitive equality through that same map, a splitter of in-memory
 * text into lines, and a substring clipped to the text. upperChar is the single rule that both
 * upper and equalsIgnoreCase rely on.
 */
#include "common/textutil.h"

namespace tarvel {

char upperChar(char c)
{
    const auto b = static_cast<unsigned char>(c);
    // ASCII lower case moves down by 32, e.g. 'a' (97) becomes 'A' (65); bytes above 0x7F fall
    // through to the switch.
    if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
    switch (b) {
    case 0xE7: return static_cast<char>(0xC7); // ç
    case 0xF0: return static_cast<char>(0xD0); // ğ
    case 0xFD: return 'I';                     // ı
    case 0xF6: return static_cast<char>(0xD6); // ö
    case 0xFE: return static_cast<char>(0xDE); // ş
    case 0xFC: return static_cast<char>(0xDC); // ü
    default: return c;
    }
}

std::string upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = upperChar(c);
    return out;
}

std::string trimLeft(std::string_view text)
{
    const size_t b = text.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(text.substr(b));
}

std::string trimRight(std::string_view text)
{
    const size_t e = text.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(text.substr(0, e + 1));
}

std::string trim(std::string_view text) { return trimRight(trimLeft(text)); }

bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upperChar(a[i]) != upperChar(b[i])) return false;
    return true;
}

bool LineReader::next(std::string_view& line)
{
    if (m_pos >= m_text.size()) return false;
    size_t end = m_pos;
    while (end < m_text.size() && m_text[end] != '\r' && m_text[end] != '\n') ++end;
    line = m_text.substr(m_pos, end - m_pos);
    m_pos = end;
    // True when a CR or LF stopped the scan, false when the text ran out mid-line.
    m_ended = m_pos < m_text.size();
    if (m_ended) {
        ++m_pos;
        // CR LF counts as one ending: for "a\r\nb" the first call gives "a" and leaves m_pos at
        // 'b'.
        if (m_text[end] == '\r' && m_pos < m_text.size() && m_text[m_pos] == '\n') ++m_pos;
    }
    return true;
}

std::string_view safeMid(std::string_view text, size_t pos, size_t len)
{
    // Guards substr, which throws when pos exceeds the size; len is clipped by substr itself.
    if (pos >= text.size()) return {};
    return text.substr(pos, len);
}

} // namespace tarvel
