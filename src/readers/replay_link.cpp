/*
 * Plays a capture back in place of a reader. ReplaySource takes sheets one at a time from
 * CaptureReader and stops for good at the end or at damage. ReplayOmrApi and ReplaySerialPort are
 * handed to the same sheet cycle a real run uses, which ReplayReaderLink builds, and answer its
 * calls from the sheet in hand: a feed or a status command moves to the next sheet, and marks,
 * barcodes and serial replies come back in recorded order. ReplaySettings sets the reading
 * settings from the head, and replayLayoutFits checks beforehand that a layout asks for nothing
 * the capture lacks.
 */
#include "readers/replay_link.h"

#include "common/cp1254.h"
#include "common/numbers.h"
#include "common/text1254.h"
#include "cycles/cycle_for_run.h"
#include "layout/field_facts.h"
#include "layout/layout_files.h"
#include "layout/layout_loader.h"
#include "link/serial/serial_status.h"
#include "link/usb/usb_setup.h"
#include "link/usb/usb_status.h"
#include "readers/capture_link.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace tarvel {

namespace {

// A Windows-1254 text made while compiling, as a string to join others to.
std::string text(const char* cp) { return cp; }

// Paths arrive as UTF-8 and are turned into the Windows-1254 text the messages are built in.
std::string displayName(const std::filesystem::path& path) { return utf8ToCp1254(path.string()); }

} // namespace

ReplaySource::ReplaySource(Operator& op, std::filesystem::path path) : m_op(op), m_path(std::move(path)) {}

bool ReplaySource::open()
{
    // On failure the operator is told why, and false keeps the replay from starting.
    const std::optional<FileError> err = m_reader.open(m_path);
    if (!err) return true;
    m_op.message(displayName(m_path) + text(" bir okuma kaydı değil ("_cp) + err->description + ").",
                 Icon::Exclamation);
    return false;
}

// m_over latches: after End or Damaged every later call returns null without reading, so the
// damage message is shown once.
const CaptureSheet* ReplaySource::next()
{
    if (m_over) return nullptr;
    switch (m_reader.next(m_sheet)) {
    case CaptureReader::Next::Sheet: return &m_sheet;
    case CaptureReader::Next::End: break;
    case CaptureReader::Next::Damaged:
        // The damaged record is the one after the sheets read: with 12 sheets read, the 13th is
        // named and 12 stand.
        m_op.message(text("Okuma kaydı "_cp) + decimalText(static_cast<int32_t>(m_reader.sheets() + 1)) +
                         text(". kağıtta bozuk ya da eksik: "_cp) + displayName(m_path) + '\r' +
                         text("Ondan önceki "_cp) + decimalText(static_cast<int32_t>(m_reader.sheets())) +
                         text(" kağıt okundu, sonrası okunamaz."_cp),
                     Icon::Exclamation);
        break;
    }
    m_over = true;
    return nullptr;
}

ReplayOmrApi::ReplayOmrApi(ReplaySource& source) : OmrApi({}, Search::Nowhere), m_source(source) {}

int32_t ReplayOmrApi::OMR_GetMachineName(std::string& name16)
{
    name16 = m_source.head().machineName;
    // The name is padded with NULs to 16 bytes, and a longer one is cut to 16.
    name16.resize(16, '\0');
    return 0;
}

int32_t ReplayOmrApi::OMR_GetDeviceInfo() { return m_source.head().deviceWord; }

int32_t ReplayOmrApi::OMR_FeedSheet()
{
    // After the last sheet m_sheet is null, so OMR_GetStatus answers kEmptyHopperStatus and the
    // marks and barcode calls answer kNotReceived.
    m_sheet = m_source.next();
    m_facesUsed = 0;
    m_barcodesUsed = 0;
    return 0;
}

int32_t ReplayOmrApi::OMR_GetStatus() { return m_sheet ? m_sheet->status : kEmptyHopperStatus; }

