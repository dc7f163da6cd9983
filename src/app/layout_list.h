#pragma once
// The layout files of the program folder as the layout list offers them.
#include <filesystem>
#include <string>
#include <vector>

namespace tarvel {

// The names of the files matching "*.fmt" (then, with withRtf, "*.rtf") in folder,
// each cut just before the first ".fmt" (".rtf") in any mix of capitals and turned into
// capitals. Windows-1254 texts; within one pattern in name order, which is the order
// the directory search of the program's home platform gives.
std::vector<std::string> layoutNames(const std::filesystem::path& folder, bool withRtf);

} // namespace tarvel
