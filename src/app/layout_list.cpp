/*
 * Lists layout names by scanning the folder once per extension. Each pass sorts its own finds
 * before appending them, so every .FMT name comes before any .RTF name.
 */
#include "app/layout_list.h"

#include "common/text1254.h"
#include "common/textutil.h"

#include <algorithm>
#include <system_error>

namespace tarvel {

namespace {

void addMatching(const std::filesystem::path& folder, const std::string& extension,
                 std::vector<std::string>& out)
{
    std::vector<std::string> found;
    std::error_code ec;
    // An error opening or advancing the scan ends it quietly, keeping the names already found.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = utf8ToCp1254(it->path().filename().string());
        const std::string upperName = upper(name);
        // A name no longer than the extension, such as ".fmt" alone, is skipped.
        if (upperName.size() <= extension.size() ||
            upperName.compare(upperName.size() - extension.size(), extension.size(), extension) != 0)
            continue;
        // The cut falls at the first match. For example, "a.fmt.fmt" ends with .FMT and is cut at
        // position 1, giving "A".
        found.push_back(upper(name.substr(0, upperName.find(extension))));
    }
    std::sort(found.begin(), found.end());
    out.insert(out.end(), found.begin(), found.end());
}

} // namespace

std::vector<std::string> layoutNames(const std::filesystem::path& folder, bool withRtf)
{
    std::vector<std::string> names;
    addMatching(folder, ".FMT", names);
    if (withRtf) addMatching(folder, ".RTF", names);
    return names;
}

} // namespace tarvel
