#pragma once
// Small text helpers on Windows-1254 byte strings.
#include <string>
#include <string_view>

namespace tarvel {

// a-z to A-Z (so i becomes I, never İ) and ç ğ ı ö ş ü to Ç Ğ I Ö Ş Ü.
char upperChar(char c);
std::string upper(std::string_view text);

// Surrounding spaces removed (only the space character, as the run's trimming does).
std::string trim(std::string_view text);
std::string trimLeft(std::string_view text);
std::string trimRight(std::string_view text);

// Case-insensitive equality by upperChar, the way the hidden list box matches entries.
bool equalsIgnoreCase(std::string_view a, std::string_view b);

// The lines of a text file held in memory: CR LF ends a line, and so does a lone CR or
// LF, so a file edited on another system still reads; a last line without an ending
// counts. The lines are views into the text.
class LineReader {
public:
    explicit LineReader(std::string_view text) : m_text(text) {}
    // The next line; false once the text has ended.
    bool next(std::string_view& line);

private:
    std::string_view m_text;
    size_t m_pos = 0;
};

// Characters [pos, pos+len) with 0-based pos, clipped to the text: never throws.
std::string_view safeMid(std::string_view text, size_t pos, size_t len = std::string_view::npos);

} // namespace tarvel
