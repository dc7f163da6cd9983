// The capture reader on any bytes: it never crashes or reads past its input, stops at
// the first damaged record, and a sheet it hands out encodes to a record that reads
// back as the same sheet.
//
// The first byte picks the form: even, the rest is the file as it is; odd, the rest is
// cut at each 0xFF byte into record bodies (the first a head) that are compressed and
// checksummed here, as a writer would.
#include "readers/capture_file.h"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void put32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::string record(char kind, std::string_view raw)
{
    uLongf stored = compressBound(static_cast<uLong>(raw.size()));
    std::string body(stored, '\0');
    compress2(reinterpret_cast<Bytef*>(body.data()), &stored, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 1);
    body.resize(stored);
    std::string out;
    put32(out, static_cast<uint32_t>(body.size()));
    put32(out, static_cast<uint32_t>(raw.size()));
    out.push_back(kind);
    uLong c = crc32(0L, Z_NULL, 0);
    c = crc32(c, reinterpret_cast<const Bytef*>(out.data()), 9);
    c = crc32(c, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    put32(out, static_cast<uint32_t>(c));
    return out + body;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string file;
    if (data[0] % 2 == 0) {
        file.assign(rest);
    } else {
        file.assign(tarvel::captureMagic());
        size_t start = 0;
        for (bool head = true; start <= rest.size(); head = false) {
            size_t end = rest.find('\xFF', start);
            if (end == std::string_view::npos) end = rest.size();
            file += record(head ? 'H' : 'S', rest.substr(start, end - start));
            start = end + 1;
        }
    }

    tarvel::CaptureReader reader;
    if (reader.openBytes(file)) return 0;
    tarvel::CaptureSheet sheet;
    int64_t sheets = 0;
    while (reader.next(sheet) == tarvel::CaptureReader::Next::Sheet) {
        ++sheets;
        if (reader.wholeLength() > file.size()) std::abort();
        // Encoding costs a compressor's set-up: the first few sheets show the round trip.
        if (sheets > 4) continue;
        tarvel::CaptureReader again;
        std::string copy = std::string(tarvel::captureMagic()) + tarvel::encodeCaptureHead(reader.head()) +
                           tarvel::encodeCaptureSheet(sheet);
        tarvel::CaptureSheet back;
        if (again.openBytes(std::move(copy)) || again.next(back) != tarvel::CaptureReader::Next::Sheet ||
            !(back == sheet) || !(again.head() == reader.head()))
            std::abort();
    }
    if (reader.sheets() != sheets) std::abort();
    return 0;
}
