// The capture file: records read back as written, a torn tail set aside when the file
// is continued, and another run's capture kept under a name of its own.
#include "output/record_file.h"
#include "readers/capture_file.h"
#include "support/files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

// A writer on the capture as a run claims it (with its note and torn file).
class ClaimedWriter {
public:
    // Claims the capture path before the writer opens on it, so a refused claim returns its error
    // and the writer never touches the file; the append flag goes straight to CaptureWriter::open.
    std::optional<FileError> open(const fs::path& cap, const CaptureHead& head, bool append)
    {
        if (auto refused = m_file.claim(cap)) return refused->error;
        return m_writer.open(m_file, head, append);
    }
    std::optional<FileError> write(const CaptureSheet& sheet) { return m_writer.write(sheet); }
    // Closes the writer before the file it writes into. Members are destroyed in reverse order, so
    // a ClaimedWriter that simply leaves scope also ends m_writer before m_file.
    void close()
    {
        m_writer.close();
        m_file.close();
    }

private:
    RecordFile m_file;
    CaptureWriter m_writer;
};

// Every field is fixed, so tests can compare a read-back head with a fresh call.
CaptureHead usbHead()
{
    CaptureHead h;
    h.connection = 2;
    h.machineName = std::string("SR-3500\0\0\0\0\0\0\0\0\0", 16);
    h.deviceWord = 0x10000;
    h.backUnit = true;
    h.doubleSidedSheet = true;
    h.barcode = true;
    h.linesAsked = 60;
    h.barcodeLength = 8;
    return h;
}

CaptureSheet sheetOf(int n)
{
    CaptureSheet s;
    // Only sheet 0 has a nonzero status, so sheets also differ outside their marks.
    s.status = n == 0 ? 0x41120003 : 0;
    // Marks as an answer sheet has them: two dark boxes a line, at varied levels.
    std::string marks(60 * 48, '\0');
    // The two boxes of a line are 11 columns apart modulo 48, so they always land in different
    // cells.
    for (size_t line = 0; line < 60; ++line)
        for (size_t k = 0; k < 2; ++k)
            marks[line * 48 + (line * 7 + k * 11 + static_cast<size_t>(n)) % 48] =
                static_cast<char>(0x90 + (line * 13 + k * 29) % 0x60);
    s.faces.push_back({0, 60, 60, 0, marks});
    // The back face keeps only the first 58 lines of marks, matching its line count of 58.
    s.faces.push_back({1, 154, 58, 0, marks.substr(0, 58 * 48)});
    // The explicit length of 8 keeps the embedded NUL, which a C-string constructor would stop at.
    s.barcodes.push_back({8, 0, std::string("4711\0\xFF\x80z", 8)});
    s.exchanges.push_back({SerialExchange::Front, "0A/\r\xFF"});
    s.exchanges.push_back({SerialExchange::Unasked, "9/\r#\x15"});
    return s;
}

// Stops at the first result that is not Sheet and leaves it in last, so callers can tell a clean
// End from Damaged.
std::vector<CaptureSheet> readAll(const fs::path& path, CaptureReader::Next& last)
{
    CaptureReader r;
    const std::optional<FileError> err = r.open(path);
    EXPECT_FALSE(err) << err->description;
    std::vector<CaptureSheet> out;
    CaptureSheet s;
    while ((last = r.next(s)) == CaptureReader::Next::Sheet) out.push_back(s);
    return out;
}

