/*
 * Connects a run that speaks in code page 1254 byte strings to Qt. Its texts are converted to
 * QString for message boxes, the input box, the file chooser and control texts, and answers are
 * converted back. Message and input requests go to the dialog hooks when those are set, and
 * otherwise to Qt boxes with fixed Turkish captions. Preview drawing and size go to the
 * PreviewPicture, the running state goes to a callback, and pumpEvents lets Qt handle pending
 * events during a run.
 */
#include "app/qt_operator.h"

#include "app/cls_dialog.h"
#include "app/preview_picture.h"
#include "app/result_picture.h"
#include "common/file_names.h"
#include "common/text1254_qt.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tarvel {

namespace {

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Stop: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QString shownText(const std::string& cp1254)
{
    // Converts from code page 1254 first, then normalises line breaks.
    QString text = fromCp(cp1254);
    // CR LF pairs are replaced before lone CRs, so "a\r\nb" keeps one line break, not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar(u'\r'), QChar(u'\n'));
    return text;
}

// File names pass through UTF-8 only, with no code page conversion.
std::filesystem::path qtName(const QString& text) { return utf8Name(text.toStdString()); }

QString qtText(const std::filesystem::path& name) { return QString::fromStdString(nameUtf8(name)); }

Answer showMessageBox(QWidget* owner, const DialogHooks& hooks, const QString& text, Buttons buttons, Icon icon)
{
    // The title is always the application name and the captions are fixed. The answer rules match
    // the dialogs' box: Ok always gives Ok, Yes only when Yes was clicked, No for any other YesNo
    // close, and Cancel otherwise.
    if (hooks.messageBox) return hooks.messageBox(text, buttons, icon);

    QMessageBox box(qtIcon(icon), QCoreApplication::applicationName(), text, QMessageBox::NoButton, owner);
    box.setTextFormat(Qt::PlainText);
    QAbstractButton* yes = nullptr;
    QAbstractButton* no = nullptr;
    QAbstractButton* cancel = nullptr;
    switch (buttons) {
    case Buttons::Ok: box.addButton(QStringLiteral("Tamam"), QMessageBox::AcceptRole); break;
    case Buttons::YesNo:
        yes = box.addButton(QStringLiteral("&Evet"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("&Hayır"), QMessageBox::NoRole);
        break;
    case Buttons::YesNoCancel:
        yes = box.addButton(QStringLiteral("&Evet"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("&Hayır"), QMessageBox::NoRole);
        cancel = box.addButton(QStringLiteral("İptal"), QMessageBox::RejectRole);
        box.setEscapeButton(cancel);
        break;
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (buttons == Buttons::Ok) return Answer::Ok;
    if (clicked == yes) return Answer::Yes;
    if (clicked == no || buttons == Buttons::YesNo) return Answer::No;
    return Answer::Cancel;
}

QtOperator::QtOperator(QWidget& window, PreviewPicture& preview, ClsDialog& dialog, const DialogHooks& hooks,
                       std::function<void(bool)> setRunningState)
    : m_window(window), m_preview(preview), m_dialog(dialog), m_hooks(hooks), m_setRunning(std::move(setRunningState))
{
}

void QtOperator::message(const std::string& text, Icon icon)
{
    // The answer to a plain message is dropped; it can only be Ok.
    showMessageBox(&m_window, m_hooks, shownText(text), Buttons::Ok, icon);
}

Answer QtOperator::question(const std::string& text, Buttons buttons, Icon icon)
{
    return showMessageBox(&m_window, m_hooks, shownText(text), buttons, icon);
}

std::string QtOperator::inputBox(const std::string& prompt, const std::string& title, const std::string& defaultText)
{
    // An empty title shows the application's name.
    const QString shownTitle = title.empty() ? QCoreApplication::applicationName() : fromCp(title);
    std::optional<QString> answer;
    if (m_hooks.inputBox) {
        answer = m_hooks.inputBox(shownText(prompt), shownTitle, fromCp(defaultText));
    } else {
        QInputDialog box(&m_window);
        box.setWindowTitle(shownTitle);
        box.setLabelText(shownText(prompt));
        box.setTextValue(fromCp(defaultText));
        box.setOkButtonText(QStringLiteral("Tamam"));
        box.setCancelButtonText(QStringLiteral("İptal"));
        if (box.exec() == QDialog::Accepted) answer = box.textValue();
    }
    // Cancel and an accepted empty text both come back as an empty string, so the caller cannot
    // tell them apart.
    return answer ? toCp(*answer) : std::string();
}

std::filesystem::path QtOperator::chooseDataFile(const FileChoiceRequest& request)
{
    QString filter;
    // Each filter adds its caption, a NUL, its patterns and a NUL; for example "Text" and "*.txt"
    // give Text\0*.txt\0.
    for (const FileFilter& f : request.filters)
        filter += fromCp(f.caption) + QChar(u'\0') + fromCp(f.patterns) + QChar(u'\0');
    // The chosen name is the system's, handed on as it is: it names a file, it is no
    // text of the run.
    return qtName(m_dialog.ShowOpen(&m_window, fromCp(request.title), QString(), filter, 0));
}

void QtOperator::setText(const std::string& control, const std::string& text)
{
    // Controls are found by objectName anywhere below the window; an unknown name does nothing.
    QWidget* w = m_window.findChild<QWidget*>(QString::fromStdString(control));
    if (w == nullptr) return;
    // A control's text ends at its first zero byte, as the platform's controls take it:
    // the reader's 16-byte model name is padded with zeros.
    const QString shown = shownText(text.substr(0, text.find('\0')));
    if (auto* picture = dynamic_cast<ResultPicture*>(w)) {
        // The older edition's result picture: cleared, printed into, and ruled when its
        // Check6 is ticked at that moment.
        picture->printText(shown);
        // Check6 is looked up at each call, so ticking it later does not rule text that was
        // already printed.
        const auto* rulerLines = m_window.findChild<QCheckBox*>(QStringLiteral("Check6"));
        if (rulerLines != nullptr && rulerLines->isChecked()) picture->drawRulerLines();
    } else if (auto* label = qobject_cast<QLabel*>(w)) label->setText(shown);
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) edit->setPlainText(shown);
    else if (auto* line = qobject_cast<QLineEdit*>(w)) line->setText(shown);
    else if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(shown);
    else if (auto* group = qobject_cast<QGroupBox*>(w)) group->setTitle(shown);
}

void QtOperator::setVisible(const std::string& control, bool visible)
{
    // findChild searches only descendants, so the window itself cannot be hidden this way.
    if (QWidget* w = m_window.findChild<QWidget*>(QString::fromStdString(control))) w->setVisible(visible);
}

void QtOperator::setRunning(bool running)
{
    // An empty callback makes a change of the running state do nothing.
    if (m_setRunning) m_setRunning(running);
}

void QtOperator::clearPreview() { m_preview.clear(); }

void QtOperator::plot(int xTwips, int yTwips, Rgb colour)
{
    m_preview.plot(xTwips, yTwips, QColor(colour.r, colour.g, colour.b));
}

int QtOperator::previewWidthTwips() const { return m_preview.widthTwips(); }
int QtOperator::previewHeightTwips() const { return m_preview.heightTwips(); }

// Every pending event is handled, input included, so a click or a keystroke can reach the model
// while a run is still under way.
void QtOperator::pumpEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

} // namespace tarvel
