// The Windows half of the file calls: wide-character names, and a data file that other
// programs may read but not write while a run holds it (share read, deny write). The
// handle lives behind a C runtime descriptor, so the class keeps one member on both
// systems.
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

std::optional<FileError> OsFile::open(const std::filesystem::path& path, Access access, Create create)
{
    close();
    if (existsAsOther(path)) return notRegular();
    const DWORD rights = access == Access::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    // A file opened to be written lets others read it but not write it: the lock of a
    // reading run. One opened to be read lets others do anything.
    const DWORD share =
        access == Access::Read ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE : FILE_SHARE_READ;
    const DWORD disposition = create == Create::New         ? CREATE_NEW
                              : create == Create::IfMissing ? OPEN_ALWAYS
                                                            : OPEN_EXISTING;
    HANDLE h = CreateFileW(path.c_str(), rights, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return errorOf(GetLastError());
    if (GetFileType(h) != FILE_TYPE_DISK) {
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
    return std::nullopt;
}

void OsFile::close()
{
    if (m_fd >= 0) _close(m_fd);
    m_fd = -1;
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
    return writeAll(handleOf(m_fd), bytes, offset);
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
    return err;
}

std::optional<FileError> OsFile::truncate(uint64_t length)
{
    if (m_fd < 0) return errorOf(ERROR_INVALID_HANDLE);
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(length);
    if (!SetFileInformationByHandle(handleOf(m_fd), FileEndOfFileInfo, &end, sizeof end))
        return errorOf(GetLastError());
    return std::nullopt;
}

std::optional<FileError> OsFile::flush()
{
    if (m_fd < 0) return errorOf(ERROR_INVALID_HANDLE);
    if (!FlushFileBuffers(handleOf(m_fd))) return errorOf(GetLastError());
    return std::nullopt;
}

std::optional<FileError> removeRegularFile(const std::filesystem::path& path)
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
    }
    return std::nullopt;
}

} // namespace tarvel
