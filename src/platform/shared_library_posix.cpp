#include "platform/shared_library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace tarvel {

std::unique_ptr<SharedLibrary> SharedLibrary::open(const std::filesystem::path& path, LoadError& error)
{
    error = {};
    if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
        return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle));
    // A bare name that the loader did not find is no library at all; a file that is
    // there but cannot be loaded (another architecture, damaged) has a reason to tell.
    const char* why = dlerror();
    std::error_code ec;
    if (!path.has_parent_path() || !std::filesystem::exists(path, ec)) {
        error.kind = LoadError::Kind::NotFound;
        return nullptr;
    }
    error.detail = why ? why : "dlopen failed";
    error.kind = error.detail.find("wrong ELF class") != std::string::npos ? LoadError::Kind::WrongArchitecture
                 : ::access(path.c_str(), R_OK) != 0                       ? LoadError::Kind::AccessDenied
                                                                           : LoadError::Kind::Other;
    return nullptr;
}

SharedLibrary::~SharedLibrary() { dlclose(m_handle); }

void* SharedLibrary::symbol(const char* name) const { return dlsym(m_handle, name); }

std::string SharedLibrary::fileName(const std::string& base) { return "lib" + base + ".so"; }

} // namespace tarvel
