#pragma once
// The fields a reading decodes from the marks of a captured sheet, decoded by the
// program's own decoders at any threshold, and the positions each of them looks at.
#include "decode/decoders.h"
#include "layout/layout.h"
#include "levels/captured_marks.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvel {

// The decoders' view of one threshold: the number the USB and SR-410 members compare
// with and the hexadecimal text the field-line members compare with.
struct Threshold {
    int t = 0;
    DecodeContext ctx;
};
Threshold thresholdOf(const DecodeContext& base, int t);

// A field the cycle fills from the marks: not a fixed value, counter, constant or
// barcode, not a back-face field when the back face was not read, and a Tip the link
// has a decoder for.
struct ReadField {
    int field = 0;
    char tip = 0;        // "T", "H", "K", "C" or "M"
    bool back = false;   // USB back face
    bool single = false; // one answer per unit (a line, a column, the box)
};
std::vector<ReadField> readFields(const Layout& layout, const CapturedMarks& marks, const CaptureHead& head);

// The field's value as the cycle leaves it in AlanDegeri before the checks: decoded,
// label lists turned into their labels.
std::string decodeField(const Layout& layout, const CapturedMarks& marks, const ReadField& f, const Threshold& th);

// Where a level lies: USB and SR-410, the reading line and column of the sheet;
// field line, the group (the window's line, from 1) and the pair's position.
struct Place {
    int a = 0, b = 0;
};

// The levels of a field's choice positions, one call per position, in the decoder's
// order: f(unit, place, level). unit numbers the single answers (0, 1, ...); positions
// outside what the reader delivered and, in a field line, positions it did not send are
// not visited. Field-line levels are the decoders' (0 to 15).
template <typename F>
void forEachLevel(const Layout& layout, const CapturedMarks& marks, const ReadField& rf, F&& f);

// The levels a field could compare with a threshold, as a set: the comparison scale is
// the level itself for the USB and SR-410 forms, twice the level text's digit for the
// field line (a threshold text of two digits then lies between its first digit and the
// next). With the cap on the capped levels are in too. Any scale value outside 0..255
// sets `outside`.
struct LevelSet {
    std::array<uint64_t, 4> bits{};
    bool outside = false;
    void add(int v)
    {
        if (v < 0 || v > 255) outside = true;
        else bits[static_cast<size_t>(v) >> 6] |= uint64_t{1} << (v & 63);
    }
    bool meets(const LevelSet& mask) const
    {
        return (bits[0] & mask.bits[0]) | (bits[1] & mask.bits[1]) | (bits[2] & mask.bits[2]) |
               (bits[3] & mask.bits[3]);
    }
    // The scale values lo..hi, both included.
    static LevelSet range(int lo, int hi);
};
// The field's comparable levels: its whole window, every position whatever the
// decoder's steps, and level 0 when the window reaches past what the reader delivered.
LevelSet comparableLevels(const Layout& layout, const CapturedMarks& marks, const ReadField& rf,
                          const DecodeContext& ctx);
// Where a threshold lies on that scale.
int thresholdScale(MarkForm form, const Threshold& th);

// --- template definition ---------------------------------------------------------

namespace levels_detail {
int fieldLineLevel(char c);
int slotCount(const Layout& layout, int field);
} // namespace levels_detail

template <typename F>
void forEachLevel(const Layout& L, const CapturedMarks& marks, const ReadField& rf, F&& f)
{
    const int i = rf.field;
    const int x1 = L.x1[i], x2 = L.x2[i], y1 = L.y1[i], y2 = L.y2[i];
    const int s = L.Araligi[i] < 1 ? 1 : L.Araligi[i];
    if (marks.form() == MarkForm::FieldLine) {
        const std::string& line = marks.fieldLine(i);
        auto pairs = [&](std::string_view text, int g, auto&& each) {
            for (size_t k = 0; k + 1 < text.size(); k += 2) {
                const int p = static_cast<unsigned char>(text[k]) - 48;
                if (p >= 1) each(g, p, levels_detail::fieldLineLevel(text[k + 1]));
            }
        };
        if (rf.tip == 'K') {
            pairs(line, 1, [&](int g, int p, int v) { f(0, Place{g, p}, v); });
            return;
        }
        const int slots = rf.tip == 'H' ? levels_detail::slotCount(L, i) : 0;
        int g = 0;
        size_t start = 0;
        for (size_t k = 0; k < line.size(); ++k) {
            if (line[k] != '/') continue;
            ++g;
            pairs(std::string_view(line).substr(start, k - start), g, [&](int gg, int p, int v) {
                if (rf.tip == 'H') {
                    if (p <= slots) f(p - 1, Place{gg, p}, v);
                } else {
                    f(gg - 1, Place{gg, p}, v);
                }
            });
            start = k + 1;
        }
        return;
    }
    // The USB buffer and the SR-410 table: the decoders' scans, kept to what the form
    // holds.
    const bool usb = marks.form() == MarkForm::UsbBuffer;
    const IsaretTamponu* buffer = usb ? (rf.back ? &marks.back() : &marks.front()) : nullptr;
    const int lastLine = usb ? buffer->lineCount() : IsaretTablosu::kLines;
    const int lastColumn = usb ? IsaretTamponu::kColumns : IsaretTablosu::kPositions;
    auto level = [&](int x, int y) { return usb ? buffer->heldLevel(x, y) : marks.table().heldLevel(x, y); };
    // The first position from p1 by step st that is at least 1.
    auto firstFrom = [](int p1, int st) {
        if (p1 >= 1) return p1;
        const int n = (1 - p1 + st - 1) / st;
        return p1 + n * st;
    };
    auto scan = [&](bool byLine, int outerStep, int innerStep) {
        const int o1 = byLine ? x1 : y1, o2 = byLine ? x2 : y2;
        const int n1 = byLine ? y1 : x1, n2 = byLine ? y2 : x2;
        const int oLast = std::min(o2, byLine ? lastLine : lastColumn);
        const int nLast = std::min(n2, byLine ? lastColumn : lastLine);
        for (int o = firstFrom(o1, outerStep); o <= oLast; o += outerStep) {
            const int unit = (o - o1) / outerStep;
            for (int n = firstFrom(n1, innerStep); n <= nLast; n += innerStep) {
                const int x = byLine ? o : n, y = byLine ? n : o;
                f(unit, Place{x, y}, level(x, y));
            }
        }
    };
    switch (rf.tip) {
    case 'K': {
        // One unit: lines by 1, columns by the step.
        const int lastX = std::min(x2, lastLine), lastY = std::min(y2, lastColumn);
        for (int x = std::max(x1, 1); x <= lastX; ++x)
            for (int y = firstFrom(y1, s); y <= lastY; y += s) f(0, Place{x, y}, level(x, y));
        break;
    }
    case 'T': scan(true, usb ? s : 1, s); break;
    case 'H': scan(false, usb ? s : 1, s); break;
    case 'C': scan(true, 1, s); break;
    case 'M': scan(false, 1, 1); break;
    default: break;
    }
}

} // namespace tarvel
