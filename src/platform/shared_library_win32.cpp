#include "platform/shared_library.h"

#include "platform/windows_error.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace tarvel {

namespace {

std::string systemErrorText(DWORD code)
{
    const std::string text = windowsErrorText(code);
    return "Windows error " + std::to_string(code) + (text.empty() ? "" : " (" + text + ")");
}

} // namespace

std::unique_ptr<SharedLibrary> SharedLibrary::open(const std::filesystem::path& path, std::string& why)
{
    why.clear();
    // No "cannot find" or "bad image" box for the operator to click away: the
    // reason comes back as the error code instead.
    DWORD oldMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &oldMode);
    // A library given with its folder finds the libraries it needs beside itself.
    HMODULE handle = path.has_parent_path() ? LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)
                                            : LoadLibraryW(path.c_str());
    const DWORD error = handle ? 0 : GetLastError();
    SetThreadErrorMode(oldMode, nullptr);
    if (handle) return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle));
    if (error != ERROR_MOD_NOT_FOUND && error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
        why = error == ERROR_BAD_EXE_FORMAT
                  ? (sizeof(void*) == 8 ? "a 32-bit library, which a 64-bit program cannot load: USB readers "
                                          "need the 32-bit tarvel-run"
                                        : "built for another architecture than this 32-bit program")
                  : systemErrorText(error);
    }
    return nullptr;
}

SharedLibrary::~SharedLibrary() { FreeLibrary(static_cast<HMODULE>(m_handle)); }

void* SharedLibrary::symbol(const char* name) const
{
    // GetProcAddress hands back a function pointer; the binding converts it back to
    // the call's own type.
    const FARPROC p = GetProcAddress(static_cast<HMODULE>(m_handle), name);
    void* address = nullptr;
    static_assert(sizeof(p) == sizeof(address));
    std::memcpy(&address, &p, sizeof(address));
    return address;
}

std::string SharedLibrary::fileName(const std::string& base) { return base + ".dll"; }

} // namespace tarvel
