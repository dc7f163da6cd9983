#include "platform/os_file.h"
#include "platform/os_file_system.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tarvel {
namespace {

FileError errorOf(int err)
{
    FileFault fault = FileFault::Other;
    if (err == ENOENT) fault = FileFault::Missing;
    else if (err == EEXIST) fault = FileFault::Exists;
    else if (err == EISDIR || err == ENXIO || err == ELOOP) fault = FileFault::NotRegular;
    else if (err == ENAMETOOLONG) fault = FileFault::NameTooLong;
    return {fault, std::strerror(err)};
}

// A record write that would pass RLIMIT_FSIZE is cut short and the next write ends the
// process with SIGXFSZ.
bool beyondFileSizeLimit(uint64_t size, size_t adding)
{
    rlimit lim{};
    if (::getrlimit(RLIMIT_FSIZE, &lim) != 0 || lim.rlim_cur == RLIM_INFINITY) return false;
    return size + adding > static_cast<uint64_t>(lim.rlim_cur);
}

std::optional<FileError> writeAll(int fd, std::string_view bytes, std::optional<uint64_t> at)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = at ? ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(*at + done))
                             : ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errorOf(errno);
        if (n == 0) return errorOf(EIO);
        done += static_cast<size_t>(n);
    }
    return std::nullopt;
}

} // namespace

using os_file_system::existsAsOther;
using os_file_system::notRegular;

bool os_file_system::existsAsOther(const std::filesystem::path& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

FileError os_file_system::tooLarge() { return {FileFault::TooLarge, std::strerror(EFBIG)}; }

std::string os_file_system::processNumber() { return std::to_string(::getpid()); }

std::optional<FileError> os_file_system::renameOver(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (::rename(from.c_str(), to.c_str()) != 0) return errorOf(errno);
    return std::nullopt;
}

void os_file_system::discard(const std::filesystem::path& path) { ::unlink(path.c_str()); }

bool somethingAt(const std::filesystem::path& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

bool nameTooLong(const std::filesystem::path& path)
{
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (limit <= 0) limit = NAME_MAX;
    return path.filename().native().size() > static_cast<size_t>(limit);
}

std::optional<FileError> syncFolder(const std::filesystem::path& folder, FileWatch* watch)
{
    const FileWatch::Sync how = watch ? watch->beforeSync(folder) : FileWatch::Sync::Device;
    if (how == FileWatch::Sync::Fail) return errorOf(EIO);
    if (how == FileWatch::Sync::Device) {
        int fd = -1;
        do fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        while (fd < 0 && errno == EINTR);
        if (fd < 0) return errorOf(errno);
        int r = 0;
        do r = ::fsync(fd);
        while (r != 0 && errno == EINTR);
        const int err = errno;
        ::close(fd);
        // Some file systems cannot sync a folder (EINVAL): their entries are as safe as
        // they can be made.
        if (r != 0 && err != EINVAL && err != EROFS) return errorOf(err);
    }
    if (watch) watch->seen({FileEvent::Kind::FolderSynced, folder, {}, 0, {}});
    return std::nullopt;
}

void OsFile::tell(FileEvent event) const
{
    if (m_watch) m_watch->seen(event);
}

std::optional<FileError> OsFile::open(const std::filesystem::path& path, Access access, Create create, Links links)
{
    close();
    if (links == Links::Refuse) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return notRegular();
    }
    if (existsAsOther(path)) return notRegular();
    // O_NONBLOCK: a named pipe put in the file's place must not make the open wait for
    // a writer; it has no effect on a regular file.
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    switch (access) {
    case Access::Read: flags |= O_RDONLY; break;
    case Access::ReadAppend: flags |= O_RDWR | O_APPEND; break;
    case Access::ReadWrite: flags |= O_RDWR; break;
    }
    if (links == Links::Refuse) flags |= O_NOFOLLOW;
    auto openWith = [&](int more) {
        int fd = -1;
        do fd = ::open(path.c_str(), flags | more, 0666);
        while (fd < 0 && errno == EINTR);
        return fd;
    };
    // IfMissing tries to make the file first, so that whoever watches learns whether
    // it was made.
    bool made = create != Create::No;
    int fd = create == Create::No ? openWith(0) : openWith(O_CREAT | O_EXCL);
    if (fd < 0 && errno == EEXIST && create == Create::IfMissing) {
        made = false;
        fd = openWith(0);
    }
    if (fd < 0) return errorOf(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return notRegular();
    }
    m_fd = fd;
    m_path = path;
    m_made = made;
    if (made) tell({FileEvent::Kind::Made, path, {}, 0, {}});
    return std::nullopt;
}

void OsFile::close()
{
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_made = false;
}

bool OsFile::pathNamesThisFile() const
{
    struct stat named {
    }, held{};
    return m_fd >= 0 && ::lstat(m_path.c_str(), &named) == 0 && ::fstat(m_fd, &held) == 0 &&
           named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

std::optional<FileError> OsFile::renameTo(const std::filesystem::path& to)
{
    if (m_fd < 0) return errorOf(EBADF);
    // renameat2 with RENAME_NOREPLACE never replaces what is there; a file system
    // without it gets a hard link and the removal of the old name, which never replaces
    // either; one without hard links a rename after a look (the run's claim keeps other
    // runs away from these names).
    long r = ::syscall(SYS_renameat2, AT_FDCWD, m_path.c_str(), AT_FDCWD, to.c_str(), 1 /* RENAME_NOREPLACE */);
    if (r != 0 && (errno == EINVAL || errno == ENOSYS)) {
        r = ::link(m_path.c_str(), to.c_str());
        if (r == 0) {
            if (::unlink(m_path.c_str()) != 0) {
                const int err = errno;
                ::unlink(to.c_str());
                return errorOf(err);
            }
        } else if (errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP) {
            r = somethingAt(to) ? (errno = EEXIST, -1) : ::rename(m_path.c_str(), to.c_str());
        }
    }
    if (r != 0) return errorOf(errno);
    const std::filesystem::path from = m_path;
    m_path = to;
    tell({FileEvent::Kind::Renamed, from, to, 0, {}});
    // Another program could have put a file of its own under the old name between the
    // open and the rename: then that one was moved, not the file this run holds.
    if (!pathNamesThisFile()) return FileError{FileFault::InUse, std::strerror(EBUSY)};
    return std::nullopt;
}

std::optional<FileError> OsFile::tryLock()
{
    if (m_fd < 0) return errorOf(EBADF);
    // flock belongs to the open file description: a second open of the same file, in
    // this process or another, cannot take it while this one holds it.
    for (;;) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) return std::nullopt;
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) return FileError{FileFault::InUse, std::strerror(errno)};
        return errorOf(errno);
    }
}

