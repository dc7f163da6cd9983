#include "decode/mark_forms.h"

namespace tarvel {

void IsaretTamponu::setLineCount(int32_t lines)
{
    m_lines = lines < 0 ? 0 : (lines > kMaxLines ? kMaxLines : static_cast<int>(lines));
}

void IsaretTamponu::clear()
{
    m_bytes.fill(0);
}

void IsaretTamponu::setLevel(int x, int y, uint8_t v)
{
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

void IsaretTablosu::fill(std::string_view /*reply*/)
{
    clear();
}

} // namespace tarvel
