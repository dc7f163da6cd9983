#pragma once
// A shared library opened by its path (dlopen on Linux, LoadLibrary on Windows).
#include <filesystem>
#include <memory>
#include <string>

namespace tarvel {

class SharedLibrary {
public:
    // A path with a folder is opened as it is; a bare name is left to the system's
    // search. Empty when it could not be opened: `why` then says why, or stays empty
    // when there was simply no such library.
    static std::unique_ptr<SharedLibrary> open(const std::filesystem::path& path, std::string& why);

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