int32_t ReplayOmrApi::OMR_GetMarks(int32_t side, IsaretBilgisiBlock& info, uint8_t* buffer, size_t bufferSize)
{
    if (!m_sheet) return kNotReceived;
    // The faces in the order they were asked for; a face asked again gets the next one.
    for (size_t k = m_facesUsed; k < m_sheet->faces.size(); ++k) {
        const CaptureFace& f = m_sheet->faces[k];
        if (f.side != side) continue;
        m_facesUsed = k + 1;
        const size_t asked = static_cast<size_t>(std::max(info.lines, 0));
        // At most the lines asked times kOmrColumns bytes are copied, no more than were recorded
        // or the buffer holds; the recorded line count and result are given back.
        const size_t n = std::min({asked * size_t{kOmrColumns}, f.marks.size(), bufferSize});
        std::memcpy(buffer, f.marks.data(), n);
        info.lines = f.reported;
        return f.result;
    }
    return kNotReceived;
}

int32_t ReplayOmrApi::OMR_GetBarcodeData(int32_t, int16_t length, uint8_t* buffer)
{
    // Barcodes come back in recorded order; the number argument is not looked at.
    if (!m_sheet || m_barcodesUsed >= m_sheet->barcodes.size()) return kNotReceived;
    const CaptureBarcode& b = m_sheet->barcodes[m_barcodesUsed++];
    const size_t n = std::min(static_cast<size_t>(std::max<int16_t>(length, 0)), b.bytes.size());
    std::memcpy(buffer, b.bytes.data(), n);
    return b.result;
}

ReplaySerialPort::ReplaySerialPort(ReplaySource& source) : m_source(source) {}

void ReplaySerialPort::nextSheet()
{
    m_sheet = m_source.next();
    // m_used marks the exchanges already given back; m_next is the position after the last one.
    m_used.assign(m_sheet ? m_sheet->exchanges.size() : 0, false);
    m_next = 0;
    m_between = false;
}

void ReplaySerialPort::deliver(SerialExchange kind)
{
    if (!m_sheet) {
        // Past the last sheet a Sekonic reader answers "?" with its empty-hopper status;
        // a Nanhao reader sends nothing more.
        const CaptureHead& h = m_source.head();
        if (kind == SerialExchange::Status && !h.nanhao) m_in += emptyHopperStatus(h.duplexMachine);
        return;
    }
    // The first unused exchange of the kind anywhere in the sheet is given back; when none is left
    // nothing is added, and the cycle's wait finds nothing.
    for (size_t k = 0; k < m_used.size(); ++k) {
        if (m_used[k] || m_sheet->exchanges[k].kind != kind) continue;
        m_used[k] = true;
        m_in += m_sheet->exchanges[k].bytes;
        m_next = k + 1;
        return;
    }
}

void ReplaySerialPort::deliverUnasked()
{
    if (!m_sheet) return;
    // Unasked bytes belong where they were dropped: right after the exchange given back
    // last. Bytes that no command asked for at all (the reset's answer) are passed over.
    for (size_t k = m_next; k < m_used.size(); ++k) {
        const CaptureExchange& e = m_sheet->exchanges[k];
        if (m_used[k] || e.kind == SerialExchange::Other) continue;
        if (e.kind != SerialExchange::Unasked) return;
        m_used[k] = true;
        m_in += e.bytes;
        m_next = k + 1;
        return;
    }
}

std::string ReplaySerialPort::dropWaiting()
{
    // Between sheets the dropped bytes must come from the next sheet, so it is moved to here;
    // m_advanced keeps the status command that follows from moving again.
    if (m_between && !m_source.head().nanhao) {
        nextSheet();
        m_advanced = true;
    }
    deliverUnasked();
    return readAll();
}

