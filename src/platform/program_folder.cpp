#include "platform/program_folder.h"

#include <cstdlib>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace tarvel {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
// The demo an installed program ships: INSTALL-FOLDER\demo, beside the programs.
fs::path installedDemo(const fs::path& executableFolder) { return executableFolder / "demo"; }

bool installed(const fs::path& executableFolder)
{
    std::error_code ec;
    if (fs::exists(executableFolder / "sekonic.ini", ec)) return false;
    return fs::exists(installedDemo(executableFolder) / "sekonic.ini", ec);
}

// Shared by every operator of the PC: %ProgramData%\Tarvel (C:\ProgramData\Tarvel).
fs::path userFolder()
{
    std::wstring data(32768, L'\0');
    const DWORD n = GetEnvironmentVariableW(L"ProgramData", data.data(), static_cast<DWORD>(data.size()));
    if (n == 0 || n >= data.size()) return {};
    data.resize(n);
    const fs::path folder(data);
    return folder.is_absolute() ? folder / L"Tarvel" : fs::path{};
}
#else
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
#endif

} // namespace

fs::path defaultProgramFolder(const fs::path& executableFolder)
{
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
}

} // namespace tarvel
