#pragma once
// The capture file NAME.cap beside a data file: what the reader delivered for every
// sheet, so that a batch can be read again with another layout without feeding the
// sheets again. Format: docs/capture.md. Plain C++ and zlib, no Qt.
//
// A file is the magic, then self-checking records (length, kind, CRC-32, zlib body):
// first the head (the facts that shaped the reading), then one record per sheet in the
// order the reader delivered them. Each record goes to the system in one write and is
// on the device before the sheet's data record is written, so a crash or a power cut
// loses at most the sheet in hand.
#include "output/record_file.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

// The bytes of a capture, named once for the writer, the reader and the tests;
// docs/capture.md says the same in words. Numbers are little-endian.
namespace capture_format {
// The file starts with these bytes, then holds records.
inline constexpr std::string_view kMagic = "TARVEL-CAPTURE 1\n";
// A record's header: the stored (deflated) body's length, the inflated body's length,
// the kind, then the CRC-32 (zlib's) of the bytes before it and of the stored body.
inline constexpr size_t kLengthBytes = 4;
inline constexpr size_t kCheckedHeaderBytes = 2 * kLengthBytes + 1;
inline constexpr size_t kRecordHeaderBytes = kCheckedHeaderBytes + 4;
inline constexpr char kHeadKind = 'H';  // the first record, and only it
inline constexpr char kSheetKind = 'S'; // one a sheet
// Far beyond any real sheet (two faces of 154 lines are 15 kB): a length past this is
// damage, never a reason to allocate.
inline constexpr uint32_t kMaxBody = 64u << 20;
// The head's flag byte.
inline constexpr uint8_t kBackUnitFlag = 1;
inline constexpr uint8_t kDoubleSidedSheetFlag = 2;
inline constexpr uint8_t kDuplexMachineFlag = 4;
inline constexpr uint8_t kSr410Flag = 8;
inline constexpr uint8_t kBarcodeFlag = 16;
// The fewest bytes an item of a body takes, which bounds a count read from a damaged
// body: a text (its length), a face (side, lines asked, lines reported, result, the
// marks' length), a barcode (length asked, result, the bytes' length), a serial
// exchange (kind, the bytes' length).
inline constexpr size_t kTextBytes = 4;
inline constexpr size_t kFaceBytes = 4 * 4 + kTextBytes;
inline constexpr size_t kBarcodeBytes = 2 * 4 + kTextBytes;
inline constexpr size_t kExchangeBytes = 1 + kTextBytes;
} // namespace capture_format

struct CaptureHead {
    // The format version: 2 since sheets may hold unasked bytes. Files of version 1 are
    // still read; a run never continues one, so that one file keeps one version.
    static constexpr uint8_t kWrittenVersion = 2;
    uint8_t version = kWrittenVersion;
    int32_t connection = 2; // Baglanti: 0 "Com1", 1 "Com2", 2 "USB", 3 "USB 731"
    bool nanhao = false;    // reader maker Nanhao (unprompted statuses)
    std::string machineName;
    int32_t deviceWord = 0;
    bool backUnit = false;
    bool doubleSidedSheet = false;
    bool duplexMachine = false;
    bool sr410 = false;
    bool barcode = false;
    int32_t linesAsked = 0;    // CizgiSayisi of the layout the sheets were read with
    int32_t barcodeLength = 0; // the bytes asked for a barcode (USB), 0 when none
    // Serial: each reading window as sent to the reader (window text and mode digits,
    // "/" in front for the back face), in the order sent.
    std::vector<std::string> windows;

    bool usb() const { return connection == 2; }
    bool operator==(const CaptureHead&) const = default;
};

// One OMR_GetMarks call: the face, the lines asked for and reported, the call's
// result and the bytes the library filled (48 per line).
struct CaptureFace {
    int32_t side = 0;
    int32_t asked = 0;
    int32_t reported = 0;
    int32_t result = 0;
    std::string marks;
    bool operator==(const CaptureFace&) const = default;
};

// One OMR_GetBarcodeData call: the length asked, the result and the bytes delivered.
struct CaptureBarcode {
    int32_t asked = 0;
    int32_t result = 0;
    std::string bytes;
    bool operator==(const CaptureBarcode&) const = default;
};

