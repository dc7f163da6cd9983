/*
 * Converts between UTF-8 and UTF-16 for the wide console calls, and gives the plain-stream line
 * input and text output; only the first line read loses a byte-order mark.
 */
#include "platform/console.h"

#include "common/text1254.h"

namespace tarvel {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

} // namespace

std::u16string utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        bool ok = true;
        const char32_t cp = nextUtf8(utf8, i, ok);
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            // Above U+FFFF, a surrogate pair: U+1F600 gives 0xD83D then 0xDE00.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size() * 2);
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        // A high surrogate joins with a following low one; any other surrogate becomes U+FFFD.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        appendUtf8(out, cp);
    }
    return out;
}

std::optional<std::string> StreamLineInput::readLine()
{
    std::string line;
    if (!std::getline(m_in, line)) return std::nullopt;
    // m_first makes the mark count only before the first line.
    if (m_first && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    m_first = false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

void StreamTextOutput::write(std::string_view utf8)
{
    m_out << utf8;
    // Flushed each time so the text shows at once.
    m_out.flush();
}

} // namespace tarvel