// Three sheets written to a fresh file must read back equal with End after them. The head must
// come back unchanged, and one encoded sheet must stay under 1024 bytes.
TEST(CaptureFile, RecordsReadBackAsWrittenAndASheetCostsLittle)
{
    test::TempFolder tmp;
    const fs::path cap = tmp.path() / "A.dat.cap";
    {
        ClaimedWriter w;
        ASSERT_FALSE(w.open(cap, usbHead(), false));
        for (int n = 0; n < 3; ++n) ASSERT_FALSE(w.write(sheetOf(n)));
    }
    CaptureReader::Next last{};
    const auto sheets = readAll(cap, last);
    EXPECT_EQ(last, CaptureReader::Next::End);
    ASSERT_EQ(sheets.size(), 3u);
    for (int n = 0; n < 3; ++n) EXPECT_EQ(sheets[static_cast<size_t>(n)], sheetOf(n));
    CaptureReader r;
    const std::optional<FileError> err = r.open(cap);
    ASSERT_FALSE(err) << err->description;
    EXPECT_EQ(r.head(), usbHead());
    EXPECT_LT(encodeCaptureSheet(sheetOf(1)).size(), 1024u);
}

TEST(CaptureFile, AppendSetsATornTailAsideAndContinuesAfterWholeRecords)
{
    test::TempFolder tmp;
    const fs::path cap = tmp.path() / "A.dat.cap";
    {
        ClaimedWriter w;
        ASSERT_FALSE(w.open(cap, usbHead(), false));
        ASSERT_FALSE(w.write(sheetOf(1)));
        ASSERT_FALSE(w.write(sheetOf(2)));
    }
    const std::string whole = readFile(cap);
    // The first 40 bytes of a real record stand for a write cut off midway.
    const std::string torn = encodeCaptureSheet(sheetOf(3)).substr(0, 40);
    writeFile(cap, whole + torn);
    {
        ClaimedWriter w;
        // Continuing must move the torn bytes to the path plus ".torn" and write after the two
        // whole records. That gives three sheets, with sheetOf(4) last.
        ASSERT_FALSE(w.open(cap, usbHead(), true));
        ASSERT_FALSE(w.write(sheetOf(4)));
    }
    EXPECT_EQ(readFile(fs::path(cap.string() + ".torn")), torn);
    CaptureReader::Next last{};
    const auto sheets = readAll(cap, last);
    EXPECT_EQ(last, CaptureReader::Next::End);
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(sheets[2], sheetOf(4));
}

TEST(CaptureFile, OtherFactsReplaceOrAForeignFileKeepTheOldFileAside)
{
    test::TempFolder tmp;
    // The steps share one path and run in order, each starting from what the one before left. The
    // kept names count up .1, .2, .3 as files are set aside.
    const fs::path cap = tmp.path() / "A.dat.cap";
    writeFile(cap, "not a capture");
    CaptureHead other = usbHead();
    other.linesAsked = 50;
    struct Step {
        const char* name;
        CaptureHead head;
        bool append;
        const char* keptAs; // where the previous file went, or "" when continued
    } steps[] = {
        {.name = "foreign file", .head = usbHead(), .append = true, .keptAs = "A.dat.cap.1"},
        {.name = "same facts", .head = usbHead(), .append = true, .keptAs = ""},
        {.name = "other facts", .head = other, .append = true, .keptAs = "A.dat.cap.2"},
        {.name = "replace", .head = other, .append = false, .keptAs = "A.dat.cap.3"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const std::string before = readFile(cap);
        ClaimedWriter w;
        ASSERT_FALSE(w.open(cap, s.head, s.append));
        ASSERT_FALSE(w.write(sheetOf(1)));
        // Closed explicitly, because the file is read while w is still in scope.
        w.close();
        // When continued, the old bytes must remain the new file's prefix, with the new sheet
        // making it longer.
        if (*s.keptAs) {
            EXPECT_EQ(readFile(tmp.path() / s.keptAs), before);
        } else {
            EXPECT_GT(readFile(cap).size(), before.size());
            EXPECT_EQ(readFile(cap).substr(0, before.size()), before);
        }
    }
}

TEST(CaptureFile, DamageEndsTheReadingAfterTheWholeSheets)
{
    test::TempFolder tmp;
    const fs::path cap = tmp.path() / "A.dat.cap";
    {
        ClaimedWriter w;
        ASSERT_FALSE(w.open(cap, usbHead(), false));
        for (int n = 0; n < 3; ++n) ASSERT_FALSE(w.write(sheetOf(n)));
    }
    const std::string bytes = readFile(cap);
    // The third record is the last, so it starts at the file size minus its encoded length.
    const size_t third = bytes.size() - encodeCaptureSheet(sheetOf(2)).size();
    // A byte of each part of the third sheet's record: its two lengths, its kind, its
    // checksum, its body.
    using namespace capture_format;
    // Flipping bits in any part of the third record must still yield the two sheets before it,
    // then Damaged. wholeLength must then stop exactly where that record begins.
    for (size_t at : {third, third + kLengthBytes + 1, third + 2 * kLengthBytes, third + kRecordHeaderBytes - 1,
                      third + kRecordHeaderBytes, bytes.size() - 1}) {
        SCOPED_TRACE(at);
        std::string damaged = bytes;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x21);
        CaptureReader r;
        const std::optional<FileError> err = r.openBytes(damaged);
        ASSERT_FALSE(err) << err->description;
        CaptureSheet s;
        EXPECT_EQ(r.next(s), CaptureReader::Next::Sheet);
        EXPECT_EQ(r.next(s), CaptureReader::Next::Sheet);
        EXPECT_EQ(r.next(s), CaptureReader::Next::Damaged);
        EXPECT_EQ(r.wholeLength(), third);
    }
    // Empty bytes, the magic alone and a 30-byte prefix must each make openBytes return an error.
    for (const std::string& notOne : {std::string(), std::string(capture_format::kMagic), bytes.substr(0, 30)}) {
        CaptureReader r;
        EXPECT_TRUE(r.openBytes(notOne));
    }
}

