#pragma once
// Picture1, the white layout preview: a picture drawn on point by point, in twips.
#include <QImage>
#include <QWidget>

namespace tarvel {

class PreviewPicture : public QWidget {
public:
    PreviewPicture(int widthTwips, int heightTwips, QWidget* parent);

    // Back to the empty white picture (the blank Picture2 copied over it).
    void clear();
    // One point; points outside the picture are not drawn.
    void plot(int xTwips, int yTwips, QColor colour);
    QColor pointAt(int xTwips, int yTwips) const;
    // The number of points that are not white: a quick look at what is drawn.
    int drawnPoints() const;

    int widthTwips() const { return m_widthTwips; }
    int heightTwips() const { return m_heightTwips; }
    const QImage& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_widthTwips;
    int m_heightTwips;
    QImage m_image;
};

} // namespace tarvel
