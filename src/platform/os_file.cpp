#include "platform/os_file.h"
#include "platform/os_file_system.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvel {
namespace {

FileError errorOf(int err)
{
    FileFault fault = FileFault::Other;
    if (err == ENOENT) fault = FileFault::Missing;
    else if (err == EEXIST) fault = FileFault::Exists;
    else if (err == EISDIR || err == ENXIO) fault = FileFault::NotRegular;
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

std::optional<FileError> OsFile::open(const std::filesystem::path& path, Access access, Create create)
{
    close();
    if (existsAsOther(path)) return notRegular();
    // O_NONBLOCK: a named pipe put in the file's place must not make the open wait for
    // a writer; it has no effect on a regular file.
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    switch (access) {
    case Access::Read: flags |= O_RDONLY; break;
    case Access::ReadAppend: flags |= O_RDWR | O_APPEND; break;
    case Access::ReadWrite: flags |= O_RDWR; break;
    }
    if (create == Create::New) flags |= O_CREAT | O_EXCL;
    if (create == Create::IfMissing) flags |= O_CREAT;
    int fd = -1;
    do fd = ::open(path.c_str(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return errorOf(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return notRegular();
    }
    m_fd = fd;
    m_path = path;
    return std::nullopt;
}

void OsFile::close()
{
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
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
    return writeAll(m_fd, bytes, offset);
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
    return err;
}

std::optional<FileError> OsFile::truncate(uint64_t length)
{
    if (m_fd < 0) return errorOf(EBADF);
    for (;;) {
        if (::ftruncate(m_fd, static_cast<off_t>(length)) == 0) return std::nullopt;
        if (errno != EINTR) return errorOf(errno);
    }
}

std::optional<FileError> OsFile::flush()
{
    if (m_fd < 0) return errorOf(EBADF);
    for (;;) {
        if (::fsync(m_fd) == 0) return std::nullopt;
        if (errno != EINTR) return errorOf(errno);
    }
}

std::optional<FileError> removeRegularFile(const std::filesystem::path& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? std::nullopt : std::optional(errorOf(errno));
    if (!S_ISREG(st.st_mode)) return notRegular();
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return errorOf(errno);
    return std::nullopt;
}

} // namespace tarvel
