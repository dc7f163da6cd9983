/*
 * Writes and reads capture files: the magic string, then records of a header (stored length, raw
 * length, kind byte, CRC) and a zlib-deflated body, the head record first and sheet records after.
 * Fields are little-endian with length-prefixed text, and each decoder reads them in its encoder's
 * order through BodyReader, refusing a body that runs short or leaves bytes over. CaptureReader
 * reads an OsFile or bytes in memory and keeps in m_whole the end of the last whole record.
 * CaptureWriter continues a file only when its head matches, and appends each record whole and
 * flushed.
 */
#include "readers/capture_file.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>

namespace tarvel {

namespace {

using namespace capture_format;
// The version this program writes, and the oldest it still reads.
constexpr uint8_t kHeadVersion = CaptureHead::kWrittenVersion;
constexpr uint8_t kOldestVersion = 1;

// Little-endian: 0x01020304 goes out as the bytes 04 03 02 01 whatever the host's byte order, and
// get32 reverses it.
void put32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint32_t get32(const char* p)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    return v;
}

void putInt(std::string& out, int32_t v) { put32(out, static_cast<uint32_t>(v)); }

// Text is its byte count as four bytes, then the bytes themselves with no terminator;
// BodyReader::text reads it back.
void putText(std::string& out, std::string_view s)
{
    put32(out, static_cast<uint32_t>(s.size()));
    out.append(s);
}

// Reads the fields of a body; any read past its end marks the body bad.
class BodyReader {
public:
    explicit BodyReader(std::string_view b) : m_b(b) {}
    uint8_t byte()
    {
        // Past the end, the comma returns 0 after marking the reader failed; later reads still
        // return values, so callers check ok() or done() before trusting them.
        if (m_pos + 1 > m_b.size()) return fail(), 0;
        return static_cast<uint8_t>(m_b[m_pos++]);
    }
    uint32_t u32()
    {
        if (m_pos + 4 > m_b.size()) return fail(), 0;
        const uint32_t v = get32(m_b.data() + m_pos);
        m_pos += 4;
        return v;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    std::string text()
    {
        const uint32_t n = u32();
        // n is compared with what is left rather than adding it to m_pos, so a huge length cannot
        // wrap around; with 10 bytes left, n = 11 fails.
        if (!m_ok || n > m_b.size() - m_pos) return fail(), std::string();
        std::string s(m_b.substr(m_pos, n));
        m_pos += n;
        return s;
    }
    // A count of items each at least `least` bytes long, checked against what is left.
    uint32_t count(size_t least)
    {
        const uint32_t n = u32();
        // Dividing what is left by least caps the count before any loop runs: with 100 bytes left
        // and least 16, any count above 6 fails, so a damaged count cannot drive millions of
        // push_backs.
        if (!m_ok || n > (m_b.size() - m_pos) / least) return fail(), 0;
        return n;
    }
    bool ok() const { return m_ok; }
    bool done() const { return m_ok && m_pos == m_b.size(); }

private:
    void fail() { m_ok = false; }
    std::string_view m_b;
    size_t m_pos = 0;
    bool m_ok = true;
};

// The CRC runs over the checked part of the header and then the body, so a changed length or kind
// is caught as well as a changed body.
uint32_t crcOf(std::string_view checkedHeader, std::string_view body)
{
    uLong c = crc32(0L, Z_NULL, 0);
    c = crc32(c, reinterpret_cast<const Bytef*>(checkedHeader.data()), static_cast<uInt>(checkedHeader.size()));
    c = crc32(c, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    return static_cast<uint32_t>(c);
}

} // namespace

// One deflate stream kept for a writer's whole run: setting a compressor up costs far
// more than compressing a sheet's mostly empty mark buffers.
struct CaptureDeflater {
    z_stream z{};
    bool ok = false;
    // The fastest level, a 4 kB window and a small hash table: a record is a few
    // kilobytes of mostly zeros, which compress as well this way, and the tables are
    // cleared again for every record.
    CaptureDeflater() { ok = deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 12, 2, Z_RLE) == Z_OK; }
    ~CaptureDeflater()
    {
        if (ok) deflateEnd(&z);
    }
    CaptureDeflater(const CaptureDeflater&) = delete;
    CaptureDeflater& operator=(const CaptureDeflater&) = delete;

