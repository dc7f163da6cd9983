#include "platform/program_folder.h"

#include <cstdlib>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace tarvel {

namespace fs = std::filesystem;

#ifndef _WIN32
namespace {

// The demo an installed program ships: PREFIX/share/tarvel/demo beside PREFIX/bin.
fs::path installedDemo(const fs::path& executableFolder)
{
    return executableFolder.parent_path() / "share/tarvel/demo";
}

bool installed(const fs::path& executableFolder)
{
    std::error_code ec;
    // A folder that holds its own settings file is a program folder, wherever it is.
    if (fs::exists(executableFolder / "sekonic.ini", ec)) return false;
    if (::access(executableFolder.c_str(), W_OK) != 0) return true;
    return fs::is_directory(installedDemo(executableFolder), ec);
}

fs::path userFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data && fs::path(data).is_absolute()) return fs::path(data) / "tarvel";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local/share/tarvel";
    return {};
}

} // namespace
#endif

fs::path defaultProgramFolder(const fs::path& executableFolder)
{
#ifdef _WIN32
    // An unpacked zip: the folder is the operator's own.
    return executableFolder;
#else
    if (!installed(executableFolder)) return executableFolder;
    const fs::path folder = userFolder();
    if (folder.empty()) return executableFolder;
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return folder;
    fs::create_directories(folder, ec);
    if (ec) return executableFolder;
    // First start: the settings file and the layouts of the demo, never the decks or
    // the simulated reader library.
    for (const auto& entry : fs::directory_iterator(installedDemo(executableFolder), ec)) {
        const fs::path name = entry.path().filename();
        if (name == "sekonic.ini" || name.extension() == ".fmt") {
            std::error_code copyError;
            fs::copy_file(entry.path(), folder / name, fs::copy_options::skip_existing, copyError);
        }
    }
    return folder;
#endif
}

} // namespace tarvel
