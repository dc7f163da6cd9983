#pragma once
// clsDialog's part that is no platform's: the data file's open-file dialog remembers
// the last name chosen and opens there next time; names longer than the classic
// dialog's buffer do not fit. The dialog itself is the view's (Dialogs).
#include "window/dialogs.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tarvel {

class DataFileChooser {
public:
    // The platform's dialog for one request: the chosen name, or nothing.
    using Show = std::function<std::optional<std::filesystem::path>(const OpenFileRequest&)>;

    // ShowOpen: the dialog opens at initDir, or, when that is empty, at FileName, or,
    // before any choice, at the start folder. Returns the full name chosen (blanks
    // around it and one ending NUL removed) and keeps it as FileName; empty for Cancel,
    // a failure or a name of more than kMaxName characters (FileName then stays).
    std::filesystem::path ShowOpen(const Show& show, const std::string& title, const std::filesystem::path& initDir,
                                   const std::vector<FileFilter>& filters);

    const std::filesystem::path& FileName() const { return m_fileName; }
    void setFileName(const std::filesystem::path& szFileName) { m_fileName = szFileName; }
    // Where the dialog opens before any name was chosen (the program folder).
    void setStartFolder(const std::filesystem::path& folder) { m_startFolder = folder; }

    // The file-name buffer of the classic dialog holds 254 characters.
    static constexpr int kMaxName = 254;

private:
    std::filesystem::path m_fileName;
    std::filesystem::path m_startFolder;
};

} // namespace tarvel
