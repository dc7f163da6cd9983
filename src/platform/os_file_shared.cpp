// The file functions built only on OsFile's own methods, the same on every system.
#include "platform/os_file.h"
#include "platform/os_file_system.h"

#include <algorithm>
#include <atomic>

namespace tarvel {

using namespace os_file_system;

FileError os_file_system::notRegular() { return {FileFault::NotRegular, "Not a regular file"}; }

OsFile::OsFile(OsFile&& other) noexcept
    : m_fd(other.m_fd), m_made(other.m_made), m_watch(other.m_watch), m_path(std::move(other.m_path))
{
    other.m_fd = -1;
}

OsFile& OsFile::operator=(OsFile&& other) noexcept
{
    if (this != &other) {
        close();
        m_fd = other.m_fd;
        m_made = other.m_made;
        m_watch = other.m_watch;
        m_path = std::move(other.m_path);
        other.m_fd = -1;
    }
    return *this;
}

std::variant<std::string, FileError> readWholeFile(const std::filesystem::path& path, uint64_t maxBytes)
{
    OsFile file;
    if (auto err = file.open(path, OsFile::Access::Read, OsFile::Create::No)) return *err;
    if (maxBytes >= (uint64_t{1} << 62)) maxBytes = uint64_t{1} << 62;
    const std::optional<uint64_t> size = file.size();
    if (size && *size > maxBytes) return tooLarge();
    std::string bytes;
    bytes.resize(static_cast<size_t>(size.value_or(0)));
    size_t have = 0;
    // The file may grow while it is read: never past the bound.
    for (;;) {
        if (have == bytes.size()) {
            if (have > maxBytes) return tooLarge();
            const uint64_t next = std::max<uint64_t>(uint64_t{have} * 2, 64 * 1024);
            bytes.resize(static_cast<size_t>(std::min(next, maxBytes + 1)));
        }
        auto got = file.readAt(have, bytes.data() + have, bytes.size() - have);
        if (auto* err = std::get_if<FileError>(&got)) return *err;
        const size_t n = std::get<size_t>(got);
        if (n == 0) break;
        have += n;
    }
    if (have > maxBytes) return tooLarge();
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
        tempPath += ".tmp" + processNumber() + "-" + std::to_string(serial++);
        auto err = temp.open(tempPath, OsFile::Access::ReadWrite, OsFile::Create::New);
        if (!err) break;
        if (err->fault != FileFault::Exists || attempt >= 100) return err;
    }
    auto err = temp.writeAt(0, bytes);
    if (!err) err = temp.flush();
    temp.close();
    if (!err) err = renameOver(tempPath, path);
    if (err) discard(tempPath);
    // The new name on the device too: a power cut then finds the old file or the new.
    else if (syncFolder(path.has_parent_path() ? path.parent_path() : ".")) {
    }
    return err;
}

} // namespace tarvel
