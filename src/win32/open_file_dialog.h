#pragma once
// The system's open-file dialog for the data file.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

namespace tarvel::win32 {

struct OpenFileDialogOptions {
    std::wstring title;
    // Caption and patterns ("Veri Dosyaları", "*.dat; *.txt"); the first is selected.
    std::vector<std::pair<std::wstring, std::wstring>> filters;
    // A folder to open, or a file whose folder is opened with its name filled in.
    std::filesystem::path start;
};

// The filter list as the dialog takes it: caption NUL patterns NUL ..., with a second
// NUL at the end; blanks around the ";" between patterns are dropped.
std::wstring filterList(const std::vector<std::pair<std::wstring, std::wstring>>& filters);

// Shows the dialog owned by owner: the whole name chosen, also of a file that does not
// exist yet; nothing for Cancel or a failure. The current folder is left as it was.
std::optional<std::filesystem::path> showOpenFileDialog(HWND owner, const OpenFileDialogOptions& desc);

} // namespace tarvel::win32
