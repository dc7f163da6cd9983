#pragma once
// The window's pictures as the model draws them: pixel buffers at 15 twips to a pixel,
// which a view paints as they are (scaled to its own DPI). The layout preview Picture1
// is drawn on point by point; the older edition's result picture Picture3 is cleared,
// printed into and ruled; the logo Picture4 is drawn once.
#include "common/operator.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvel {

class PixelPicture {
public:
    PixelPicture(int widthTwips, int heightTwips, Rgb background);

    int widthTwips() const { return m_widthTwips; }
    int heightTwips() const { return m_heightTwips; }
    int width() const { return m_width; } // pixels
    int height() const { return m_height; }
    // Rows from the top, each pixel 0xFFRRGGBB: a Qt RGB32 image and a top-down 32-bit
    // Windows DIB alike.
    const uint32_t* pixels() const { return m_pixels.data(); }
    Rgb background() const { return m_background; }

    // Every pixel the background colour; printed text gone.
    void clear();
    // One point; points outside the picture are not drawn.
    void plot(int xTwips, int yTwips, Rgb colour);
    // A filled rectangle in twips, clipped to the picture.
    void fill(int leftTwips, int topTwips, int widthTwips, int heightTwips, Rgb colour);
    // The colour at a point; nothing outside the picture.
    bool pointAt(int xTwips, int yTwips, Rgb& colour) const;
    // The number of pixels that are not the background: a quick look at what is drawn.
    int drawnPoints() const;

    // Printed text: the lines the picture shows over its pixels (UTF-8), from the top
    // left, one character to a cell of kCellTwips, one line to a row of kRowTwips, in
    // the picture's font (the table's). The view draws the characters.
    const std::vector<std::string>& printedLines() const { return m_lines; }
    void setPrintedLines(std::vector<std::string> lines) { m_lines = std::move(lines); }
    static constexpr int kCellTwips = 150;
    static constexpr int kRowTwips = 285;

private:
    int m_widthTwips;
    int m_heightTwips;
    int m_width;
    int m_height;
    Rgb m_background;
    std::vector<uint32_t> m_pixels;
    std::vector<std::string> m_lines;
};

// The older edition's result picture: cleared and printed into with the display text
// (Windows-1254, lines ended by CR or CR LF; an ending line break starts no line), and,
// when rulerLines is set, vertical lines at x = 135, 285, ... up to 7500 twips from the
// top to 4935 twips in RGB 0,192,192, one between every two columns of the text.
void printResult(PixelPicture& picture, const std::string& cp1254, bool rulerLines);

// The logo of the right-hand strip: an answer sheet with marked boxes over the
// program's name.
void drawLogo(PixelPicture& picture);

} // namespace tarvel