TEST(CaptureFile, AnOlderVersionIsReadButNeverContinued)
{
    // Version 1 had no unasked bytes: its sheets read as they were written, and a run
    // that goes on with the data file starts a capture of the version it writes, so
    // that one file never mixes the two.
    test::TempFolder tmp;
    const fs::path cap = tmp.path() / "A.dat.cap";
    CaptureHead old = usbHead();
    // This head is written as version 1, with a sheet holding only a Status exchange.
    old.version = 1;
    CaptureSheet oldSheet;
    oldSheet.exchanges.push_back({SerialExchange::Status, "0"});
    {
        ClaimedWriter w;
        ASSERT_FALSE(w.open(cap, old, false));
        ASSERT_FALSE(w.write(oldSheet));
    }
    const std::string written = readFile(cap);
    {
        CaptureReader r;
        const std::optional<FileError> err = r.open(cap);
        ASSERT_FALSE(err) << err->description;
        EXPECT_EQ(r.head(), old);
        CaptureSheet s;
        ASSERT_EQ(r.next(s), CaptureReader::Next::Sheet);
        EXPECT_EQ(s, oldSheet);
    }
    {
        ClaimedWriter w;
        // Continuing a version 1 capture with the current head sets it aside as .1 and starts a
        // new file at the default version.
        ASSERT_FALSE(w.open(cap, usbHead(), true));
        ASSERT_FALSE(w.write(sheetOf(1)));
    }
    EXPECT_EQ(readFile(tmp.path() / "A.dat.cap.1"), written);
    CaptureReader r;
    const std::optional<FileError> err = r.open(cap);
    ASSERT_FALSE(err) << err->description;
    EXPECT_EQ(r.head().version, CaptureHead{}.version);
    // A version this program does not know yet is no capture it can read.
    CaptureHead future = usbHead();
    // One past the default version must be refused at open.
    future.version = static_cast<uint8_t>(CaptureHead{}.version + 1);
    CaptureReader f;
    EXPECT_TRUE(f.openBytes(std::string(captureMagic()) + encodeCaptureHead(future)));
}

} // namespace
} // namespace tarvel
