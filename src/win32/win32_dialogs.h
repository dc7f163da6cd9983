#pragma once
// The model's dialogs as the system's boxes: the message box with the program's
// captions, the input box, the open-file dialog, and the system's program for a page.
#include "win32/guard.h"
#include "window/dialogs.h"

#include <windows.h>

namespace tarvel::win32 {

class Win32Dialogs final : public Dialogs {
public:
    explicit Win32Dialogs(ErrorSink errors = {}) : m_errors(std::move(errors)) {}

    // The window the boxes belong to (disabled while one is shown).
    void setOwner(HWND owner) { m_owner = owner; }

    Answer message(const MessageBoxRequest& request) override;
    std::optional<std::string> inputBox(const InputBoxRequest& request) override;
    std::optional<std::filesystem::path> chooseOpenFile(const OpenFileRequest& request) override;
    bool openInBrowser(const std::filesystem::path& file) override;

private:
    HWND owner() const;

    ErrorSink m_errors;
    HWND m_owner = nullptr;
};

} // namespace tarvel::win32