    // raw compressed into a zlib stream at the end of out; false when zlib fails.
    bool deflateInto(std::string_view raw, std::string& out)
    {
        // deflateReset clears the previous record's state, so each record is a stream of its own
        // that uncompress can inflate alone.
        if (!ok || deflateReset(&z) != Z_OK) return false;
        const size_t start = out.size();
        // Room is made for compressBound's bound so that a single Z_FINISH call can finish the
        // stream; if it does not, done is false below.
        out.resize(start + compressBound(static_cast<uLong>(raw.size())));
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
        z.avail_in = static_cast<uInt>(raw.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data() + start);
        z.avail_out = static_cast<uInt>(out.size() - start);
        const bool done = deflate(&z, Z_FINISH) == Z_STREAM_END;
        // total_out counts only this record since the reset; on failure the room made is taken
        // back and nothing of the body stays in out.
        out.resize(start + (done ? z.total_out : 0));
        return done;
    }
};

namespace {

// The record of a body: its header, then the body deflated.
void appendRecord(char kind, std::string_view raw, CaptureDeflater& deflater, std::string& out)
{
    // A placeholder header goes first so the body can be deflated straight into out; the real
    // header replaces it once the body's length is known.
    const size_t at = out.size();
    out.append(kRecordHeaderBytes, '\0');
    deflater.deflateInto(raw, out);
    const std::string_view body(out.data() + at + kRecordHeaderBytes, out.size() - at - kRecordHeaderBytes);
    // Built as stored length, raw length, kind byte, then a CRC over those and the body;
    // readRecord finds the fields through kLengthBytes and kCheckedHeaderBytes, so those constants
    // must agree with this order.
    std::string header;
    put32(header, static_cast<uint32_t>(body.size()));
    put32(header, static_cast<uint32_t>(raw.size()));
    header.push_back(kind);
    put32(header, crcOf(header, body));
    out.replace(at, kRecordHeaderBytes, header);
}

std::string record(char kind, const std::string& raw)
{
    CaptureDeflater deflater;
    std::string out;
    appendRecord(kind, raw, deflater, out);
    return out;
}

std::optional<CaptureHead> decodeHead(std::string_view raw)
{
    BodyReader r(raw);
    CaptureHead h;
    h.version = r.byte();
    // A version above kHeadVersion or below kOldestVersion is refused before any other field is
    // read.
    if (h.version < kOldestVersion || h.version > kHeadVersion) return std::nullopt;
    h.connection = r.i32();
    h.nanhao = r.byte() != 0;
    h.machineName = r.text();
    h.deviceWord = r.i32();
    const uint8_t flags = r.byte();
    h.backUnit = flags & kBackUnitFlag;
    h.doubleSidedSheet = flags & kDoubleSidedSheetFlag;
    h.duplexMachine = flags & kDuplexMachineFlag;
    h.sr410 = flags & kSr410Flag;
    h.barcode = flags & kBarcodeFlag;
    h.linesAsked = r.i32();
    h.barcodeLength = r.i32();
    const uint32_t n = r.count(kTextBytes);
    for (uint32_t i = 0; i < n && r.ok(); ++i) h.windows.push_back(r.text());
    // Trailing bytes or a connection outside 0 to 3 make the whole head unreadable rather than
    // partly read.
    if (!r.done() || h.connection < 0 || h.connection > 3) return std::nullopt;
    return h;
}

std::optional<CaptureSheet> decodeSheet(std::string_view raw)
{
    BodyReader r(raw);
    CaptureSheet s;
    s.status = r.i32();
    // Faces, barcodes and exchanges come in this order, each list led by its count, as sheetBody
    // writes them.
    const uint32_t faces = r.count(kFaceBytes);
    for (uint32_t i = 0; i < faces && r.ok(); ++i) {
        CaptureFace f;
        f.side = r.i32();
        f.asked = r.i32();
        f.reported = r.i32();
        f.result = r.i32();
        f.marks = r.text();
        s.faces.push_back(std::move(f));
    }
    const uint32_t codes = r.count(kBarcodeBytes);
    for (uint32_t i = 0; i < codes && r.ok(); ++i) {
        CaptureBarcode b;
        b.asked = r.i32();
        b.result = r.i32();
        b.bytes = r.text();
        s.barcodes.push_back(std::move(b));
    }
    const uint32_t exchanges = r.count(kExchangeBytes);
    for (uint32_t i = 0; i < exchanges && r.ok(); ++i) {
        CaptureExchange e;
        e.kind = static_cast<SerialExchange>(r.byte());
        e.bytes = r.text();
        s.exchanges.push_back(std::move(e));
    }
    if (!r.done()) return std::nullopt;
    return s;
}

} // namespace

std::string_view captureMagic() { return kMagic; }

std::string encodeCaptureHead(const CaptureHead& h)
{
    std::string raw;
    // The field order must match decodeHead exactly: version, connection, nanhao, machine name,
    // device word, flag byte, lines, barcode length, then the counted windows.
    raw.push_back(static_cast<char>(h.version));
    putInt(raw, h.connection);
    raw.push_back(h.nanhao ? 1 : 0);
    putText(raw, h.machineName);
    putInt(raw, h.deviceWord);
    const int flags = (h.backUnit ? kBackUnitFlag : 0) | (h.doubleSidedSheet ? kDoubleSidedSheetFlag : 0) |
                      (h.duplexMachine ? kDuplexMachineFlag : 0) | (h.sr410 ? kSr410Flag : 0) |
                      (h.barcode ? kBarcodeFlag : 0);
    raw.push_back(static_cast<char>(flags));
    putInt(raw, h.linesAsked);
    putInt(raw, h.barcodeLength);
    put32(raw, static_cast<uint32_t>(h.windows.size()));
    for (const std::string& w : h.windows) putText(raw, w);
    return record(kHeadKind, raw);
}

namespace {

void sheetBody(const CaptureSheet& s, std::string& raw)
{
    // raw is the writer's reused buffer, so it is emptied first; the reserve counts 16 bytes for
    // the status and three counts, plus each face's fixed part and marks.
    raw.clear();
    size_t size = 16;
    for (const CaptureFace& f : s.faces) size += kFaceBytes + f.marks.size();
    raw.reserve(size);
    putInt(raw, s.status);
    put32(raw, static_cast<uint32_t>(s.faces.size()));
    for (const CaptureFace& f : s.faces) {
        putInt(raw, f.side);
        putInt(raw, f.asked);
        putInt(raw, f.reported);
        putInt(raw, f.result);
        putText(raw, f.marks);
    }
    put32(raw, static_cast<uint32_t>(s.barcodes.size()));
    for (const CaptureBarcode& b : s.barcodes) {
        putInt(raw, b.asked);
        putInt(raw, b.result);
        putText(raw, b.bytes);
    }
    put32(raw, static_cast<uint32_t>(s.exchanges.size()));
    for (const CaptureExchange& e : s.exchanges) {
        raw.push_back(static_cast<char>(e.kind));
        putText(raw, e.bytes);
    }
}

} // namespace

std::string encodeCaptureSheet(const CaptureSheet& s)
{
    std::string raw;
    sheetBody(s, raw);
    return record(kSheetKind, raw);
}

bool CaptureReader::readBytes(char* out, size_t n)
{
    // Two sources: the open file, read at m_read, or the in-memory bytes at m_pos; m_read advances
    // in both, so offsets mean the same either way.
    if (m_file.isOpen()) {
        size_t got = 0;
        while (got < n) {
            const auto read = m_file.readAt(m_read, out + got, n - got);
            // A read error counts as no more bytes, so it ends the loop like the end of the file
            // and the call returns false.
            const size_t more = std::holds_alternative<size_t>(read) ? std::get<size_t>(read) : 0;
            if (more == 0) break;
            got += more;
            m_read += more;
        }
        return got == n;
    }
    const size_t got = std::min(n, m_bytes.size() - m_pos);
    std::memcpy(out, m_bytes.data() + m_pos, got);
    m_pos += got;
    m_read += got;
    return got == n;
}

CaptureReader::Raw CaptureReader::readRecord(char& kind, std::string& raw, bool inflate)
{
    char header[kRecordHeaderBytes];
    const uint64_t before = m_read;
    // Nothing read at all is a clean end; a header cut short after some bytes is damage.
    if (!readBytes(header, kRecordHeaderBytes)) return m_read == before ? Raw::End : Raw::Damaged;
    const uint32_t stored = get32(header);
    const uint32_t rawLength = get32(header + kLengthBytes);
    kind = header[2 * kLengthBytes];
    // A length beyond the end of the file is a record cut short: nothing is allocated
    // for it.
    if (stored > kMaxBody || rawLength > kMaxBody || stored > m_size - m_read) return Raw::Damaged;
    // The length was checked against kMaxBody and the bytes left, so this allocation never exceeds
    // either.
    std::string body(stored, '\0');
    if (!readBytes(body.data(), stored)) return Raw::Damaged;
    // The CRC is checked before inflating, so uncompress only sees bodies that match their header.
    if (crcOf(std::string_view(header, kCheckedHeaderBytes), body) != get32(header + kCheckedHeaderBytes))
        return Raw::Damaged;
    // skip stops here: a sheet is counted on its header and CRC alone, without inflating its body.
    if (!inflate) return Raw::Record;
    raw.assign(rawLength, '\0');
    uLongf outLength = rawLength;
    const int z = uncompress(reinterpret_cast<Bytef*>(raw.data()), &outLength,
                             reinterpret_cast<const Bytef*>(body.data()), stored);
    if (z != Z_OK || outLength != rawLength) return Raw::Damaged;
    return Raw::Record;
}

// After start, m_whole is the length of the magic and head, the point a writer can append after.
std::optional<FileError> CaptureReader::start()
{
    std::string magic(kMagic.size(), '\0');
    char kind = 0;
    std::string raw;
    std::optional<CaptureHead> head;
    if (readBytes(magic.data(), magic.size()) && magic == kMagic && readRecord(kind, raw) == Raw::Record &&
        kind == kHeadKind)
        head = decodeHead(raw);
    if (!head) return FileError{FileFault::Other, "not a capture"};
    m_head = std::move(*head);
    m_whole = m_read;
    return std::nullopt;
}

std::optional<FileError> CaptureReader::open(const std::filesystem::path& path)
{
    if (auto err = m_file.open(path, OsFile::Access::Read, OsFile::Create::No)) {
        if (err->fault == FileFault::NotRegular) err->description = "not a regular file";
        return err;
    }
    m_size = m_file.size().value_or(0);
    return start();
}

std::optional<FileError> CaptureReader::openBytes(std::string bytes)
{
    m_bytes = std::move(bytes);
    m_pos = 0;
    m_size = m_bytes.size();
    return start();
}

CaptureReader::Next CaptureReader::next(CaptureSheet& sheet)
{
    char kind = 0;
    std::string raw;
    switch (readRecord(kind, raw)) {
    case Raw::End: return Next::End;
    case Raw::Damaged: return Next::Damaged;
    case Raw::Record: break;
    }
    if (kind != kSheetKind) return Next::Damaged;
    std::optional<CaptureSheet> s = decodeSheet(raw);
    if (!s) return Next::Damaged;
    sheet = std::move(*s);
    m_whole = m_read;
    ++m_sheets;
    return Next::Sheet;
}

CaptureReader::Next CaptureReader::nextSheet(CaptureSheet& sheet)
{
    for (;;) {
        char kind = 0;
        std::string raw;
        switch (readRecord(kind, raw)) {
        case Raw::End: return Next::End;
        case Raw::Damaged: return Next::Damaged;
        case Raw::Record: break;
        }
        // A second head record is damage, while records of other kinds are passed over, with
        // m_whole moved past each so a writer keeps them.
        if (kind == kHeadKind) return Next::Damaged;
        if (kind == kSheetKind) {
            std::optional<CaptureSheet> s = decodeSheet(raw);
            if (!s) return Next::Damaged;
            sheet = std::move(*s);
            m_whole = m_read;
            ++m_sheets;
            return Next::Sheet;
        }
        m_whole = m_read;
    }
}

CaptureReader::Next CaptureReader::skip()
{
    char kind = 0;
    std::string raw;
    switch (readRecord(kind, raw, false)) {
    case Raw::End: return Next::End;
    case Raw::Damaged: return Next::Damaged;
    case Raw::Record: break;
    }
    if (kind != kSheetKind) return Next::Damaged;
    m_whole = m_read;
    ++m_sheets;
    return Next::Sheet;
}

CaptureWriter::CaptureWriter() = default;
CaptureWriter::~CaptureWriter() { close(); }

std::optional<FileError> CaptureWriter::open(RecordFile& file, const CaptureHead& head, bool append)
{
    close();
    if (!file.isOpen())
        if (auto err = file.startWithoutJournal()) return err;
    const uint64_t size = file.file().size().value_or(0);
    if (size > 0) {
        bool continued = false;
        if (append) {
            CaptureReader reader;
            // open returns no error on success; the file is continued only when it is a capture
            // whose head equals this run's head.
            if (!reader.open(file.path()) && reader.head() == head) {
                // Skipping every sheet without inflating finds where the last whole record ends.
                while (reader.skip() == CaptureReader::Next::Sheet) {
                }
                // A torn tail is set aside so that this run appends after whole records.
                const auto moved = file.setAsideTail(reader.wholeLength());
                if (const auto* err = std::get_if<FileError>(&moved)) return *err;
                continued = true;
            }
        }
        // Another run's capture (other reading facts, or not a capture at all) is kept
        // under a name of its own.
        if (!continued)
            if (auto err = file.startAfresh()) return err;
    }
    m_file = &file;
    // Only an empty file gets the magic and head, appended together as one record.
    if (file.file().size().value_or(0) == 0) {
        if (auto err = writeRecord(std::string(kMagic) + encodeCaptureHead(head))) {
            close();
            return err;
        }
    }
    return std::nullopt;
}

std::optional<FileError> CaptureWriter::writeRecord(const std::string& bytes)
{
    if (!m_file) return FileError{FileFault::Other, std::strerror(EBADF)};
    // Whole or not at all (appendWhole cuts a part back), and on the device before the
    // sheet's data record is written.
    if (auto err = m_file->file().appendWhole(bytes)) return err;
    if (auto err = m_file->file().flush()) {
        // The flushed bytes are cut back: with 1200 bytes after appending 200, the file is
        // truncated to 1000; an unknown size gives 0. The flush error is returned either way.
        if (m_file->file().truncate(m_file->file().size().value_or(bytes.size()) - bytes.size())) {
        }
        return err;
    }
    return std::nullopt;
}

std::optional<FileError> CaptureWriter::write(const CaptureSheet& sheet)
{
    // The deflater and the m_raw and m_record buffers are kept across sheets.
    if (!m_deflater) m_deflater = std::make_unique<CaptureDeflater>();
    sheetBody(sheet, m_raw);
    m_record.clear();
    appendRecord(kSheetKind, m_raw, *m_deflater, m_record);
    return writeRecord(m_record);
}

// Only forgets the RecordFile; the file itself stays with its owner.
void CaptureWriter::close() { m_file = nullptr; }

} // namespace tarvel
