#pragma once
// Every call into the operating system's file API that the settings, layout, data,
// error and journal files need, in one place: opening regular files only (never
// waiting on a pipe or a device), the exclusive lock of a reading run, whole-record
// appends, truncation, syncs to the device, renaming into place and bounded whole-file
// reads. Paths are the system's own names; failures come back as the system's
// description, never as exceptions.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tarvel {

enum class FileFault {
    Missing,     // no such file
    Exists,      // a file that was to be made new is there already
    NotRegular,  // a folder, a pipe, a device: nothing the program reads or writes
    InUse,       // another open file holds the exclusive lock
    TooLarge,    // beyond the bound the caller gave
    NameTooLong, // a name longer than its file system takes
    Other,       // anything else; see the description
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

// One change made to a file or a folder, as a FileWatch sees it.
struct FileEvent {
    enum class Kind {
        Made,         // path was created (empty)
        Wrote,        // bytes at offset
        Cut,          // the file's length set to offset
        Synced,       // the file's data handed to the device
        Renamed,      // path is now named to
        Removed,      // path is gone
        FolderSynced, // the folder path's entries handed to the device
    };
    Kind kind = Kind::Wrote;
    std::filesystem::path path;
    std::filesystem::path to;
    uint64_t offset = 0;
    std::string bytes;
};

// Sees every change a run makes to its files, in order, after it was made, and decides
// each sync: the crash-state test records the run's operations, a benchmark leaves the
// syncs out to measure the rest, a test fails one as a failing device would. Without a
// watch every call goes to the system as it is.
class FileWatch {
public:
    enum class Sync { Device, Skip, Fail };
    virtual ~FileWatch() = default;
    virtual void seen(const FileEvent& event) = 0;
    virtual Sync beforeSync(const std::filesystem::path& /*fileOrFolder*/) { return Sync::Device; }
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
    enum class Links {
        Follow, // a symbolic link opens what it points to
        Refuse, // a symbolic link (or reparse point) in the path's place is NotRegular
    };

    OsFile() = default;
    ~OsFile() { close(); }
    OsFile(OsFile&& other) noexcept;
    OsFile& operator=(OsFile&& other) noexcept;
    OsFile(const OsFile&) = delete;
    OsFile& operator=(const OsFile&) = delete;

    // Opens a regular file. Anything else (a folder, a named pipe, a device) is refused
    // with NotRegular without waiting for a peer to open the other end.
    std::optional<FileError> open(const std::filesystem::path& path, Access access, Create create,
                                  Links links = Links::Follow);
    bool isOpen() const { return m_fd >= 0; }
    const std::filesystem::path& path() const { return m_path; }
    // Whether open() made the file.
    bool made() const { return m_made; }
    // The watch told of every change through this file from now on (none: nullptr).
    void setWatch(FileWatch* watch) { m_watch = watch; }
    FileWatch* watch() const { return m_watch; }
    // Releases the lock, if any, with the file.
    void close();

    // The exclusive lock on the whole file, taken without waiting: InUse when another
    // open of the file holds it, in this process or another. It belongs to this open
    // file and lasts until close().
    std::optional<FileError> tryLock();
    // Whether the file's path still names this open file (and not a file put in its
    // place since it was opened, or nothing).
    bool pathNamesThisFile() const;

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
    // Hands the file's data (and its length) to the device before returning
    // (fdatasync; FlushFileBuffers on Windows). A failure is final: the system may have
    // dropped the data it could not write, so a second try would prove nothing.
    std::optional<FileError> flush();
    // Gives the open file the name `to` in the same folder, never replacing a file
    // that is there (Exists), and checks afterwards that `to` names this file. The
    // lock, if any, stays. The folder's entries are not synced here (syncFolder).
    std::optional<FileError> renameTo(const std::filesystem::path& to);

private:
    void tell(FileEvent event) const;

    int m_fd = -1;
    bool m_made = false;
    FileWatch* m_watch = nullptr;
    std::filesystem::path m_path;
};

// Hands the entries of a folder (files made, renamed, removed in it) to the device. A
// file system that cannot sync a folder is no error. On Windows, where a folder is not
// synced, renames are written through and this does nothing.
std::optional<FileError> syncFolder(const std::filesystem::path& folder, FileWatch* watch = nullptr);

// Whether the last part of the path is longer than its folder's file system allows.
bool nameTooLong(const std::filesystem::path& path);

// Whether something (a file, a folder, a link, ...) is there under the path itself.
bool somethingAt(const std::filesystem::path& path);

// The whole of a regular file of at most maxBytes bytes.
std::variant<std::string, FileError> readWholeFile(const std::filesystem::path& path, uint64_t maxBytes);

// Replaces the file's contents with bytes: written beside it under a fresh name and
// moved over it, so that a failure leaves the old file as it was. A target that exists
// and is not a regular file is refused (NotRegular) and left alone.
std::optional<FileError> replaceWholeFile(const std::filesystem::path& path, std::string_view bytes);

// Removes a regular file; a missing one is no error.
std::optional<FileError> removeRegularFile(const std::filesystem::path& path, FileWatch* watch = nullptr);

} // namespace tarvel
