/*
 * Writes into the raw mark forms within each form's room: the USB buffer clamps its line count and
 * drops out-of-room levels, and the SR-410 table is cleared and rebuilt from a reply cut at each
 * CR.
 */
#include "decode/mark_forms.h"

namespace tarvel {

void IsaretTamponu::setLineCount(int32_t lines)
{
    m_lines = lines < 0 ? 0 : (lines > kMaxLines ? kMaxLines : static_cast<int>(lines));
}

void IsaretTamponu::clear() { m_bytes.fill(0); }

void IsaretTamponu::setLevel(int x, int y, uint8_t v)
{
    // Checked against kMaxLines, not the line count, so a level can be stored before setLineCount
    // makes it readable.
    if (x < 1 || x > kMaxLines || y < 1 || y > kColumns) return;
    m_bytes[static_cast<size_t>(x - 1) * kColumns + static_cast<size_t>(y - 1)] = v;
}

void IsaretTablosu::clear()
{
    for (auto& line : m_cells) line.fill(0);
}

void IsaretTablosu::setCell(int line, int position, int v)
{
    if (line < 0 || line >= kLines || position < 0 || position >= kPositions) return;
    m_cells[static_cast<size_t>(line)][static_cast<size_t>(position)] = static_cast<int16_t>(v);
}

void IsaretTablosu::fill(std::string_view reply)
{
    clear();
    int line = 0;
    // A continue still runs ++line, so a blank piece keeps its line: reply "\r05\r" puts level 5
    // at cell [1][0].
    for (size_t cr = reply.find('\r'); cr != std::string_view::npos; cr = reply.find('\r'), ++line) {
        const std::string_view piece = reply.substr(0, cr);
        reply.remove_prefix(cr + 1);
        if (line >= kLines) break; // later pieces have no table line
        if (piece.find_first_not_of(' ') == std::string_view::npos) continue;
        for (size_t i = 0; i + 1 < piece.size(); i += 2) {
            const int position = static_cast<unsigned char>(piece[i]) - 48;
            const int level = static_cast<unsigned char>(piece[i + 1]) - 48;
            setCell(line, position, level);
        }
    }
}

} // namespace tarvel
