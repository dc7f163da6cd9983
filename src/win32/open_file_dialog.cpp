#include "win32/open_file_dialog.h"

#include <commdlg.h>

#include <algorithm>

#include <system_error>

namespace tarvel::win32 {

std::wstring filterList(const std::vector<std::pair<std::wstring, std::wstring>>& filters)
{
    std::wstring list;
    for (const auto& [caption, patterns] : filters) {
        list += caption;
        list += L'\0';
        std::wstring compact;
        for (wchar_t c : patterns) {
            if (c == L';') {
                while (!compact.empty() && compact.back() == L' ') compact.pop_back();
                compact += c;
            } else if (c != L' ' || (!compact.empty() && compact.back() != L';')) {
                compact += c;
            }
        }
        while (!compact.empty() && compact.back() == L' ') compact.pop_back();
        list += compact;
        list += L'\0';
    }
    list += L'\0';
    return list;
}

std::optional<std::filesystem::path> showOpenFileDialog(HWND owner, const OpenFileDialogOptions& desc)
{
    // Room for any name the system allows; the caller decides what fits its buffer.
    std::wstring name(32768, L'\0');
    std::wstring folder;
    if (!desc.start.empty()) {
        std::error_code ec;
        if (std::filesystem::is_directory(desc.start, ec)) {
            folder = desc.start.wstring();
        } else {
            folder = desc.start.parent_path().wstring();
            const std::wstring file = desc.start.filename().wstring();
            file.copy(name.data(), std::min(file.size(), name.size() - 1));
        }
    }
    const std::wstring filters = filterList(desc.filters);

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.hInstance = GetModuleHandleW(nullptr);
    ofn.lpstrFilter = filters.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = name.data();
    ofn.nMaxFile = static_cast<DWORD>(name.size());
    ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    ofn.lpstrTitle = desc.title.c_str();
    // No flag asks for an existing file, so a new data file is named here too. Every
    // file of the program is opened by its whole name: the dialog need not, and does
    // not, move the current folder.
    ofn.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&ofn)) return std::nullopt;
    name.resize(name.find(L'\0'));
    if (name.empty()) return std::nullopt;
    return std::filesystem::path(name);
}

} // namespace tarvel::win32
