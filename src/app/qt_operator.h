#pragma once
// The Operator of the window: message boxes and input boxes of Qt, the data-file
// chooser clsDialog, the window's controls found by their names, and the layout
// preview picture. Texts arrive in Windows-1254 and are converted here, at the edge.
#include "common/operator.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace tarvel {

class ClsDialog;
class PreviewPicture;

// Where the window's modal boxes get their answers. Unset hooks show Qt's boxes; a test
// sets them to answer in place of an operator (texts are UTF-8 QStrings as shown).
struct DialogHooks {
    std::function<Answer(const QString& text, Buttons buttons, Icon icon)> messageBox;
    // The answer typed, or nothing for Cancel.
    std::function<std::optional<QString>(const QString& prompt, const QString& title, const QString& defaultText)>
        inputBox;
};

// A modal message box of the window: no title of its own (the program's name stands
// there), the lines joined by CR shown as lines, Turkish button captions.
Answer showMessageBox(QWidget* owner, const DialogHooks& hooks, const QString& text, Buttons buttons, Icon icon);

class QtOperator : public Operator {
public:
    QtOperator(QWidget& window, PreviewPicture& preview, ClsDialog& dialog, const DialogHooks& hooks,
               std::function<void(bool)> setRunningState);

    void message(const std::string& text, Icon icon = Icon::None) override;
    Answer question(const std::string& text, Buttons buttons, Icon icon = Icon::None) override;
    std::string inputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) override;
    std::filesystem::path chooseDataFile(const FileChoiceRequest& request) override;
    void setText(const std::string& control, const std::string& text) override;
    void setVisible(const std::string& control, bool visible) override;
    void setRunning(bool running) override;
    void clearPreview() override;
    void plot(int xTwips, int yTwips, Rgb colour) override;
    int previewWidthTwips() const override;
    int previewHeightTwips() const override;
    void pumpEvents() override;

private:
    QWidget& m_window;
    PreviewPicture& m_preview;
    ClsDialog& m_dialog;
    const DialogHooks& m_hooks;
    std::function<void(bool)> m_setRunning;
};

// Windows-1254 to the widget's text, with the core's CR LF and lone CR line breaks as
// the newlines Qt shows.
QString shownText(const std::string& cp1254);

// A file or folder name as the system holds it, from the text of a Qt widget or dialog,
// and back (a name of Windows-1254 bytes reads as those characters).
std::filesystem::path qtName(const QString& text);
QString qtText(const std::filesystem::path& name);

} // namespace tarvel
