// The Windows half of the file calls: wide-character names, and a data file that other
// programs may read but not write while a run holds it (share read, deny write; share
// delete, so that the run itself can move it aside while it holds it). The handle lives
// behind a C runtime descriptor, so the class keeps one member on both systems.
#include "platform/os_file.h"
#include "platform/os_file_system.h"
#include "platform/windows_error.h"

#include <windows.h>

#include <io.h>
#include <process.h>

#include <algorithm>
#include <cwctype>
#include <string>

namespace tarvel {
namespace {

std::string describe(DWORD code)
{
    const std::string text = windowsErrorText(code);
    return text.empty() ? "Windows error " + std::to_string(code) : text;
}

FileError errorOf(DWORD code)
{
    FileFault fault = FileFault::Other;
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) fault = FileFault::Missing;
    else if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) fault = FileFault::Exists;
    else if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) fault = FileFault::InUse;
    else if (code == ERROR_FILENAME_EXCED_RANGE) fault = FileFault::NameTooLong;
    return {fault, describe(code)};
}

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9 name devices in every folder: never opened.
bool deviceName(const std::filesystem::path& path)
{
    std::wstring stem = path.filename().wstring();
    stem = stem.substr(0, stem.find(L'.'));
    for (auto& c : stem) c = static_cast<wchar_t>(std::towupper(c));
    if (stem == L"CON" || stem == L"PRN" || stem == L"AUX" || stem == L"NUL") return true;
    return stem.size() == 4 && (stem.starts_with(L"COM") || stem.starts_with(L"LPT")) && stem[3] >= L'1' &&
           stem[3] <= L'9';
}

OVERLAPPED at(uint64_t offset)
{
    OVERLAPPED o{};
    o.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    o.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return o;
}

// An offset of all ones writes at the end of the file.
constexpr uint64_t kAtEnd = ~uint64_t{0};

std::optional<FileError> writeAll(HANDLE h, std::string_view bytes, uint64_t offset)
{
    size_t done = 0;
    while (done < bytes.size()) {
        OVERLAPPED o = at(offset == kAtEnd ? kAtEnd : offset + done);
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        if (!WriteFile(h, bytes.data() + done, chunk, &written, &o)) return errorOf(GetLastError());
        if (written == 0) return errorOf(ERROR_WRITE_FAULT);
        done += written;
    }
    return std::nullopt;
}

} // namespace

using os_file_system::existsAsOther;
using os_file_system::notRegular;

