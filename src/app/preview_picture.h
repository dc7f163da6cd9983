#pragma once
// Picture boxes of the window: they paint a picture the model draws (window/pictures.h)
// as it is. Picture1, the white layout preview, is drawn on point by point in twips.
#include <QColor>
#include <QImage>
#include <QWidget>

namespace tarvel {

class PixelPicture;

class PictureBox : public QWidget {
public:
    explicit PictureBox(QWidget* parent) : QWidget(parent) {}

    // The picture to paint from now on (the model keeps it); painted again.
    virtual void showPicture(const PixelPicture& picture);
    const PixelPicture* picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The picture's pixels as an image (no copy: valid while the picture is unchanged).
    QImage image() const;

private:
    const PixelPicture* m_picture = nullptr;
};

class PreviewPicture : public PictureBox {
public:
    PreviewPicture(int widthTwips, int heightTwips, QWidget* parent);

    QColor pointAt(int xTwips, int yTwips) const;
    // The number of points that are not white: a quick look at what is drawn.
    int drawnPoints() const;

    int widthTwips() const { return m_widthTwips; }
    int heightTwips() const { return m_heightTwips; }

private:
    int m_widthTwips;
    int m_heightTwips;
};

} // namespace tarvel
