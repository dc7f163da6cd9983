#pragma once
// Every call into the operating system's file API that the settings, layout, data,
// error and journal files need, in one place: opening regular files only (never
// waiting on a pipe or a device), the exclusive lock of a reading run, whole-record
// appends, truncation, renaming into place and bounded whole-file reads. Paths are
// the system's own names; failures come back as the system's description, never as
// exceptions.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tarvel {

enum class FileFault {
    Missing,    // no such file
    Exists,     // a file that was to be made new is there already
    NotRegular, // a folder, a pipe, a device: nothing the program reads or writes
    InUse,      // another open file holds the exclusive lock
    TooLarge,   // beyond the bound the caller gave
    Other,      // anything else; see the description
};

struct FileError {
    FileFault fault = FileFault::Other;
    std::string description; // the system's text for the error
};

// What names one file whatever path reaches it (device and inode, volume and index).
struct FileIdentity {
    uint64_t volume = 0;
    uint64_t index = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

class OsFile {
public:
    enum class Access {
        Read,
        ReadAppend, // reads anywhere, every write goes to the end
        ReadWrite,  // reads and writes anywhere
    };
    enum class Create {
        No,       // the file must exist
        New,      // the file must not exist yet; it is made
        IfMissing // opened when present, made when not
    };

    OsFile() = default;
    ~OsFile() { close(); }
    OsFile(OsFile&& other) noexcept;
    OsFile& operator=(OsFile&& other) noexcept;
    OsFile(const OsFile&) = delete;
    OsFile& operator=(const OsFile&) = delete;

    // Opens a regular file. Anything else (a folder, a named pipe, a device) is refused
    // with NotRegular without waiting for a peer to open the other end.
    std::optional<FileError> open(const std::filesystem::path& path, Access access, Create create);
    bool isOpen() const { return m_fd >= 0; }
    const std::filesystem::path& path() const { return m_path; }
    // Releases the lock, if any, with the file.
    void close();

    // The exclusive lock on the whole file, taken without waiting: InUse when another
    // open of the file holds it, in this process or another. It belongs to this open
    // file and lasts until close().
    std::optional<FileError> tryLock();

    std::optional<uint64_t> size() const;
    std::optional<FileIdentity> identity() const;

    // Up to n bytes from offset; the count read (0 at the end of the file).
    std::variant<size_t, FileError> readAt(uint64_t offset, char* buffer, size_t n) const;
    // All of bytes at offset (ReadWrite access).
    std::optional<FileError> writeAt(uint64_t offset, std::string_view bytes);
    // All of bytes at the end of the file, or none of them: a write that the system
    // refuses part-way (a full device, the process's file-size limit) is cut back to the
    // length before it. A write that would pass the file-size limit is refused before
    // any byte goes, since passing it would end the process with part of it written.
    std::optional<FileError> appendWhole(std::string_view bytes);
    std::optional<FileError> truncate(uint64_t length);
    // Hands the file's data to the device before returning.
    std::optional<FileError> flush();

private:
    int m_fd = -1;
    std::filesystem::path m_path;
};

// The whole of a regular file of at most maxBytes bytes.
std::variant<std::string, FileError> readWholeFile(const std::filesystem::path& path, uint64_t maxBytes);

// Replaces the file's contents with bytes: written beside it under a fresh name and
// moved over it, so that a failure leaves the old file as it was. A target that exists
// and is not a regular file is refused (NotRegular) and left alone.
std::optional<FileError> replaceWholeFile(const std::filesystem::path& path, std::string_view bytes);

// Removes a regular file; a missing one is no error.
std::optional<FileError> removeRegularFile(const std::filesystem::path& path);

} // namespace tarvel
