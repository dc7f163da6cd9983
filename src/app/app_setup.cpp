/*
 * Sets up what every window needs before it is made: the program's name by edition, the Fusion
 * style wrapped in the focus style, an 11-pixel font and Qt's own translations.
 */
#include "app/app_setup.h"

#include "app/focus_style.h"
#include "edition.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

namespace tarvel {

void setUpApplication(QApplication& app)
{
    QApplication::setApplicationName(kOlderEdition ? QStringLiteral("Tarvel483D") : QStringLiteral("Tarvel495D"));
    // Fusion draws buttons, labels and frames in the colours of their palettes; the
    // focus shows on whatever control has it.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(new FocusStyle(fusion));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    QApplication::setFont(font);
    loadQtTranslations(app);
}

bool loadQtTranslations(QApplication& app, const QLocale& locale)
{
    const QString name = QStringLiteral("QtBaseTranslator");
    // A translator from an earlier call is found by its object name and removed first, so repeated
    // calls never stack translators.
    if (auto* old = app.findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    auto* translator = new QTranslator(&app);
    translator->setObjectName(name);
    // On failure the new translator is deleted and the earlier one stays removed, so Qt's texts
    // fall back to English.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace tarvel
