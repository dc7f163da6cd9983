#include "platform/executable_folder.h"

#include <windows.h>

#include <string>

namespace tarvel {

std::filesystem::path executableFolder()
{
    // The longest path the system takes, so that a deep folder is not cut.
    std::wstring self(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    if (n == 0 || n >= self.size()) return {};
    self.resize(n);
    return std::filesystem::path(self).parent_path();
}

} // namespace tarvel