bool ReplaySerialPort::write(const std::string& bytes)
{
    const SerialExchange kind = exchangeOf(bytes);
    // The reset is always answered with ACK, whatever the sheet in hand holds.
    if (bytes == std::string(serial_command::kReset) + ctl::CR) {
        m_in += ctl::ACK;
    } else if (kind == SerialExchange::Status) {
        if (!m_advanced) nextSheet();
        m_advanced = false;
        deliver(kind);
    } else if (kind != SerialExchange::Other) {
        deliver(kind);
        // An unasked status follows the data request of the sheet before it.
        if (kind == SerialExchange::Front) m_statusDue = true;
    }
    return true;
}

std::string ReplaySerialPort::readAll()
{
    std::string out;
    out.swap(m_in);
    return out;
}

std::string ReplaySerialPort::read(int n)
{
    // At most n bytes, with a negative n taken as 0; the rest stays for the next read.
    const size_t k = std::min(static_cast<size_t>(std::max(n, 0)), m_in.size());
    std::string out = m_in.substr(0, k);
    m_in.erase(0, k);
    return out;
}

bool ReplaySerialPort::waitForBytes(int ms)
{
    // A Nanhao reader sends each status unasked: it comes once the sheet in hand is over,
    // when the cycle waits for it with nothing else waiting; never into the wait that
    // ends a data reply, which it would cut.
    if (m_in.empty() && m_statusDue && m_between && m_source.head().nanhao) {
        m_statusDue = false;
        nextSheet();
        deliver(SerialExchange::Status);
        if (!m_in.empty()) return true;
    }
    // Everything captured is there at once; only a wait for bytes that will never come
    // takes its time, so that it never spins.
    if (m_in.empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(std::clamp(ms, 0, SerialLink::kWaitSliceMs)));
    return false;
}

ReplayReaderLink::ReplayReaderLink(Program& p, Operator& op, std::filesystem::path capture)
    : m_p(p), m_op(op), m_capture(capture), m_source(op, std::move(capture)), m_api(m_source), m_port(m_source),
      m_serial(m_port, op, p.settings)
{
}

ReplayReaderLink::~ReplayReaderLink() = default;

void ReplayReaderLink::USB_Hazirla()
{
    tarvel::USB_Hazirla(m_api, m_p.settings, m_op, m_p.state.MakineAdi, m_p.state.ArkaSensorVar);
}

std::unique_ptr<SheetCycle> ReplayReaderLink::makeSheetCycle() { return cycleForRun(m_p, m_op, m_api, m_serial); }

bool ReplayReaderLink::refusesDataFile(const std::filesystem::path& DosyaAdi)
{
    // The data file and its ".hat" companion are both checked; equivalent with an error code
    // yields false for a file not yet made, so a new data file passes.
    std::filesystem::path error = DosyaAdi;
    error += ".hat";
    std::error_code ec;
    for (const std::filesystem::path& out : {DosyaAdi, error}) {
        if (!std::filesystem::equivalent(m_capture, out, ec)) continue;
        m_op.message(text("Veri dosyası, okunan okuma kaydının kendisi olamaz: "_cp) + displayName(out),
                     Icon::Exclamation);
        return true;
    }
    return false;
}

bool ReplayReaderLink::readsFile(const std::filesystem::path& file) const
{
    std::error_code ec;
    return std::filesystem::equivalent(m_capture, file, ec);
}

ReplaySettings::ReplaySettings(Settings& settings, const CaptureHead& head) : m_settings(settings), m_saved(settings)
{
    Settings& s = settings;
    s.Baglanti = head.connection;
    s.MarkaSecimi = head.nanhao ? 1 : 0;
    s.OkuyucuMarka = head.nanhao ? "Nanhao" : "Sekonic";
    s.CiftYuzluMakine = head.duplexMachine ? 1 : 0;
    s.CiftYuzluKagit = head.doubleSidedSheet ? 1 : 0;
    // CiftYuzlu holds only when both the machine and the sheet were double-sided.
    s.CiftYuzlu = head.duplexMachine && head.doubleSidedSheet;
    s.SR410 = head.sr410 ? 1 : 0;
    s.Barkod = head.barcode ? 1 : 0;
}

