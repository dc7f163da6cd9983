/*
 * Draws the window's pictures into PixelPicture buffers. Each pixel is stored packed as
 * 0xFFRRGGBB, twip coordinates are divided down to pixels and clipped, and printed text is kept as
 * UTF-8 lines beside the pixels. printResult clears a picture, splits Windows-1254 text into lines
 * and, when asked, rules it with lines. drawLogo clears a picture and builds the logo from
 * pixel-sized boxes and circles, placed as fractions of the picture's size.
 */
#include "window/pictures.h"

#include "common/text1254.h"
#include "window/controls.h"

#include <algorithm>

namespace tarvel {

namespace {

// Alpha is forced opaque and unpacked drops it again, so a colour comes back from a pixel
// unchanged.
uint32_t packed(Rgb c) { return 0xFF000000u | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | uint32_t{c.b}; }

Rgb unpacked(uint32_t p)
{
    return Rgb{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)};
}

constexpr int kRulerFirst = 135;
constexpr int kRulerLast = 7500;
constexpr int kRulerBottom = 4935;
constexpr Rgb kRulerColour{0, 192, 192};

} // namespace

// The pixel size rounds to nearest through twipsToPx: 7500 twips gives (7500 + 7) / 15 = 500
// pixels. Every pixel starts as the background.
PixelPicture::PixelPicture(int widthTwips, int heightTwips, Rgb background)
    : m_widthTwips(widthTwips), m_heightTwips(heightTwips), m_width(twipsToPx(widthTwips)),
      m_height(twipsToPx(heightTwips)), m_background(background),
      m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), packed(background))
{
}

void PixelPicture::clear()
{
    std::fill(m_pixels.begin(), m_pixels.end(), packed(m_background));
    m_lines.clear();
}

void PixelPicture::plot(int xTwips, int yTwips, Rgb colour)
{
    // Negatives are rejected before dividing because integer division truncates toward zero: -7
    // twips would otherwise land on pixel 0.
    if (xTwips < 0 || yTwips < 0) return;
    const int x = xTwips / kTwipsPerPixel;
    const int y = yTwips / kTwipsPerPixel;
    if (x >= m_width || y >= m_height) return;
    m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] = packed(colour);
}

void PixelPicture::fill(int leftTwips, int topTwips, int widthTwips, int heightTwips, Rgb colour)
{
    // The start truncates and the end rounds up, so every pixel the rectangle touches is filled. A
    // ruler line at 135 twips, 15 wide, gives x0 = 9 and x1 = (135 + 15 + 14) / 15 = 10, which is
    // one column.
    const int x0 = std::max(0, leftTwips / kTwipsPerPixel);
    const int y0 = std::max(0, topTwips / kTwipsPerPixel);
    const int x1 = std::min(m_width, (leftTwips + widthTwips + kTwipsPerPixel - 1) / kTwipsPerPixel);
    const int y1 = std::min(m_height, (topTwips + heightTwips + kTwipsPerPixel - 1) / kTwipsPerPixel);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] = packed(colour);
}

bool PixelPicture::pointAt(int xTwips, int yTwips, Rgb& colour) const
{
    if (xTwips < 0 || yTwips < 0) return false;
    const int x = xTwips / kTwipsPerPixel;
    const int y = yTwips / kTwipsPerPixel;
    if (x >= m_width || y >= m_height) return false;
    colour = unpacked(m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)]);
    return true;
}

int PixelPicture::drawnPoints() const
{
    const uint32_t background = packed(m_background);
    return static_cast<int>(
        std::count_if(m_pixels.begin(), m_pixels.end(), [&](uint32_t p) { return p != background; }));
}

void printResult(PixelPicture& picture, const std::string& cp1254, bool rulerLines)
{
    picture.clear();
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < cp1254.size(); ++i) {
        const char c = cp1254[i];
        if (c == '\r' || c == '\n') {
            // CR LF counts as one break. A lone CR or LF each ends a line, and two breaks in a row
            // give an empty line.
            if (c == '\r' && i + 1 < cp1254.size() && cp1254[i + 1] == '\n') ++i;
            lines.push_back(cp1254ToUtf8(line));
            line.clear();
        } else {
            line += c;
        }
    }
    // A text that ends in a break leaves line empty here, so no extra line is added.
    if (!line.empty()) lines.push_back(cp1254ToUtf8(line));
    picture.setPrintedLines(std::move(lines));
    if (!rulerLines) return;
    // x runs 135, 285, ... 7485, and the next value, 7635, passes 7500, so 50 one-pixel lines are
    // drawn. The height kRulerBottom + 15 = 4950 gives y1 = 330, so pixel row 329, the row at 4935
    // twips, is included.
    for (int x = kRulerFirst; x <= kRulerLast; x += PixelPicture::kCellTwips)
        picture.fill(x, 0, kTwipsPerPixel, kRulerBottom + kTwipsPerPixel, kRulerColour);
}

} // namespace tarvel

