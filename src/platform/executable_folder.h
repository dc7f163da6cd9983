#pragma once
// The folder of the running program's own executable, where the system tells it.
#include <filesystem>

namespace tarvel {

// Empty when the system does not say.
std::filesystem::path executableFolder();

} // namespace tarvel
