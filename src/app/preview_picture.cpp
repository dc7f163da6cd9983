/*
 * Paints a pixel picture the model owns inside a widget, reading its 32-bit pixels in place as a
 * QImage without copying them. It also gives the layout preview a size in twips and lets the
 * preview be read back point by point.
 */
#include "app/preview_picture.h"

#include "window/controls.h"
#include "window/pictures.h"

#include <QPainter>

namespace tarvel {

void PictureBox::showPicture(const PixelPicture& picture)
{
    // Only the address is kept, so the picture must outlive this box or be replaced by another
    // showPicture call first.
    m_picture = &picture;
    update();
}

QImage PictureBox::image() const
{
    if (m_picture == nullptr) return {};
    // The row stride is width times 4 bytes, so each pixel is one 32-bit word and rows have no
    // padding between them.
    return QImage(reinterpret_cast<const uchar*>(m_picture->pixels()), m_picture->width(), m_picture->height(),
                  m_picture->width() * 4, QImage::Format_RGB32);
}

void PictureBox::paintEvent(QPaintEvent*)
{
    if (m_picture == nullptr) return;
    QPainter painter(this);
    painter.drawImage(0, 0, image());
}

PreviewPicture::PreviewPicture(int widthTwips, int heightTwips, QWidget* parent)
    : PictureBox(parent), m_widthTwips(widthTwips), m_heightTwips(heightTwips)
{
    resize(twipsToPx(widthTwips), twipsToPx(heightTwips));
}

QColor PreviewPicture::pointAt(int xTwips, int yTwips) const
{
    Rgb c;
    // An invalid QColor is returned both when no picture is shown and when the picture gives no
    // colour at that point.
    if (picture() == nullptr || !picture()->pointAt(xTwips, yTwips, c)) return {};
    return QColor(c.r, c.g, c.b);
}

int PreviewPicture::drawnPoints() const { return picture() == nullptr ? 0 : picture()->drawnPoints(); }

} // namespace tarvel
