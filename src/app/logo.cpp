/*
 * Paints the logo into a new pixmap: a cyan ground, then a white sheet with six rows, each holding
 * a black timing mark and four bubbles, then the name underneath. Every position and size is a
 * fraction of the width and height, so the logo scales with them.
 */
#include "app/logo.h"

#include <QFont>
#include <QPainter>

namespace tarvel {

// An answer sheet with a column of marked boxes, under the program's name.
QPixmap drawLogo(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(QColor(0, 255, 255));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF sheet(width * 0.22, height * 0.08, width * 0.56, height * 0.62);
    p.setPen(QPen(QColor(0, 0, 128), 2));
    p.setBrush(Qt::white);
    p.drawRect(sheet);

    // Timing marks down the left edge, answer bubbles in rows of four.
    const int rows = 6;
    // Six rows share the sheet's height divided by seven, leaving spare room. For example, at
    // height 100 the sheet is 62 tall and a step is about 8.9.
    const double rowStep = sheet.height() / (rows + 1);
    for (int r = 0; r < rows; ++r) {
        const double y = sheet.top() + rowStep * (r + 0.75);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRect(QRectF(sheet.left() + 3, y, 6, rowStep * 0.4));
        for (int c = 0; c < 4; ++c) {
            const QRectF bubble(sheet.left() + 16 + c * sheet.width() * 0.19, y - 1, rowStep * 0.55, rowStep * 0.55);
            p.setPen(QPen(QColor(0, 0, 192), 1));
            // The filled bubble moves one column left on each row: column 1, then 0, 3, 2, 1, 0.
            p.setBrush((c + r) % 4 == 1 ? QBrush(QColor(0, 0, 192)) : QBrush(Qt::NoBrush));
            p.drawEllipse(bubble);
        }
    }

    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(height / 7);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0, 0, 128));
    // The name sits in a band from 72% to 92% of the height, below the sheet, which ends at 70%.
    p.drawText(QRectF(0, height * 0.72, width, height * 0.2), Qt::AlignCenter, QStringLiteral("TARVEL"));
    return pixmap;
}

} // namespace tarvel
