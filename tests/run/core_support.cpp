/*
 * Helpers behind RunFixture. It saves the working directory in SetUp and restores it in TearDown,
 * writes layouts, and runs the Read command with a data file queued in the dialog. It also splits
 * output files into CR LF lines and tells whether the process still holds a file open.
 */
#include "core_support.h"

namespace tarvel::test {

// On Windows, a file that can be renamed away and back counts as closed. Elsewhere, each
// /proc/self/fd link is compared with the file's resolved path, and without /proc nothing is
// found.
bool holdsOpen(const std::filesystem::path& file)
{
    std::error_code ec;
#ifdef _WIN32
    // Windows lists no open files; a file this process holds open cannot be renamed.
    if (!std::filesystem::exists(file, ec)) return false;
    auto moved = file;
    moved += ".probe";
    std::filesystem::rename(file, moved, ec);
    if (ec) return true;
    std::filesystem::rename(moved, file, ec);
    return false;
#endif
    const auto target = std::filesystem::weakly_canonical(file, ec);
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        std::error_code ec2;
        const auto l = std::filesystem::read_symlink(e.path(), ec2);
        if (!ec2 && l == target) return true;
    }
    return false;
}

std::string fieldLine(int width, const std::string& kind, const std::string& name, const std::string& value10,
                      const std::string& label)
{
    // The width is two digits: 2 gives "02", so fieldLine(2, "K") is
    // "01=01=01=02=0=D=0123456789=K===".
    const std::string w = (width < 10 ? "0" : "") + std::to_string(width);
    return "01=01=01=" + w + "=0=D=0123456789=" + kind + "=" + name + "=" + value10 + "=" + label;
}

void RunFixture::SetUp()
{
    startDir = std::filesystem::current_path();
    p.folder = dir;
    p.settings.Baglanti = 2; // USB: no windows are sent, no serial preparation
    op.m_width = 3000;
    op.m_height = 3000;
}

void RunFixture::TearDown() { std::filesystem::current_path(startDir); }

void RunFixture::layout(const std::vector<std::string>& fields, const std::string& name)
{
    std::string text = "50=48=12=N=*= =\r\n";
    for (const auto& f : fields) text += f + "\r\n";
    writeFile(dir / (name + ".fmt"), text);
}

ReadResult RunFixture::read(const std::string& dataName, const std::string& layoutName)
{
    op.chooseFile((dir / dataName).string());
    return ReadCommand(p, op, link, layoutName);
}

std::vector<std::string> RunFixture::lines(const std::filesystem::path& file) const
{
    std::vector<std::string> out;
    const std::string all = readFile(file);
    size_t s = 0;
    while (s < all.size()) {
        const size_t e = all.find("\r\n", s);
        if (e == std::string::npos) {
            // A last line without CR LF is kept with "<no CR LF>" appended, so "AB\r\nC" gives
            // "AB" and "C<no CR LF>". An empty file gives no lines.
            out.push_back(all.substr(s) + "<no CR LF>");
            break;
        }
        out.push_back(all.substr(s, e - s));
        s = e + 2;
    }
    return out;
}

} // namespace tarvel::test
