#pragma once
// The raw forms in which a sheet's darkness levels arrive: the USB mark buffer, the
// SR-410 mark table and the serial field line. Each answers a read outside what the
// reader delivered with level 0, whatever the reader or the layout says.
#include "link/usb/omrapi_sizes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarvel {

// USB link: the buffer OMR_GetMarks fills for one side of the sheet, kOmrColumns bytes
// per reading line. The line count is the one IsaretBilgisi reports after the call (the
// lines the reader found); lines beyond it read as level 0, so a back face that came
// back shorter never shows the front face's stale levels.
//
// Use from the reading cycle:
//     IsaretBilgisiBlock info{0, lines, IsaretTamponu::kColumns};
//     api.OMR_GetMarks(side, info, tampon.data(), tampon.byteSize());
//     tampon.setLineCount(info.lines);
class IsaretTamponu {
public:
    static constexpr int kColumns = kOmrColumns;
    // The back face is asked for 154 lines; the front for the layout's CizgiSayisi.
    // 256 leaves room for any sheet a reader of this family feeds.
    static constexpr int kMaxLines = 256;

    uint8_t* data() { return m_bytes.data(); }
    const uint8_t* data() const { return m_bytes.data(); }
    static constexpr size_t byteSize() { return size_t{kMaxLines} * kColumns; }

    int lineCount() const { return m_lines; }
    // Clamped to 0..kMaxLines: a reader claiming more lines than the buffer holds
    // cannot make a read reach past it. Starts at 0: nothing is readable until set.
    void setLineCount(int32_t lines);

    // Every level 0, line count kept.
    void clear();

    // Level of column y on reading line x (both from 1); 0 outside the lines
    // delivered or the 48 columns.
    int level(int x, int y) const
    {
        if (x < 1 || x > m_lines || y < 1 || y > kColumns) return 0;
        return m_bytes[static_cast<size_t>(x - 1) * kColumns + static_cast<size_t>(y - 1)];
    }
    // The level of a position known to lie within the lines delivered and the columns.
    int heldLevel(int x, int y) const
    {
        return m_bytes[static_cast<size_t>(x - 1) * kColumns + static_cast<size_t>(y - 1)];
    }
    // For simulators and tests; ignored outside the buffer's room.
    void setLevel(int x, int y, uint8_t v);

private:
    std::array<uint8_t, size_t{kMaxLines} * kColumns> m_bytes{};
    int m_lines = 0;
};

// Serial link with the SR-410 reader: lines 0..116 by positions 0..15, rebuilt from
// each sheet's reply.
class IsaretTablosu {
public:
    static constexpr int kLines = 117;
    static constexpr int kPositions = 16;

    // Sets every cell to 0, then fills from the reply: the text is cut at every CR,
    // the piece before the k-th CR belongs to line k-1 (an empty or blank piece fills
    // nothing but still counts), text after the last CR is unused. A piece is a run of
    // character pairs (p, l): cell [line][code(p)-48] = code(l)-48. A pair whose line
    // or position is outside the table changes nothing; the last character of a piece
    // of odd length has no partner and changes nothing.
    void fill(std::string_view reply);
    void clear();

    // Cell by table line (0..116) and position (0..15); 0 outside.
    int cell(int line, int position) const
    {
        if (line < 0 || line >= kLines || position < 0 || position >= kPositions) return 0;
        return m_cells[static_cast<size_t>(line)][static_cast<size_t>(position)];
    }
    // Layout position (x, y) from 1 lies at cell [x-1][y-1]: the reader's position
    // character "0" is layout column 1.
    int level(int x, int y) const { return cell(x - 1, y - 1); }
    int heldLevel(int x, int y) const { return m_cells[static_cast<size_t>(x - 1)][static_cast<size_t>(y - 1)]; }
    void setCell(int line, int position, int v);

private:
    // code(l) - 48 of any byte fits: -48..207.
    std::array<std::array<int16_t, kPositions>, kLines> m_cells{};
};

// Serial link with the other readers: the field line of one field, a run of
// character pairs (position, level) with each reading line's group closed by "/".
// A non-owning view; the decoders take the text itself and read it through this.
class FieldLine {
public:
    struct Pair {
        int position; // code(p) - 48: from 1 for real positions, may be below 1
        char level;   // the level character as sent
    };

    explicit FieldLine(std::string_view text) : m_text(text) {}

    // Calls f(groupText) for every group closed by "/", in order. Text after the last
    // "/" is not closed and forms no group.
    template <typename F>
    void forEachGroup(F&& f) const
    {
        // A plain loop: groups are a few characters, too short for a library search.
        size_t start = 0;
        for (size_t i = 0; i < m_text.size(); ++i) {
            if (m_text[i] != '/') continue;
            f(m_text.substr(start, i - start));
            start = i + 1;
        }
    }

    // Calls f(Pair) for every pair of a text, in order; a last unpaired character is
    // no pair.
    template <typename F>
    static void forEachPair(std::string_view text, F&& f)
    {
        for (size_t i = 0; i + 1 < text.size(); i += 2) f(Pair{static_cast<unsigned char>(text[i]) - 48, text[i + 1]});
    }

    std::string_view text() const { return m_text; }

private:
    std::string_view m_text;
};

} // namespace tarvel
