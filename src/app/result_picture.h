#pragma once
// Picture3 of the older edition, its result area: a picture that is cleared and printed
// into, in the fixed-pitch font, with the last good sheet's text; ruler lines may be
// drawn over it. (The current edition shows the text in Text14 instead.)
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace tarvel {

class ResultPicture : public QWidget {
public:
    ResultPicture(int widthTwips, int heightTwips, QWidget* parent);

    // Clears the picture and prints the text from the top left, one line per line break,
    // each character in a cell of 150 twips; a line break at the end starts no line.
    void printText(const QString& text);
    // Vertical lines at x = 135, 285, 435, ... up to 7500 twips, from the top to 4935
    // twips, in RGB 0,192,192: one between every two columns of the printed text.
    void drawRulerLines();

    // The lines printed since the last clearing.
    const QStringList& printedLines() const { return m_lines; }
    // The colour at a point in twips; invalid outside the picture.
    QColor pointAt(int xTwips, int yTwips) const;
    const QImage& image() const { return m_image; }

    static constexpr int kCellTwips = 150;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QFont m_font;
    QStringList m_lines;
};

} // namespace tarvel
