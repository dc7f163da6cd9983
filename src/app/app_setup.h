#pragma once
// What the program and the window tests set up alike before the window is made.
#include <QLocale>

class QApplication;

namespace tarvel {

// The program's name (shown where a message box has no title of its own), the widget
// style that honours the window's colours on every platform and always shows the
// focus, and Qt's translations
// for the system's language.
void setUpApplication(QApplication& app);

// Qt's own texts (the file dialog, standard buttons) in the language of locale, as the
// platform's dialogs speak the system's language; the program's own captions follow
// the language setting instead. A translation installed before is replaced. False when
// Qt has no translation for that language (Qt's texts then stay English).
bool loadQtTranslations(QApplication& app, const QLocale& locale = QLocale::system());

} // namespace tarvel
