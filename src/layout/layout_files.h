#pragma once
// The layout files of the program folder: the names the layout list offers, and the one
// file a name from the list or the layout box stands for. Preview, Read and deletion
// all find their file here, so a listed name always leads to the file it was made from.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

// The names of the files matching "*.fmt" (then, with withRtf, "*.rtf") in folder,
// each cut just before the first ".fmt" (".rtf") in any mix of capitals and upper-cased
// by the program's rule. UTF-8 texts; within one pattern in the order of the names'
// bytes, and a name that several files share (form1.fmt, Form1.FMT) listed once.
std::vector<std::string> layoutNames(const std::filesystem::path& folder, bool withRtf);

// The layout file of a name (the list's text, without ".fmt") in folder: the file
// NAME.fmt itself when it is a regular file; otherwise the regular file whose name,
// upper-cased by the program's rule, equals NAME.fmt upper-cased the same way, the
// first of them in the order of the names' bytes when several do. Nothing for a name
// that is no plain file name or that no file answers.
std::optional<std::filesystem::path> findLayoutFile(const std::filesystem::path& folder,
                                                    const std::filesystem::path& name);

// A layout name usable as a file name in the program folder: no path separator ('/' or
// '\\'), no drive colon, no "..", not absolute, not empty.
bool isPlainLayoutName(const std::filesystem::path& name);

} // namespace tarvel
