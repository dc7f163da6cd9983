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

// Characters [pos, pos+len) with 0-based pos, clipped to the text: never throws.
std::string_view safeMid(std::string_view text, size_t pos, size_t len = std::string_view::npos);

} // namespace tarvel
