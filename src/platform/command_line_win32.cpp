#include "platform/command_line.h"

// windows.h first, in a block of its own: shellapi.h needs what it defines.
#include <windows.h>

#include <shellapi.h>

#include <filesystem>

namespace tarvel {

std::vector<std::string> commandLineArguments(int, char**)
{
    std::vector<std::string> out;
    int n = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &n)) {
        for (int i = 0; i < n; ++i) {
            const std::u8string u8 = std::filesystem::path(wide[i]).u8string();
            out.emplace_back(u8.begin(), u8.end());
        }
        LocalFree(wide);
    }
    return out;
}

} // namespace tarvel
