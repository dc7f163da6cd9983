#include "platform/shared_library.h"

#include "platform/windows_error.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace tarvel {

std::unique_ptr<SharedLibrary> SharedLibrary::open(const std::filesystem::path& path, LoadError& error)
{
    error = {};
    // No "cannot find" or "bad image" box for the operator to click away: the
    // reason comes back as the error code instead.
    DWORD oldMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &oldMode);
    // A library given with its folder finds the libraries it needs beside itself.
    HMODULE handle = path.has_parent_path() ? LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)
                                            : LoadLibraryW(path.c_str());
    const DWORD code = handle ? 0 : GetLastError();
    SetThreadErrorMode(oldMode, nullptr);
    if (handle) return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle));
    using Kind = LoadError::Kind;
    const bool missing = code == ERROR_MOD_NOT_FOUND || code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
    // A file that is there but "not found" lacks a library of its own.
    error.kind =
        missing ? (path.has_parent_path() && code == ERROR_MOD_NOT_FOUND ? Kind::DependencyMissing : Kind::NotFound)
        : code == ERROR_BAD_EXE_FORMAT ? Kind::WrongArchitecture
        : code == ERROR_ACCESS_DENIED  ? Kind::AccessDenied
                                       : Kind::Other;
    const std::string text = windowsErrorText(code);
    error.code = "Windows " + std::to_string(code);
    error.detail = error.code + (text.empty() ? "" : ": " + text);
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
