// Any bytes as a deck: the parser either refuses them with a line-numbered message or
// gives sheets whose every level is 0..35 in at most 48 columns; written back as a
// deck, those sheets parse to the same sheets.
#include "sim/deck.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using tarvel::sim::Deck;

std::string writeDeck(const Deck& deck)
{
    static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string out;
    for (const auto& sheet : deck.sheets) {
        out += "sheet\n";
        if (!sheet.status.empty()) out += "status " + sheet.status + "\n";
        if (sheet.lines) out += "lines " + std::to_string(*sheet.lines) + "\n";
        if (sheet.barcode) out += "barcode " + *sheet.barcode + "\n";
        for (int face = 0; face < 2; ++face) {
            out += face == 0 ? "front\n" : "back\n";
            for (const auto& row : face == 0 ? sheet.front : sheet.back) {
                std::string line;
                for (uint8_t level : row) line += kDigits[level];
                out += (line.empty() ? std::string(".") : line) + "\n";
            }
        }
    }
    return out;
}

bool sameRows(const std::vector<std::vector<uint8_t>>& a, const std::vector<std::vector<uint8_t>>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // An empty row is written as "." and reads back as one column at level 0.
        std::vector<uint8_t> x = a[i], y = b[i];
        while (!x.empty() && x.back() == 0) x.pop_back();
        while (!y.empty() && y.back() == 0) y.pop_back();
        if (x != y) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto deck = tarvel::sim::parseDeck(text, &error);
    if (!deck) {
        if (error.rfind("line ", 0) != 0) std::abort();
        return 0;
    }
    for (const auto& sheet : deck->sheets) {
        for (const auto* grid : {&sheet.front, &sheet.back})
            for (const auto& row : *grid) {
                if (row.size() > static_cast<size_t>(tarvel::sim::kDeckColumns)) std::abort();
                for (uint8_t level : row)
                    if (level > 35) std::abort();
            }
        for (int line = -1; line <= sheet.frontLines() + 1 && line < 200; ++line)
            for (int column = -1; column <= 50; column += 7) (void)sheet.level(line % 2 == 0, line, column);
    }
    // A status or barcode holding a CR keeps it only where a line ending cannot take
    // it away; such decks are not written back.
    for (const auto& sheet : deck->sheets)
        if ((sheet.barcode && sheet.barcode->find('\r') != std::string::npos) ||
            sheet.status.find('\r') != std::string::npos)
            return 0;
    const auto again = tarvel::sim::parseDeck(writeDeck(*deck), &error);
    if (!again || again->sheets.size() != deck->sheets.size()) std::abort();
    for (size_t i = 0; i < deck->sheets.size(); ++i) {
        const auto& a = deck->sheets[i];
        const auto& b = again->sheets[i];
        if (a.status != b.status || a.lines != b.lines || a.barcode != b.barcode || a.frontLines() != b.frontLines() ||
            !sameRows(a.front, b.front) || !sameRows(a.back, b.back))
            std::abort();
    }
    return 0;
}
