/*
 * Reads the /proc/self/exe link for the executable's path; any failure gives an empty path.
 */
#include "platform/executable_folder.h"

#include <system_error>

namespace tarvel {

std::filesystem::path executableFolder()
{
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : self.parent_path();
}

} // namespace tarvel
