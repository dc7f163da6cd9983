#include "app/result_picture.h"

#include <QFontMetrics>
#include <QPainter>

namespace tarvel {

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kRulerFirst = 135;
constexpr int kRulerLast = 7500;
constexpr int kRulerBottom = 4935;
const QColor kBackground(0, 255, 255);
const QColor kRulerColour(0, 192, 192);

} // namespace

ResultPicture::ResultPicture(int widthTwips, int heightTwips, QWidget* parent)
    : QWidget(parent), m_image(widthTwips / kTwipsPerPixel, heightTwips / kTwipsPerPixel, QImage::Format_RGB32),
      m_font(QStringLiteral("Liberation Mono"))
{
    // Courier New 12 pt bold, as the result area's font.
    m_font.setPixelSize(16);
    m_font.setBold(true);
    m_image.fill(kBackground);
    resize(m_image.size());
}

void ResultPicture::printText(const QString& text)
{
    m_image.fill(kBackground);
    m_lines = text.split(QChar(u'\n'));
    if (text.endsWith(QChar(u'\n'))) m_lines.removeLast();

    QPainter painter(&m_image);
    painter.setFont(m_font);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(m_font);
    // Every character in its own cell, so that the columns stand under the ruler's
    // digits and between the ruler lines whatever the font's own advance.
    const int cell = kCellTwips / kTwipsPerPixel;
    int baseline = metrics.ascent();
    for (const QString& line : m_lines) {
        if (baseline - metrics.ascent() >= m_image.height()) break;
        for (qsizetype c = 0; c < line.size(); ++c)
            painter.drawText(static_cast<int>(c) * cell, baseline, QString(line[c]));
        baseline += metrics.height();
    }
    update();
}

void ResultPicture::drawRulerLines()
{
    QPainter painter(&m_image);
    painter.setPen(QPen(kRulerColour, 1));
    const int bottom = kRulerBottom / kTwipsPerPixel;
    for (int x = kRulerFirst; x <= kRulerLast; x += kCellTwips)
        painter.drawLine(x / kTwipsPerPixel, 0, x / kTwipsPerPixel, bottom);
    update();
}

QColor ResultPicture::pointAt(int xTwips, int yTwips) const
{
    if (xTwips < 0 || yTwips < 0) return {};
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
