#pragma once
// Captures made directly, sheet by sheet, for the tests and benchmarks of what reads
// them: USB sheets from grids written as in a deck (a base-36 digit per column, "."
// for 0), serial sheets from the replies a reader sends.
#include "readers/capture_file.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvel::test {

// A deck grid line's levels as the 48 bytes of a USB mark line.
inline std::string usbLine(const std::string& grid)
{
    std::string line(48, '\0');
    for (size_t c = 0; c < grid.size() && c < 48; ++c) {
        const char g = grid[c];
        const int v = g >= '0' && g <= '9' ? g - '0' : g >= 'A' && g <= 'Z' ? g - 'A' + 10 : 0;
        line[c] = static_cast<char>(v);
    }
    return line;
}

// A USB sheet whose front face is the grid: `lines` timing lines reported (the grid's
// count when negative), every line the layout asks for filled.
inline CaptureSheet usbSheet(const std::vector<std::string>& grid, int asked, int lines = -1)
{
    CaptureSheet s;
    CaptureFace f;
    f.side = 0;
    f.asked = asked;
    f.reported = lines < 0 ? static_cast<int32_t>(grid.size()) : lines;
    for (int x = 0; x < std::min(asked, f.reported); ++x)
        f.marks += usbLine(static_cast<size_t>(x) < grid.size() ? grid[static_cast<size_t>(x)] : std::string());
    s.faces.push_back(f);
    return s;
}

inline CaptureHead usbHead(int linesAsked)
{
    CaptureHead h;
    h.connection = 2;
    h.machineName = "SIMULATOR";
    h.linesAsked = linesAsked;
    return h;
}

// A serial sheet: status "0", the line count, and the data reply (each field line or
// mark-table line already ended by CR).
inline CaptureSheet serialSheet(int lines, const std::string& reply)
{
    CaptureSheet s;
    std::string count = std::to_string(lines);
    count.insert(0, 3 - std::min<size_t>(3, count.size()), '0');
    s.exchanges.push_back({SerialExchange::Status, "0"});
    s.exchanges.push_back({SerialExchange::Lines, count});
    s.exchanges.push_back({SerialExchange::Front, reply});
    return s;
}

// Writes a whole capture.
class CaptureMaker {
public:
    CaptureMaker(const std::filesystem::path& path, const CaptureHead& head)
    {
        if (auto refused = m_file.claim(path)) throw std::runtime_error(refused->error.description);
        if (auto err = m_writer.open(m_file, head, false)) throw std::runtime_error(err->description);
    }
    void add(const CaptureSheet& sheet)
    {
        if (auto err = m_writer.write(sheet)) throw std::runtime_error(err->description);
    }

private:
    RecordFile m_file; // claimed as a run claims it, held until the writer is done
    CaptureWriter m_writer;
};

} // namespace tarvel::test
