#pragma once
// A shared library opened by its path (dlopen on Linux, LoadLibrary on Windows).
#include <filesystem>
#include <memory>
#include <string>

namespace tarvel {

// Why a library could not be loaded, for a message in the operator's language.
struct LoadError {
    enum class Kind {
        None,
        NotFound,          // no such library (a bare name the system did not find)
        WrongArchitecture, // built for another architecture than this program
        DependencyMissing, // a library it needs is not there
        AccessDenied,
        Other, // detail holds the system's words
    };
    Kind kind = Kind::None;
    bool program64 = sizeof(void*) == 8; // WrongArchitecture: this program is 64-bit
    std::string code;                    // the system's error code ("Windows 193"), if it has one
    std::string detail;                  // UTF-8: the system's own words, with its code
    // Said in English, for logs and tests; empty for None and NotFound.
    std::string text() const;
};

class SharedLibrary {
public:
    // A path with a folder is opened as it is; a bare name is left to the system's
    // search. Empty when it could not be opened: `error` then says why.
    static std::unique_ptr<SharedLibrary> open(const std::filesystem::path& path, LoadError& error);

    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The address of an exported name; null when the library has no such export.
    void* symbol(const char* name) const;

    // The library's file name on this system: libOMRAPI.so, OMRAPI.dll.
    static std::string fileName(const std::string& base);

private:
    explicit SharedLibrary(void* handle) : m_handle(handle) {}
    void* m_handle;
};

} // namespace tarvel
