#pragma once
// A fresh folder under the system's temporary folder for one test, removed at the end.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace tarvel::test {

class TempFolder {
public:
    TempFolder()
    {
#ifdef _WIN32
        // No mkdtemp: a random name that create_directory finds free.
        std::random_device rd;
        std::error_code ec;
        for (int i = 0; i < 100 && m_path.empty(); ++i) {
            auto candidate =
                std::filesystem::temp_directory_path() / ("tarvel-test-" + std::to_string(rd()) + std::to_string(rd()));
            if (std::filesystem::create_directory(candidate, ec)) m_path = candidate;
        }
#else
        std::string templ = (std::filesystem::temp_directory_path() / "tarvel-test-XXXXXX").string();
        if (::mkdtemp(templ.data())) m_path = templ;
#endif
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }
    // Writes the bytes as they are into a file of the folder; returns its path.
    std::filesystem::path write(const std::string& name, const std::string& bytes) const
    {
        const std::filesystem::path p = m_path / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

private:
    std::filesystem::path m_path;
};

} // namespace tarvel::test
