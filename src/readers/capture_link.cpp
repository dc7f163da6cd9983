/*
 * Feeds a run's capture from the reading cycles. RecordingOmrApi and RecordingSerialPort wrap the
 * real library and port, pass every call through unchanged and, while the recorder's writer is
 * open, append what came back to the recorder's sheet in hand. CaptureRecorder builds the head
 * from the program's settings and layout at start, opens the writer, and on each sheetRead writes
 * the collected sheet and resets it. A failed open or write closes the writer, so recording()
 * turns false and the wrappers stop collecting.
 */
#include "readers/capture_link.h"

#include "common/cp1254.h"
#include "layout/field_facts.h"
#include "link/serial/serial_link.h"

#include <algorithm>

namespace tarvel {

namespace {

std::string captureFailedText(const std::string& why)
{
    return "Okuma kaydı yazılamıyor: "_cp + why + '\r' + "Okuma, kaydı tutulmadan sürüyor."_cp;
}

} // namespace

SerialExchange exchangeOf(std::string_view c)
{
    namespace cmd = serial_command;
    // The CR is stripped so a command written with its terminator compares equal to the bare
    // constants; the SR410 request is matched by prefix, so text following it still counts as a
    // front-face request.
    if (!c.empty() && c.back() == ctl::CR) c.remove_suffix(1);
    if (c == cmd::kStatus) return SerialExchange::Status;
    if (c == cmd::kLineCount) return SerialExchange::Lines;
    if (c == cmd::kFrontData || c.starts_with(cmd::kSr410Data)) return SerialExchange::Front;
    if (c == cmd::kBackData) return SerialExchange::Back;
    if (c == cmd::kBarcode) return SerialExchange::Barcode;
    return SerialExchange::Other;
}

// Machine name, device word, back unit and barcode length are kept only for USB, windows only for
// serial. The barcode length is the widest 'A' field capped at 32767, the int16 length
// OMR_GetBarcodeData takes: widths 12 and 40000 give 32767.
CaptureHead captureHeadOf(const Program& p, int32_t deviceWord, const std::vector<std::string>& windows)
{
    const Settings& s = p.settings;
    CaptureHead h;
    h.connection = s.Baglanti;
    h.nanhao = !s.isSekonic();
    h.doubleSidedSheet = s.CiftYuzluKagit == 1;
    h.duplexMachine = s.CiftYuzluMakine == 1;
    h.sr410 = s.SR410 == 1;
    h.barcode = s.Barkod == 1;
    h.linesAsked = p.layout.CizgiSayisi;
    if (s.isUsb()) {
        h.machineName = p.state.MakineAdi;
        h.deviceWord = deviceWord;
        h.backUnit = p.state.ArkaSensorVar;
        if (h.barcode)
            for (int i = 1; i <= p.layout.AlanSayisi; ++i)
                if (kindLetter(p.layout, i) == 'A')
                    h.barcodeLength = std::max(h.barcodeLength, std::min(fieldWidth(p.layout, i), 32767));
    } else {
        h.windows = windows;
    }
    return h;
}

// The windows are cleared even when capture is off, so the next run starts from an empty list; a
// failed open leaves the run going with recording() false.
void CaptureRecorder::start(const Program& p, RecordFile& file, bool append, Operator& op)
{
    m_sheet = {};
    const CaptureHead head = captureHeadOf(p, m_deviceWord, m_windows);
    m_windows.clear();
    if (!m_enabled) return;
    if (auto err = m_writer.open(file, head, append)) fail(op, err->description);
}

// A sheet with status 0 and nothing collected is not written; after a failed write the writer is
// closed, so later sheets are neither written nor reported again.
void CaptureRecorder::sheetRead(Operator& op)
{
    if (!m_sheet.empty() && m_writer.isOpen())
        if (auto err = m_writer.write(m_sheet)) fail(op, err->description);
    m_sheet = {};
}

void CaptureRecorder::stop()
{
    m_writer.close();
    m_sheet = {};
}

void CaptureRecorder::fail(Operator& op, const std::string& why)
{
    // Closing first makes recording() false, which is what keeps the failure to one message.
    m_writer.close();
    op.message(captureFailedText(why), Icon::Exclamation);
}

RecordingOmrApi::RecordingOmrApi(std::filesystem::path libraryFolder, CaptureRecorder& recorder)
    : OmrApi(std::move(libraryFolder)), m_recorder(recorder)
{
}

int32_t RecordingOmrApi::OMR_GetDeviceInfo()
{
    const int32_t word = OmrApi::OMR_GetDeviceInfo();
    // kNotReceived is kept as 0, the head's default device word.
    m_recorder.noteDeviceWord(word == kNotReceived ? 0 : word);
    return word;
}

int32_t RecordingOmrApi::OMR_FeedSheet()
{
    m_recorder.sheet() = {};
    return OmrApi::OMR_FeedSheet();
}

int32_t RecordingOmrApi::OMR_GetStatus()
{
    const int32_t status = OmrApi::OMR_GetStatus();
    if (m_recorder.recording()) m_recorder.sheet().status = status;
    return status;
}

int32_t RecordingOmrApi::OMR_GetMarks(int32_t side, IsaretBilgisiBlock& info, uint8_t* buffer, size_t bufferSize)
{
    const int32_t asked = info.lines;
    const int32_t result = OmrApi::OMR_GetMarks(side, info, buffer, bufferSize);
    if (!m_recorder.recording()) return result;
    // The library fills the smaller of the lines asked for and the lines it found.
    const int32_t filled = result == kNotReceived ? 0 : std::max(0, std::min(asked, info.lines));
    const size_t bytes = std::min(static_cast<size_t>(filled) * kOmrColumns, bufferSize);
    m_recorder.sheet().faces.push_back(
        {side, asked, info.lines, result, std::string(reinterpret_cast<const char*>(buffer), bytes)});
    return result;
}

int32_t RecordingOmrApi::OMR_GetBarcodeData(int32_t number, int16_t length, uint8_t* buffer)
{
    const int32_t result = OmrApi::OMR_GetBarcodeData(number, length, buffer);
    if (m_recorder.recording()) {
        // A negative length keeps no bytes; otherwise `length` bytes of the buffer are kept
        // whatever the result was.
        const auto n = static_cast<size_t>(std::max<int16_t>(length, 0));
        m_recorder.sheet().barcodes.push_back({length, result, std::string(reinterpret_cast<const char*>(buffer), n)});
    }
    return result;
}

RecordingSerialPort::RecordingSerialPort(SerialPort& port, CaptureRecorder& recorder)
    : m_port(port), m_recorder(recorder)
{
}

void RecordingSerialPort::sheetStarts(bool unprompted)
{
    // Bytes arriving before any command are filed as Status for an unprompted reader and as Other
    // for the rest.
    m_kind = unprompted ? SerialExchange::Status : SerialExchange::Other;
    m_fresh = true;
}

bool RecordingSerialPort::write(const std::string& bytes)
{
    m_kind = exchangeOf(bytes);
    m_fresh = true;
    return m_port.write(bytes);
}

std::string RecordingSerialPort::dropWaiting()
{
    std::string bytes = m_port.dropWaiting();
    if (!bytes.empty() && m_recorder.recording())
        m_recorder.sheet().exchanges.push_back({SerialExchange::Unasked, bytes});
    // Whatever is read after them, before the next command, is an exchange of its own.
    m_fresh = true;
    return bytes;
}

std::string RecordingSerialPort::note(std::string bytes)
{
    if (bytes.empty() || !m_recorder.recording()) return bytes;
    auto& exchanges = m_recorder.sheet().exchanges;
    // Reads after one command join into one exchange: "?" then reads "A" and "B" give one Status
    // exchange "AB".
    if (m_fresh || exchanges.empty()) exchanges.push_back({m_kind, {}});
    exchanges.back().bytes += bytes;
    m_fresh = false;
    return bytes;
}

} // namespace tarvel
