#include "app/app_setup.h"

#include "edition.h"

#include <QApplication>
#include <QFont>
#include <QStyle>
#include <QStyleFactory>

namespace tarvel {

void setUpApplication(QApplication& app)
{
    QApplication::setApplicationName(kOlderEdition ? QStringLiteral("Tarvel483D")
                                                   : QStringLiteral("Tarvel495D"));
    // Fusion draws buttons, labels and frames in the colours of their palettes.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(style);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    QApplication::setFont(font);
}

} // namespace tarvel
