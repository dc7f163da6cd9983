#pragma once
// The few system calls under the platform-neutral file functions of os_file_shared.cpp,
// given once by each system's half (os_file.cpp, os_file_win32.cpp). Private to
// tarvel_common.
#include "platform/os_file.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tarvel::os_file_system {

FileError notRegular();
// The error of a file beyond the bound its reader gave.
FileError tooLarge();

// Whether the path names something that is there and is not a regular file. Checked
// before opening too, so that a device is never opened (opening some has effects).
bool existsAsOther(const std::filesystem::path& path);

// The process's number, which keeps temporary names of two processes apart.
std::string processNumber();

// Moves from over to, replacing a file that is there.
std::optional<FileError> renameOver(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes a file the caller made; a failure is not reported.
void discard(const std::filesystem::path& path);

} // namespace tarvel::os_file_system
