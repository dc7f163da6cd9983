/*
 * Turns deck text into sheets one line at a time. A line starting with a lowercase letter is a
 * keyword; any other non-blank, non-comment line is a grid row. "sheet" opens a new DeckSheet and
 * resets the face to front, and "front"/"back" pick which grid later rows are appended to. The
 * first bad line stops parsing with a "line N:" message. DeckSheet::level later reads levels back
 * and gives 0 for anything outside the rows or the "lines" count.
 */
#include "sim/deck.h"

#include <charconv>

namespace tarvel::sim {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Only lowercase letters form keywords. For example "Sheet" starts with an uppercase letter, so it
// is parsed as a grid line and then fails on its letters.
bool isLowerWordChar(char c) { return c >= 'a' && c <= 'z'; }

// Base-36 level of one grid character, or -1.
int gridLevel(char c)
{
    // For example '.' gives 0, '7' gives 7, 'C' gives 12 and 'Z' gives 35. Lowercase letters and
    // other marks give -1.
    if (c == '.') return 0;
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return -1;
}

std::string printable(char c)
{
    auto u = static_cast<unsigned char>(c);
    // Printable ASCII is shown quoted, for example 'x'. Other bytes are shown in hex, so 0x7F
    // becomes "byte 0x7F".
    if (u >= 0x20 && u < 0x7F) return std::string("'") + c + "'";
    static constexpr char kHex[] = "0123456789ABCDEF";
    return std::string("byte 0x") + kHex[u >> 4] + kHex[u & 15];
}

} // namespace

// A "lines" value wins over the row count, even when it is larger or smaller than the number of
// rows given.
int DeckSheet::frontLines() const { return lines ? *lines : static_cast<int>(front.size()); }

uint8_t DeckSheet::level(bool backFace, int line, int column) const
{
    const auto& grid = backFace ? back : front;
    if (line < 1 || column < 1 || column > kDeckColumns) return 0;
    if (!backFace && line > frontLines()) return 0;
    if (static_cast<size_t>(line) > grid.size()) return 0;
    const auto& row = grid[static_cast<size_t>(line) - 1];
    if (static_cast<size_t>(column) > row.size()) return 0;
    return row[static_cast<size_t>(column) - 1];
}

std::optional<Deck> parseDeck(std::string_view text, std::string* error)
{
    Deck deck;
    bool backFace = false;
    int lineNo = 0;
    auto fail = [&](const std::string& what) -> std::optional<Deck> {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + what;
        return std::nullopt;
    };

    size_t pos = 0;
    // The <= lets a last line without '\n' still be read. An empty text is read as one empty line.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // Dropping one trailing CR lets CR LF files parse like LF files.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

        std::string_view line = trimmed(raw);
        if (line.empty() || line.front() == '#') {
            if (end == text.size()) break;
            continue;
        }

        if (isLowerWordChar(line.front())) {
            size_t wordEnd = 0;
            while (wordEnd < line.size() && isLowerWordChar(line[wordEnd])) ++wordEnd;
            std::string_view word = line.substr(0, wordEnd);
            std::string_view rest = line.substr(wordEnd);
            // A keyword must be followed by a blank or nothing, so "sheet2" is rejected as a bad
            // keyword.
            if (!rest.empty() && !isBlank(rest.front())) return fail("bad keyword \"" + std::string(line) + "\"");

            if (word == "sheet") {
                if (!trimmed(rest).empty()) return fail("\"sheet\" takes no argument");
                deck.sheets.emplace_back();
                backFace = false;
            } else if (word != "status" && word != "lines" && word != "barcode" && word != "front" && word != "back") {
                return fail("unknown keyword \"" + std::string(word) + "\"");
            } else if (deck.sheets.empty()) {
                return fail("\"" + std::string(word) + "\" before the first \"sheet\"");
            } else if (word == "status") {
                std::string_view value = trimmed(rest);
                if (value.empty()) return fail("\"status\" needs a value");
                deck.sheets.back().status = std::string(value);
            } else if (word == "lines") {
                std::string_view value = trimmed(rest);
                int n = -1;
                auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
                // from_chars and the end check reject "+5", "12x" and an empty value. The range
                // check rejects values such as 10000.
                if (value.empty() || ec != std::errc() || ptr != value.data() + value.size() || n < 0 ||
                    n > kDeckMaxLines)
                    return fail("\"lines\" needs a whole number from 0 to " + std::to_string(kDeckMaxLines));
                deck.sheets.back().lines = n;
            } else if (word == "barcode") {
                // The rest of the raw line after "barcode" and one blank, kept as written.
                std::string_view after = raw.substr(raw.find("barcode") + 7);
                if (!after.empty()) after.remove_prefix(1);
                deck.sheets.back().barcode = std::string(after);
            } else { // front, back
                if (!trimmed(rest).empty()) return fail("\"" + std::string(word) + "\" takes no argument");
                backFace = word == "back";
            }
        } else {
            if (deck.sheets.empty()) return fail("grid line before the first \"sheet\"");
            // Width is checked before any character, so an overlong row is reported by its column
            // count.
            if (line.size() > static_cast<size_t>(kDeckColumns))
                return fail("grid line of " + std::to_string(line.size()) + " columns (at most " +
                            std::to_string(kDeckColumns) + ")");
            std::vector<uint8_t> row;
            row.reserve(line.size());
            for (char c : line) {
                int level = gridLevel(c);
                if (level < 0) return fail("bad character " + printable(c) + " in grid line");
                row.push_back(static_cast<uint8_t>(level));
            }
            auto& sheet = deck.sheets.back();
            auto& grid = backFace ? sheet.back : sheet.front;
            // The limit applies per face, so a sheet may hold kDeckMaxLines rows on each face.
            if (grid.size() >= static_cast<size_t>(kDeckMaxLines))
                return fail("more than " + std::to_string(kDeckMaxLines) + " grid lines on one face");
            grid.push_back(std::move(row));
        }
        if (end == text.size()) break;
    }
    // A text with only blanks and comments gives a deck with no sheets.
    return deck;
}

} // namespace tarvel::sim