// Serial: the bytes the port delivered after one command, by the command's kind.
enum class SerialExchange : uint8_t {
    Status = '?',  // "?" (or, for Nanhao, the unasked status)
    Lines = 'T',   // ENQ "T"
    Front = 'F',   // DLE "R*" or DLE "ED001"
    Back = 'B',    // "/" DLE "R*"
    Barcode = 'C', // DC3 "BA05"
    Other = 'O',   // anything else (the reset's answer after a failed write)
    // Bytes that were waiting before a command that expects a reply, dropped so that
    // they cannot pass for its reply (from format version 2 on).
    Unasked = 'U',
};

struct CaptureExchange {
    SerialExchange kind = SerialExchange::Other;
    std::string bytes;
    bool operator==(const CaptureExchange&) const = default;
};

struct CaptureSheet {
    int32_t status = 0; // USB: OMR_GetStatus after the feed
    std::vector<CaptureFace> faces;
    std::vector<CaptureBarcode> barcodes;
    std::vector<CaptureExchange> exchanges; // serial
    bool empty() const { return status == 0 && faces.empty() && barcodes.empty() && exchanges.empty(); }
    bool operator==(const CaptureSheet&) const = default;
};

// The encoded record of a head or a sheet, ready to be written as it is.
std::string encodeCaptureHead(const CaptureHead& head);
std::string encodeCaptureSheet(const CaptureSheet& sheet);
// The bytes every capture file starts with.
std::string_view captureMagic();

// Reads a capture one record at a time. A file that does not start with the magic and
// a whole head is no capture; a record that is cut short or fails its check ends the
// reading ("damaged"), and the sheets before it stand.
class CaptureReader {
public:
    CaptureReader() = default;
    CaptureReader(const CaptureReader&) = delete;
    CaptureReader& operator=(const CaptureReader&) = delete;

    // Why not, when the file cannot be read or is not a capture.
    std::optional<FileError> open(const std::filesystem::path& path);
    // Reads from bytes in memory (the fuzz target, tests).
    std::optional<FileError> openBytes(std::string bytes);
    const CaptureHead& head() const { return m_head; }

    enum class Next { Sheet, End, Damaged };
    Next next(CaptureSheet& sheet);
    // The next sheet, passing over whole records of other kinds (kinds a later writer
    // adds, which a reader of sheets alone does not need). A second head is damage.
    Next nextSheet(CaptureSheet& sheet);
    // The next record checked by its length and checksum only, not inflated: finding
    // where the whole records of a long capture end.
    Next skip();
    // The sheets read so far.
    int64_t sheets() const { return m_sheets; }
    // The end of the last whole record: where a torn tail begins.
    uint64_t wholeLength() const { return m_whole; }

private:
    enum class Raw { Record, End, Damaged };
    Raw readRecord(char& kind, std::string& body, bool inflate = true);
    bool readBytes(char* out, size_t n);
    std::optional<FileError> start();

    OsFile m_file;
    std::string m_bytes; // when reading from memory
    size_t m_pos = 0;
    CaptureHead m_head;
    int64_t m_sheets = 0;
    uint64_t m_whole = 0;
    uint64_t m_read = 0;
    uint64_t m_size = 0; // the file's length when opened
};

struct CaptureDeflater;

// Writes a run's capture into the file the run claimed for it. Append continues the
// file after its last whole record (a torn tail is set aside into NAME.torn first,
// noted, so that it is moved once); a file whose head differs from this run's or that
// is not a capture is kept under the next free NAME.N and a new one is started. Nothing
// is ever deleted.
class CaptureWriter {
public:
    CaptureWriter();
    ~CaptureWriter();
    CaptureWriter(const CaptureWriter&) = delete;
    CaptureWriter& operator=(const CaptureWriter&) = delete;

    // `file` is claimed (RecordFile::claim) and stays the caller's; it is made when
    // missing.
    std::optional<FileError> open(RecordFile& file, const CaptureHead& head, bool append);
    std::optional<FileError> write(const CaptureSheet& sheet);
    bool isOpen() const { return m_file != nullptr; }
    void close();

private:
    std::optional<FileError> writeRecord(const std::string& record);
    RecordFile* m_file = nullptr;
    std::unique_ptr<CaptureDeflater> m_deflater;
    std::string m_raw, m_record; // kept from sheet to sheet
};

} // namespace tarvel