// Returns true when the layout file is missing or its text cannot be had, leaving the complaint to
// the run's own load. The layout is loaded into a copy of p.layout with a hook collecting the
// windows it would send.
bool replayLayoutFits(const Program& p, Operator& op, const CaptureHead& head, const std::filesystem::path& layoutName)
{
    const std::optional<std::filesystem::path> file = findLayoutFile(p.folder, layoutName);
    if (!file) return true;

    // The layout as the run will load it: over the slots the last one left.
    Layout layout = p.layout;
    std::vector<std::string> windows;
    // Windows are compared only for a serial reader that is not head.nanhao; for an unprompted
    // serial reader no check is made.
    const bool sendsWindows = !head.usb() && !head.nanhao;
    WindowHook hook;
    if (sendsWindows)
        hook = [&windows](const std::string& Win, const std::string& Tip) { windows.push_back(windowText(Win, Tip)); };
    // Only looked at: the run's own load says whatever the loader has to say.
    const auto fmt = layoutText(*file);
    if (!std::holds_alternative<std::string>(fmt)) return true;
    loadLayoutText(std::get<std::string>(fmt), layout, hook);

    if (sendsWindows) {
        const size_t n = std::max(windows.size(), head.windows.size());
        // Windows are compared in order, a missing one on either side counting as empty: three
        // kept and two made differ at the third, which is reported.
        for (size_t k = 0; k < n; ++k) {
            const std::string mine = k < windows.size() ? windows[k] : std::string();
            const std::string kept = k < head.windows.size() ? head.windows[k] : std::string();
            if (mine == kept) continue;
            op.message(text("Bu form okuma kaydındaki pencerelerle okunamaz: "_cp) +
                           decimalText(static_cast<int32_t>(k + 1)) + text(". pencere farklı."_cp) + '\r' +
                           text("Kayıtta: "_cp) + (kept.empty() ? text("yok"_cp) : kept) + '\r' + text("Formda: "_cp) +
                           (mine.empty() ? text("yok"_cp) : mine),
                       Icon::Exclamation);
            return false;
        }
        return true;
    }
    if (!head.usb()) return true;

    // With 40 lines per sheet kept, a layout of 45 is refused; one of 30 passes.
    if (layout.CizgiSayisi > head.linesAsked) {
        op.message(text("Okuma kaydında her kağıdın "_cp) + decimalText(head.linesAsked) +
                       text(" çizgisi var; bu form "_cp) + decimalText(layout.CizgiSayisi) + text(" çizgi istiyor."_cp),
                   Icon::Exclamation);
        return false;
    }
    // A back face exists only when the head had both a back unit and double-sided sheets; a layout
    // with a back part needs it.
    const bool backFace = head.backUnit && head.doubleSidedSheet;
    if (layout.ArkaYuzBasi > 0 && !backFace) {
        op.message(text("Okuma kaydında kağıtların arka yüzü yok; bu formun "_cp) + decimalText(layout.ArkaYuzBasi) +
                       text(". alanından sonrası arka yüzde."_cp),
                   Icon::Exclamation);
        return false;
    }
    if (head.barcode) {
        for (int i = 1; i <= layout.AlanSayisi; ++i) {
            // With 20 barcode bytes kept, an 'A' field 24 wide is refused at the first such field.
            if (kindLetter(layout, i) != 'A' || fieldWidth(layout, i) <= head.barcodeLength) continue;
            op.message(text("Okuma kaydında barkodların ilk "_cp) + decimalText(head.barcodeLength) +
                           text(" karakteri var; bu formun "_cp) + decimalText(i) + text(". alanı "_cp) +
                           decimalText(fieldWidth(layout, i)) + text(" karakter istiyor."_cp),
                       Icon::Exclamation);
            return false;
        }
    }
    return true;
}

} // namespace tarvel
