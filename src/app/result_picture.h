#pragma once
// Picture3 of the older edition, its result area: the model's picture (cleared, ruled)
// with the printed text drawn over it in the fixed-pitch font, each character in its
// cell. (The current edition shows the text in Text14 instead.)
#include "app/preview_picture.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QStringList>

namespace tarvel {

class ResultPicture : public PictureBox {
public:
    ResultPicture(int widthTwips, int heightTwips, QWidget* parent);

    void showPicture(const PixelPicture& picture) override;

    // The lines printed since the last clearing.
    const QStringList& printedLines() const { return m_lines; }
    // The colour at a point in twips, text included; invalid outside the picture.
    QColor pointAt(int xTwips, int yTwips) const;
    const QImage& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QFont m_font;
    QStringList m_lines;
};

} // namespace tarvel