bool os_file_system::existsAsOther(const std::filesystem::path& path)
{
    if (deviceName(path)) return true;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

FileError os_file_system::tooLarge() { return {FileFault::TooLarge, "File too large"}; }

std::string os_file_system::processNumber() { return std::to_string(GetCurrentProcessId()); }

std::optional<FileError> os_file_system::renameOver(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return errorOf(GetLastError());
    return std::nullopt;
}

void os_file_system::discard(const std::filesystem::path& path) { DeleteFileW(path.c_str()); }

bool somethingAt(const std::filesystem::path& path)
{
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    const DWORD code = GetLastError();
    return code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND;
}

bool nameTooLong(const std::filesystem::path& path)
{
    // Every file system Windows writes to takes 255 characters a name.
    return path.filename().wstring().size() > 255;
}

std::optional<FileError> syncFolder(const std::filesystem::path& folder, FileWatch* watch)
{
    // No folder is synced on Windows: renames are written through (MOVEFILE_WRITE_THROUGH)
    // and a file made is on the device with its first FlushFileBuffers.
    if (watch && watch->beforeSync(folder) == FileWatch::Sync::Fail) return errorOf(ERROR_WRITE_FAULT);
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
    if (existsAsOther(path)) return notRegular();
    const DWORD rights = access == Access::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    // A file opened to be written lets others read it but not write it: the lock of a
    // reading run; it may be renamed, by the run itself when it keeps the old files
    // aside. One opened to be read lets others do anything.
    const DWORD share = access == Access::Read ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE
                                               : FILE_SHARE_READ | FILE_SHARE_DELETE;
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | (links == Links::Refuse ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    auto openWith = [&](DWORD disposition) {
        return CreateFileW(path.c_str(), rights, share, nullptr, disposition, flags, nullptr);
    };
    // IfMissing tries to make the file first, so that whoever watches learns whether
    // it was made.
    bool made = create != Create::No;
    HANDLE h = openWith(create == Create::No ? OPEN_EXISTING : CREATE_NEW);
    if (h == INVALID_HANDLE_VALUE && create == Create::IfMissing && GetLastError() == ERROR_FILE_EXISTS) {
        made = false;
        h = openWith(OPEN_EXISTING);
    }
    if (h == INVALID_HANDLE_VALUE) return errorOf(GetLastError());
    BY_HANDLE_FILE_INFORMATION info{};
    const bool link = links == Links::Refuse && GetFileInformationByHandle(h, &info) &&
                      (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
    if (GetFileType(h) != FILE_TYPE_DISK || link) {
        CloseHandle(h);
        return notRegular();
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), 0);
    if (fd < 0) {
        CloseHandle(h);
        return errorOf(ERROR_TOO_MANY_OPEN_FILES);
    }
    m_fd = fd;
    m_path = path;
    m_made = made;
    if (made) tell({FileEvent::Kind::Made, path, {}, 0, {}});
    return std::nullopt;
}

void OsFile::close()
{
    if (m_fd >= 0) _close(m_fd);
    m_fd = -1;
    m_made = false;
}

bool OsFile::pathNamesThisFile() const
{
    if (m_fd < 0) return false;
    // No access asked: opens beside any share mode, the run's own included.
    HANDLE named = CreateFileW(m_path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    // Wine reports no volume for a handle whose file was renamed since it was opened:
    // the volumes are compared only when both are known.
    const bool same = GetFileInformationByHandle(named, &a) && GetFileInformationByHandle(handleOf(m_fd), &b) &&
                      (a.dwVolumeSerialNumber == b.dwVolumeSerialNumber || a.dwVolumeSerialNumber == 0 ||
                       b.dwVolumeSerialNumber == 0) &&
                      a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
    CloseHandle(named);
    return same;
}

std::optional<FileError> OsFile::renameTo(const std::filesystem::path& to)
{
    if (m_fd < 0) return errorOf(ERROR_INVALID_HANDLE);
    // Without MOVEFILE_REPLACE_EXISTING a file under the new name is never replaced;
    // written through, the new name is on the device when the call returns. The file
    // is open with delete sharing, so the run's own handle does not stand in the way.
    if (!MoveFileExW(m_path.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return errorOf(GetLastError());
    const std::filesystem::path from = m_path;
    m_path = to;
    tell({FileEvent::Kind::Renamed, from, to, 0, {}});
    if (!pathNamesThisFile()) return FileError{FileFault::InUse, describe(ERROR_SHARING_VIOLATION)};
    return std::nullopt;
}

std::optional<FileError> OsFile::tryLock()
{
    if (m_fd < 0) return errorOf(ERROR_INVALID_HANDLE);
    // The share mode of the open is the lock: a second run's open for writing is
    // refused as in use, while other programs can still read the file.
    return std::nullopt;
}

std::optional<uint64_t> OsFile::size() const
{
    LARGE_INTEGER size{};
    if (m_fd < 0 || !GetFileSizeEx(handleOf(m_fd), &size)) return std::nullopt;
    return static_cast<uint64_t>(size.QuadPart);
}

std::optional<FileIdentity> OsFile::identity() const
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (m_fd < 0 || !GetFileInformationByHandle(handleOf(m_fd), &info)) return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber, (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

std::variant<size_t, FileError> OsFile::readAt(uint64_t offset, char* buffer, size_t n) const
{
    if (m_fd < 0) return errorOf(ERROR_INVALID_HANDLE);
    OVERLAPPED o = at(offset);
    DWORD got = 0;
    const auto want = static_cast<DWORD>(std::min<size_t>(n, 1u << 30));
    if (!ReadFile(handleOf(m_fd), buffer, want, &got, &o)) {
        const DWORD code = GetLastError();
        if (code == ERROR_HANDLE_EOF) return size_t{0};
        return errorOf(code);
    }
    return static_cast<size_t>(got);
}

std::optional<FileError> OsFile::writeAt(uint64_t offset, std::string_view bytes)
{
    if (m_fd < 0) return errorOf(ERROR_INVALID_HANDLE);
    auto err = writeAll(handleOf(m_fd), bytes, offset);
    if (!err && m_watch) tell({FileEvent::Kind::Wrote, m_path, {}, offset, std::string(bytes)});
    return err;
}

std::optional<FileError> OsFile::appendWhole(std::string_view bytes)
{
    if (m_fd < 0) return errorOf(ERROR_INVALID_HANDLE);
    const std::optional<uint64_t> before = size();
    auto err = writeAll(handleOf(m_fd), bytes, kAtEnd);
    if (err && before) {
        // Never leave part of the bytes behind; the error already says what went wrong.
        if (truncate(*before)) {
        }
    }
    if (!err && m_watch) tell({FileEvent::Kind::Wrote, m_path, {}, before.value_or(0), std::string(bytes)});
    return err;
}

std::optional<FileError> OsFile::truncate(uint64_t length)
{
    if (m_fd < 0) return errorOf(ERROR_INVALID_HANDLE);
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(length);
    if (!SetFileInformationByHandle(handleOf(m_fd), FileEndOfFileInfo, &end, sizeof end))
        return errorOf(GetLastError());
    tell({FileEvent::Kind::Cut, m_path, {}, length, {}});
    return std::nullopt;
}

std::optional<FileError> OsFile::flush()
{
    if (m_fd < 0) return errorOf(ERROR_INVALID_HANDLE);
    const FileWatch::Sync how = m_watch ? m_watch->beforeSync(m_path) : FileWatch::Sync::Device;
    if (how == FileWatch::Sync::Fail) return errorOf(ERROR_WRITE_FAULT);
    if (how == FileWatch::Sync::Device && !FlushFileBuffers(handleOf(m_fd))) return errorOf(GetLastError());
    tell({FileEvent::Kind::Synced, m_path, {}, 0, {}});
    return std::nullopt;
}

std::optional<FileError> removeRegularFile(const std::filesystem::path& path, FileWatch* watch)
{
    if (deviceName(path)) return notRegular();
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return std::nullopt;
        return errorOf(code);
    }
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) return notRegular();
    if (!DeleteFileW(path.c_str())) {
        const DWORD code = GetLastError();
        if (code != ERROR_FILE_NOT_FOUND) return errorOf(code);
        return std::nullopt;
    }
    if (watch) watch->seen({FileEvent::Kind::Removed, path, {}, 0, {}});
    return std::nullopt;
}

} // namespace tarvel
