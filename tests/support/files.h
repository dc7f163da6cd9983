#pragma once
// Whole files as bytes, the way the tests write fixtures and read what a run left.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tarvel::test {

// The file's bytes; empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the file with the bytes as they are.
inline void writeFile(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace tarvel::test
