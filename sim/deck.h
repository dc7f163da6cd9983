#pragma once
// Decks: the sheets a simulated reader "reads", one text file shared by the simulated
// USB library and the serial reader simulator.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel::sim {

// Highest column a grid line may describe.
inline constexpr int kDeckColumns = 48;
// Most timing lines one face may have (grid rows or "lines N").
inline constexpr int kDeckMaxLines = 9999;

struct DeckSheet {
    std::string status;                 // as written after "status" (empty: not given)
    std::optional<int> lines;           // "lines N"
    std::optional<std::string> barcode; // "barcode TEXT", the rest of the line as written
    // Grid rows, line 1 first: levels of columns 1..n (0..35). Grid lines before any
    // "front" or "back" of a sheet belong to the front face.
    std::vector<std::vector<uint8_t>> front, back;

    // Timing lines the reader reports for the front face: "lines" or the grid rows.
    int frontLines() const;
    // Level at a 1-based line and column; 0 outside the grid (or past "lines" on the front).
    uint8_t level(bool back, int line, int column) const;
};

struct Deck {
    std::vector<DeckSheet> sheets;
};

// Reads a deck. On a bad line returns nothing and, when error is given, sets it to
// "line N: what is wrong".
std::optional<Deck> parseDeck(std::string_view text, std::string* error);

} // namespace tarvel::sim
