/*
 * Keeps a private image of the result area and shows that image rather than the base class's.
 * showPicture lets PictureBox draw the model's picture, copies it, then paints the printed lines
 * over the copy one character per cell. pointAt reads colours from the same copy, so the drawn
 * text counts. Until the first picture, the image is a cyan fill sized from the given twips.
 */
#include "app/result_picture.h"

#include "app/qt_controls.h"
#include "window/controls.h"
#include "window/pictures.h"

#include <QFontMetrics>
#include <QPainter>

namespace tarvel {

ResultPicture::ResultPicture(int widthTwips, int heightTwips, QWidget* parent)
    : PictureBox(parent), m_image(twipsToPx(widthTwips), twipsToPx(heightTwips), QImage::Format_RGB32),
      m_font(qtFont(findControl(mainWindowTable(), "Picture3")->font))
{
    m_image.fill(qtColour(kCyan));
    resize(m_image.size());
}

void ResultPicture::showPicture(const PixelPicture& picture)
{
    PictureBox::showPicture(picture);
    // A deep copy, so the text painted below stays out of PictureBox's own image.
    m_image = PictureBox::image().copy();
    m_lines.clear();
    for (const std::string& line : picture.printedLines()) m_lines << qs(line);

    QPainter painter(&m_image);
    painter.setFont(m_font);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(m_font);
    // Every character in its own cell, so that the columns stand under the ruler's
    // digits and between the ruler lines whatever the font's own advance.
    const int cell = twipsToPx(PixelPicture::kCellTwips);
    const int row = twipsToPx(PixelPicture::kRowTwips);
    int top = 0;
    for (const QString& line : m_lines) {
        // Lines starting below the image are skipped but stay in m_lines.
        if (top >= m_image.height()) break;
        for (qsizetype c = 0; c < line.size(); ++c)
            painter.drawText(static_cast<int>(c) * cell, top + metrics.ascent(), QString(line[c]));
        top += row;
    }
    update();
}

QColor ResultPicture::pointAt(int xTwips, int yTwips) const
{
    if (xTwips < 0 || yTwips < 0) return {};
    // Truncating division; negatives are refused above because -1 twip would otherwise round to
    // pixel 0.
    const int x = xTwips / kTwipsPerPixel;
    const int y = yTwips / kTwipsPerPixel;
    return m_image.valid(x, y) ? m_image.pixelColor(x, y) : QColor();
}

void ResultPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

} // namespace tarvel
