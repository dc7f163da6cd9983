#include "app/preview_picture.h"

#include "app/settings_panel.h"

#include <QPainter>

namespace tarvel {

PreviewPicture::PreviewPicture(int widthTwips, int heightTwips, QWidget* parent)
    : QWidget(parent), m_widthTwips(widthTwips), m_heightTwips(heightTwips),
      m_image(twipsToPx(widthTwips), twipsToPx(heightTwips), QImage::Format_RGB32)
{
    m_image.fill(Qt::white);
    resize(m_image.size());
}

void PreviewPicture::clear()
{
    m_image.fill(Qt::white);
    update();
}

void PreviewPicture::plot(int xTwips, int yTwips, QColor colour)
{
    if (xTwips < 0 || yTwips < 0) return;
    const int x = xTwips / kTwipsPerPixel;
    const int y = yTwips / kTwipsPerPixel;
    if (!m_image.valid(x, y)) return;
    m_image.setPixelColor(x, y, colour);
    update(x, y, 1, 1);
}

QColor PreviewPicture::pointAt(int xTwips, int yTwips) const
{
    const int x = xTwips / kTwipsPerPixel;
    const int y = yTwips / kTwipsPerPixel;
    return m_image.valid(x, y) ? m_image.pixelColor(x, y) : QColor();
}

int PreviewPicture::drawnPoints() const
{
    int n = 0;
    for (int y = 0; y < m_image.height(); ++y)
        for (int x = 0; x < m_image.width(); ++x)
            if (m_image.pixel(x, y) != qRgb(255, 255, 255)) ++n;
    return n;
}

void PreviewPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

} // namespace tarvel
