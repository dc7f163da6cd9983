/*
 * Carries the model's dialog requests over to the system's boxes. Each method turns the request's
 * UTF-8 texts into UTF-16, passes the owner that owner() still finds shown, and maps the answer
 * back to the model's types.
 */
#include "win32/win32_dialogs.h"

#include "win32/input_box.h"
#include "win32/message_box.h"
#include "win32/open_file_dialog.h"
#include "win32/text.h"

#include <shellapi.h>

namespace tarvel::win32 {

HWND Win32Dialogs::owner() const
{
    // A window that is gone (or hidden at the program's end) owns no box.
    return m_owner != nullptr && IsWindow(m_owner) && IsWindowVisible(m_owner) ? m_owner : nullptr;
}

Answer Win32Dialogs::message(const MessageBoxRequest& request)
{
    // Titles and texts go through toWide, so a "\n" from the model becomes the CR LF the box shows
    // as a line break.
    MessageBoxContent desc;
    desc.title = toWide(request.title);
    desc.text = toWide(request.text);
    desc.buttons = request.buttons;
    desc.icon = request.icon;
    for (const std::string& caption : request.captions) desc.captions.push_back(toWide(caption));
    return showMessageBox(owner(), desc, m_errors);
}

std::optional<std::string> Win32Dialogs::inputBox(const InputBoxRequest& request)
{
    const InputBoxContent desc{toWide(request.title), toWide(request.prompt), toWide(request.defaultText),
                               toWide(request.okCaption), toWide(request.cancelCaption)};
    // An empty optional is passed on as it is, before any conversion.
    const std::optional<std::wstring> typed = showInputBox(owner(), desc, m_errors);
    if (!typed) return std::nullopt;
    return fromWide(*typed);
}

std::optional<std::filesystem::path> Win32Dialogs::chooseOpenFile(const OpenFileRequest& request)
{
    OpenFileDialogOptions desc;
    desc.title = toWide(request.title);
    // Captions and patterns use widen, not toWide: they hold no line ends to rewrite.
    for (const FileFilter& f : request.filters) desc.filters.emplace_back(widen(f.caption), widen(f.patterns));
    desc.start = request.start;
    return showOpenFileDialog(owner(), desc);
}

bool Win32Dialogs::openInBrowser(const std::filesystem::path& file)
{
    // ShellExecuteW returns an HINSTANCE, so it is cast to an integer before it is compared.
    const auto result =
        reinterpret_cast<INT_PTR>(ShellExecuteW(owner(), L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecute reports success by a value above 32.
    return result > 32;
}

} // namespace tarvel::win32
