/*
 * Lists and finds the layout files of a folder. filesOf gives the names of the folder's regular
 * files in sorted order, and addMatching filters them by upper-cased extension, cuts the extension
 * off and removes duplicates. layoutNames lists the ".FMT" names, then the ".RTF" ones when asked.
 * findLayoutFile first checks the name with isPlainLayoutName, then tries the exact file before a
 * case-blind match.
 */
#include "layout/layout_files.h"

#include "common/file_names.h"

#include <algorithm>
#include <system_error>

namespace tarvel {

namespace fs = std::filesystem;

namespace {

// The regular files of folder, in the order of their names' bytes (the order the
// directory search of the program's home platform gives, for names in capitals).
std::vector<fs::path> filesOf(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code ec;
    // Any error ends the walk quietly, so a folder that cannot be opened gives an empty list.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        // An entry whose type cannot be read counts as not regular and is skipped.
        if (it->is_regular_file(typeEc)) files.push_back(it->path().filename());
    }
    std::sort(files.begin(), files.end());
    return files;
}

void addMatching(const std::vector<fs::path>& files, std::string_view extension, std::vector<std::string>& out)
{
    std::vector<std::string> found;
    for (const fs::path& file : files) {
        const std::string upperName = upperNameUtf8(nameUtf8(file));
        if (upperName.size() <= extension.size() ||
            upperName.compare(upperName.size() - extension.size(), extension.size(), extension) != 0)
            continue;
        // Upper-casing keeps the places of the ASCII extension's letters.
        found.push_back(upperName.substr(0, upperName.find(extension)));
    }
    // The sorting is on upper-cased names, so form1.fmt and Form1.FMT both give "FORM1", which is
    // kept once.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    out.insert(out.end(), found.begin(), found.end());
}

} // namespace

std::vector<std::string> layoutNames(const fs::path& folder, bool withRtf)
{
    const std::vector<fs::path> files = filesOf(folder);
    std::vector<std::string> names;
    addMatching(files, ".FMT", names);
    if (withRtf) addMatching(files, ".RTF", names);
    return names;
}

std::optional<fs::path> findLayoutFile(const fs::path& folder, const fs::path& name)
{
    // A name is refused here before the folder is touched.
    if (!isPlainLayoutName(name)) return std::nullopt;
    fs::path exact = name;
    exact += ".fmt";
    std::error_code ec;
    // The exact spelling wins even when a case variant sorts earlier.
    if (fs::is_regular_file(folder / exact, ec)) return folder / exact;
    const std::string wanted = upperNameUtf8(nameUtf8(exact));
    // An empty folder is listed as the current folder, but the returned path stays relative.
    for (const fs::path& file : filesOf(folder.empty() ? fs::path(".") : folder))
        if (upperNameUtf8(nameUtf8(file)) == wanted) return folder / file;
    return std::nullopt;
}

bool isPlainLayoutName(const fs::path& name)
{
    const std::string text = nameUtf8(name);
    if (text.empty()) return false;
    // The explicit length 4 lets the view include the NUL character.
    if (text.find_first_of(std::string_view("/\\:\0", 4)) != std::string::npos) return false;
    if (text.find("..") != std::string::npos) return false;
    return !name.is_absolute();
}

} // namespace tarvel