namespace tarvel {

namespace {

// The letters of the program's name, five pixels wide and seven high, a row to a byte.
struct Glyph {
    // Bit 0x10 of a row is the leftmost of the five columns, as drawLogo reads it with 0x10 >>
    // col.
    char letter;
    uint8_t rows[7];
};
constexpr Glyph kLetters[] = {
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}}, {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
};

// These helpers take pixel coordinates and scale them to twips, so each call lands on whole
// pixels.
void pixel(PixelPicture& p, int x, int y, Rgb colour) { p.plot(x * kTwipsPerPixel, y * kTwipsPerPixel, colour); }

void box(PixelPicture& p, int x, int y, int w, int h, Rgb colour)
{
    p.fill(x * kTwipsPerPixel, y * kTwipsPerPixel, w * kTwipsPerPixel, h * kTwipsPerPixel, colour);
}

// A circle of diameter d at (x, y), its ring only or filled.
void bubble(PixelPicture& p, int x, int y, int d, Rgb colour, bool filled)
{
    // Pixel centres (offset by 0.5) are tested against radius r. A ring keeps only points at least
    // r - 1.2 from the centre, which leaves a band about one pixel wide.
    const double r = d / 2.0;
    for (int dy = 0; dy < d; ++dy) {
        for (int dx = 0; dx < d; ++dx) {
            const double fx = dx + 0.5 - r;
            const double fy = dy + 0.5 - r;
            const double dist = fx * fx + fy * fy;
            if (dist <= r * r && (filled || dist >= (r - 1.2) * (r - 1.2))) pixel(p, x + dx, y + dy, colour);
        }
    }
}

} // namespace

void drawLogo(PixelPicture& picture)
{
    constexpr Rgb kNavy{0, 0, 128};
    constexpr Rgb kMark{0, 0, 192};
    picture.clear();
    const int w = picture.width();
    const int h = picture.height();

    // The sheet with a border of two pixels, timing marks down its left edge and
    // answer bubbles in rows of four.
    const int left = w * 22 / 100;
    const int top = h * 8 / 100;
    const int sheetW = w * 56 / 100;
    const int sheetH = h * 62 / 100;
    box(picture, left, top, sheetW, sheetH, kNavy);
    // The white inset leaves the navy box showing as a two-pixel border.
    box(picture, left + 2, top + 2, sheetW - 4, sheetH - 4, kWhite);
    constexpr int kRows = 6;
    const int rowStep = sheetH / (kRows + 1);
    // A bubble takes 55% of a row step but at least 4 pixels, so a small picture still shows a
    // circle.
    const int d = std::max(4, rowStep * 55 / 100);
    for (int r = 0; r < kRows; ++r) {
        const int y = top + rowStep * r + rowStep * 3 / 4;
        box(picture, left + 4, y, 6, std::max(2, rowStep * 2 / 5), kBlack);
        // (c + r) % 4 == 1 fills exactly one bubble per row, moving one column left each row and
        // wrapping: row 0 fills column 1, row 1 column 0, row 2 column 3.
        for (int c = 0; c < 4; ++c)
            bubble(picture, left + 16 + c * sheetW * 19 / 100, y - 1, d, kMark, (c + r) % 4 == 1);
    }

    // The name below, in letters three pixels to a dot.
    constexpr int kScale = 3;
    constexpr int kAdvance = 6 * kScale;
    // The six letters sit 18 pixels apart and the last is 15 wide, so 5 * 18 + 15 = 105 pixels,
    // which x0 centres.
    const int textW = 6 * kAdvance - kScale;
    const int x0 = (w - textW) / 2;
    const int y0 = h * 74 / 100;
    int x = x0;
    for (const Glyph& g : kLetters) {
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (g.rows[row] & (0x10 >> col))
                    box(picture, x + col * kScale, y0 + row * kScale, kScale, kScale, kNavy);
        x += kAdvance;
    }
}

} // namespace tarvel