std::optional<uint64_t> OsFile::size() const
{
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) return std::nullopt;
    return static_cast<uint64_t>(st.st_size);
}

std::optional<FileIdentity> OsFile::identity() const
{
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) return std::nullopt;
    return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

std::variant<size_t, FileError> OsFile::readAt(uint64_t offset, char* buffer, size_t n) const
{
    if (m_fd < 0) return errorOf(EBADF);
    for (;;) {
        const ssize_t got = ::pread(m_fd, buffer, n, static_cast<off_t>(offset));
        if (got >= 0) return static_cast<size_t>(got);
        if (errno != EINTR) return errorOf(errno);
    }
}

std::optional<FileError> OsFile::writeAt(uint64_t offset, std::string_view bytes)
{
    if (m_fd < 0) return errorOf(EBADF);
    auto err = writeAll(m_fd, bytes, offset);
    if (!err && m_watch) tell({FileEvent::Kind::Wrote, m_path, {}, offset, std::string(bytes)});
    return err;
}

std::optional<FileError> OsFile::appendWhole(std::string_view bytes)
{
    if (m_fd < 0) return errorOf(EBADF);
    const std::optional<uint64_t> before = size();
    if (before && beyondFileSizeLimit(*before, bytes.size())) return errorOf(EFBIG);
    auto err = writeAll(m_fd, bytes, std::nullopt);
    if (err && before) {
        // Never leave part of the bytes behind; the error already says what went wrong.
        if (::ftruncate(m_fd, static_cast<off_t>(*before)) != 0) {
        }
    }
    if (!err && m_watch) tell({FileEvent::Kind::Wrote, m_path, {}, before.value_or(0), std::string(bytes)});
    return err;
}

std::optional<FileError> OsFile::truncate(uint64_t length)
{
    if (m_fd < 0) return errorOf(EBADF);
    for (;;) {
        if (::ftruncate(m_fd, static_cast<off_t>(length)) == 0) {
            tell({FileEvent::Kind::Cut, m_path, {}, length, {}});
            return std::nullopt;
        }
        if (errno != EINTR) return errorOf(errno);
    }
}

std::optional<FileError> OsFile::flush()
{
    if (m_fd < 0) return errorOf(EBADF);
    const FileWatch::Sync how = m_watch ? m_watch->beforeSync(m_path) : FileWatch::Sync::Device;
    if (how == FileWatch::Sync::Fail) return errorOf(EIO);
    if (how == FileWatch::Sync::Device) {
        int r = 0;
        do r = ::fdatasync(m_fd);
        while (r != 0 && errno == EINTR);
        if (r != 0) return errorOf(errno);
    }
    tell({FileEvent::Kind::Synced, m_path, {}, 0, {}});
    return std::nullopt;
}

std::optional<FileError> removeRegularFile(const std::filesystem::path& path, FileWatch* watch)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? std::nullopt : std::optional(errorOf(errno));
    if (!S_ISREG(st.st_mode)) return notRegular();
    if (::unlink(path.c_str()) != 0) return errno == ENOENT ? std::nullopt : std::optional(errorOf(errno));
    if (watch) watch->seen({FileEvent::Kind::Removed, path, {}, 0, {}});
    return std::nullopt;
}

} // namespace tarvel
