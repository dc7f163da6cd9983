#pragma once
// The program folder when no --folder is given: the executable's own folder, as the
// program has always used it; but an installed program keeps its files elsewhere, in a
// folder made on first start with the demo's settings file and layouts (never the
// decks or the simulated reader library) and never overwritten afterwards:
//  - Linux: installed means its folder cannot be written, or it sits in a system folder
//    beside share/tarvel; the folder is the user's own, $XDG_DATA_HOME/tarvel
//    (~/.local/share/tarvel).
//  - Windows: installed means a demo folder with its settings file lies beside the
//    executable (the installer's layout); the folder is shared by the PC's operators,
//    %ProgramData%\Tarvel (C:\ProgramData\Tarvel).
// A folder that holds its own settings file is always the program folder.
#include <filesystem>

namespace tarvel {

std::filesystem::path defaultProgramFolder(const std::filesystem::path& executableFolder);

} // namespace tarvel
