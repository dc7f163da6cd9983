#pragma once
// The window's Dialogs in Qt: message boxes with the program's button captions, the
// input box, the data-file chooser clsDialog and the system's browser.
#include "window/dialogs.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace tarvel {

class ClsDialog;

// Where the window's modal boxes get their answers. Unset hooks show Qt's boxes; a test
// sets them to answer in place of an operator (texts are UTF-8 QStrings as shown).
struct DialogHooks {
    std::function<Answer(const QString& text, Buttons buttons, Icon icon)> messageBox;
    // The answer typed, or nothing for Cancel.
    std::function<std::optional<QString>(const QString& prompt, const QString& title, const QString& defaultText)>
        inputBox;
};

class QtDialogs : public Dialogs {
public:
    QtDialogs(QWidget& owner, ClsDialog& fileDialog, const DialogHooks& hooks)
        : m_owner(owner), m_fileDialog(fileDialog), m_hooks(hooks)
    {
    }

    Answer message(const MessageBoxRequest& request) override;
    std::optional<std::string> inputBox(const InputBoxRequest& request) override;
    std::optional<std::filesystem::path> chooseOpenFile(const OpenFileRequest& request) override;
    bool openInBrowser(const std::filesystem::path& file) override;

private:
    QWidget& m_owner;
    ClsDialog& m_fileDialog;
    const DialogHooks& m_hooks;
};

} // namespace tarvel
