#include "window/data_file_chooser.h"

namespace tarvel {

namespace {

// Blanks around the name, and one ending NUL, as the classic dialog's buffer leaves them.
std::filesystem::path trimmed(const std::filesystem::path& name)
{
    using String = std::filesystem::path::string_type;
    const String& s = name.native();
    const auto first = s.find_first_not_of(typename String::value_type(' '));
    if (first == String::npos) return {};
    String t = s.substr(first, s.find_last_not_of(typename String::value_type(' ')) - first + 1);
    if (!t.empty() && t.back() == typename String::value_type(0)) t.pop_back();
    return std::filesystem::path(t);
}

} // namespace

std::filesystem::path DataFileChooser::ShowOpen(const Show& show, const std::string& title,
                                                const std::filesystem::path& initDir,
                                                const std::vector<FileFilter>& filters)
{
    OpenFileRequest request;
    request.title = title;
    request.filters = filters;
    request.start = !initDir.empty() ? initDir : !m_fileName.empty() ? m_fileName : m_startFolder;
    const std::optional<std::filesystem::path> chosen = show ? show(request) : std::nullopt;
    if (!chosen) return {};
    std::filesystem::path name = trimmed(*chosen);
    // Counted as the wide characters the platform's buffer holds.
    if (name.empty() || name.u16string().size() > static_cast<size_t>(kMaxName)) return {};
    m_fileName = name;
    return name;
}

} // namespace tarvel
