#pragma once
// The program folder when no --folder is given: the executable's own folder, as the
// program has always used it; but an installed program (its folder cannot be written,
// or it sits in a system folder beside share/tarvel) keeps its files in the user's own
// folder, $XDG_DATA_HOME/tarvel (~/.local/share/tarvel), made on first start with the
// demo's settings file and layouts.
#include <filesystem>

namespace tarvel {

std::filesystem::path defaultProgramFolder(const std::filesystem::path& executableFolder);

} // namespace tarvel
