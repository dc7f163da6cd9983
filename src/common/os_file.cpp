#include "common/os_file.h"

#include <algorithm>
#include <atomic>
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

FileError notRegular() { return {FileFault::NotRegular, "Not a regular file"}; }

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
        const ssize_t n =
            at ? ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(*at + done))
               : ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errorOf(errno);
        if (n == 0) return errorOf(EIO);
        done += static_cast<size_t>(n);
    }
    return std::nullopt;
}

// Whether the path names something that is there and is not a regular file. Checked
// before opening too, so that a device is never opened (opening some has effects).
bool existsAsOther(const std::filesystem::path& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

} // namespace

OsFile::OsFile(OsFile&& other) noexcept : m_fd(other.m_fd), m_path(std::move(other.m_path))
{
    other.m_fd = -1;
}

OsFile& OsFile::operator=(OsFile&& other) noexcept
{
    if (this != &other) {
        close();
        m_fd = other.m_fd;
        m_path = std::move(other.m_path);
        other.m_fd = -1;
    }
    return *this;
}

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
    struct stat st{};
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
    struct stat st{};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) return std::nullopt;
    return static_cast<uint64_t>(st.st_size);
}

std::optional<FileIdentity> OsFile::identity() const
{
    struct stat st{};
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

std::variant<std::string, FileError> readWholeFile(const std::filesystem::path& path, uint64_t maxBytes)
{
    OsFile file;
    if (auto err = file.open(path, OsFile::Access::Read, OsFile::Create::No)) return *err;
    const FileError tooLarge{FileFault::TooLarge, std::strerror(EFBIG)};
    if (maxBytes >= (uint64_t{1} << 62)) maxBytes = uint64_t{1} << 62;
    const std::optional<uint64_t> size = file.size();
    if (size && *size > maxBytes) return tooLarge;
    std::string bytes;
    bytes.resize(static_cast<size_t>(size.value_or(0)));
    size_t have = 0;
    // The file may grow while it is read: never past the bound.
    for (;;) {
        if (have == bytes.size()) {
            if (have > maxBytes) return tooLarge;
            const uint64_t next = std::max<uint64_t>(uint64_t{have} * 2, 64 * 1024);
            bytes.resize(static_cast<size_t>(std::min(next, maxBytes + 1)));
        }
        auto got = file.readAt(have, bytes.data() + have, bytes.size() - have);
        if (auto* err = std::get_if<FileError>(&got)) return *err;
        const size_t n = std::get<size_t>(got);
        if (n == 0) break;
        have += n;
    }
    if (have > maxBytes) return tooLarge;
    bytes.resize(have);
    return bytes;
}

std::optional<FileError> replaceWholeFile(const std::filesystem::path& path, std::string_view bytes)
{
    if (existsAsOther(path)) return notRegular();
    // A fresh name each time (made with Create::New), so that whatever lies beside the
    // file under an older temporary name is never opened or followed.
    static std::atomic<unsigned> serial{0};
    OsFile temp;
    std::filesystem::path tempPath;
    for (int attempt = 0;; ++attempt) {
        tempPath = path;
        tempPath += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
        auto err = temp.open(tempPath, OsFile::Access::ReadWrite, OsFile::Create::New);
        if (!err) break;
        if (err->fault != FileFault::Exists || attempt >= 100) return err;
    }
    auto err = temp.writeAt(0, bytes);
    if (!err) err = temp.flush();
    temp.close();
    if (!err && ::rename(tempPath.c_str(), path.c_str()) != 0) err = errorOf(errno);
    if (err) ::unlink(tempPath.c_str());
    return err;
}

std::optional<FileError> removeRegularFile(const std::filesystem::path& path)
{
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? std::nullopt : std::optional(errorOf(errno));
    if (!S_ISREG(st.st_mode)) return notRegular();
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return errorOf(errno);
    return std::nullopt;
}

} // namespace tarvel
