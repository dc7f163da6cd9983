/*
 * Answers the window's modal requests in Qt: message boxes with the request's own button captions,
 * an input box, the open-file chooser handled by ClsDialog, and opening a file in the system's
 * browser. When a hook is set, message and input requests go to it instead of a dialog, so a test
 * can answer them.
 */
#include "app/qt_dialogs.h"

#include "app/cls_dialog.h"
#include "app/qt_controls.h"
#include "common/file_names.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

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

QString caption(const std::vector<std::string>& captions, size_t i)
{
    // A missing caption gives an empty button text instead of reading past the end of the vector.
    return i < captions.size() ? qs(captions[i]) : QString();
}

} // namespace

Answer QtDialogs::message(const MessageBoxRequest& request)
{
    const QString text = qs(request.text);
    // A hook receives only the text, the buttons and the icon; the title and the captions are not
    // passed on.
    if (m_hooks.messageBox) return m_hooks.messageBox(text, request.buttons, request.icon);

    QMessageBox box(qtIcon(request.icon), qs(request.title), text, QMessageBox::NoButton, &m_owner);
    box.setTextFormat(Qt::PlainText);
    QAbstractButton* yes = nullptr;
    QAbstractButton* no = nullptr;
    switch (request.buttons) {
    case Buttons::Ok: box.addButton(caption(request.captions, 0), QMessageBox::AcceptRole); break;
    case Buttons::YesNo:
        yes = box.addButton(caption(request.captions, 0), QMessageBox::YesRole);
        no = box.addButton(caption(request.captions, 1), QMessageBox::NoRole);
        break;
    case Buttons::YesNoCancel:
        yes = box.addButton(caption(request.captions, 0), QMessageBox::YesRole);
        no = box.addButton(caption(request.captions, 1), QMessageBox::NoRole);
        // The third button is the escape button, so pressing Esc counts as Cancel.
        box.setEscapeButton(box.addButton(caption(request.captions, 2), QMessageBox::RejectRole));
        break;
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // An Ok box always answers Ok. A YesNo box answers Yes only when Yes was clicked and No in
    // every other case, so only YesNoCancel can reach Cancel.
    if (request.buttons == Buttons::Ok) return Answer::Ok;
    if (clicked == yes) return Answer::Yes;
    if (clicked == no || request.buttons == Buttons::YesNo) return Answer::No;
    return Answer::Cancel;
}

std::optional<std::string> QtDialogs::inputBox(const InputBoxRequest& request)
{
    std::optional<QString> answer;
    if (m_hooks.inputBox) {
        answer = m_hooks.inputBox(qs(request.prompt), qs(request.title), qs(request.defaultText));
    } else {
        QInputDialog box(&m_owner);
        box.setWindowTitle(qs(request.title));
        box.setLabelText(qs(request.prompt));
        box.setTextValue(qs(request.defaultText));
        box.setOkButtonText(qs(request.okCaption));
        box.setCancelButtonText(qs(request.cancelCaption));
        // A rejected dialog leaves answer empty and gives nullopt; an accepted empty text gives an
        // empty string.
        if (box.exec() == QDialog::Accepted) answer = box.textValue();
    }
    if (!answer) return std::nullopt;
    return utf8(*answer);
}

std::optional<std::filesystem::path> QtDialogs::chooseOpenFile(const OpenFileRequest& request)
{
    return m_fileDialog.show(&m_owner, request);
}

bool QtDialogs::openInBrowser(const std::filesystem::path& file)
{
    // The path goes through its UTF-8 name to a file URL; the result is whether the desktop could
    // open it.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(nameUtf8(file))));
}

} // namespace tarvel
