#include "levels/captured_marks.h"

#include "common/cp1254.h"
#include "common/numbers.h"
#include "common/textutil.h"
#include "layout/field_facts.h"
#include "link/usb/usb_setup.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace tarvel {

namespace {

constexpr char kCR = '\r';
constexpr int kBackLines = 154;
constexpr int32_t kNotReceived = -1;
constexpr size_t kLineBytes = IsaretTamponu::kColumns;

// The first exchange of a kind, as the replaying port hands it out.
const CaptureExchange* firstOf(const CaptureSheet& sheet, SerialExchange kind)
{
    for (const CaptureExchange& e : sheet.exchanges)
        if (e.kind == kind) return &e;
    return nullptr;
}

int crCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), kCR)); }

// The first `lines` CR-ended lines of a reply (all of it when lines is 0 or it holds
// fewer): what came after them is no part of it.
std::string firstLines(const std::string& reply, int lines)
{
    if (lines <= 0) return reply;
    size_t at = 0;
    for (int n = 0; n < lines; ++n) {
        const size_t cr = reply.find(kCR, at);
        if (cr == std::string::npos) return reply;
        at = cr + 1;
    }
    return reply.substr(0, at);
}

} // namespace

CapturedMarks::CapturedMarks(const CaptureHead& head, const Layout& layout)
    : m_head(head), m_layout(layout), m_form(head.usb()   ? MarkForm::UsbBuffer
                                             : head.sr410 ? MarkForm::Sr410Table
                                                          : MarkForm::FieldLine)
{
    if (m_form == MarkForm::UsbBuffer) {
        m_front = std::make_unique<IsaretTamponu>();
        m_back = std::make_unique<IsaretTamponu>();
        // The replay learns the back unit from the device word, as the set-up does.
        m_backUnit = readCihazBilgisi(head.deviceWord).backUnit;
        m_backRead = m_backUnit && head.doubleSidedSheet;
    } else {
        m_table = std::make_unique<IsaretTablosu>();
        m_backRead = head.doubleSidedSheet;
    }
}

CapturedMarks::~CapturedMarks() = default;

bool CapturedMarks::onBackFace(int field) const
{
    return m_form == MarkForm::UsbBuffer && m_backUnit && m_layout.ArkaYuzBasi > 0 && field >= m_layout.ArkaYuzBasi;
}

const std::string& CapturedMarks::fieldLine(int field) const
{
    static const std::string none;
    return field >= 1 && static_cast<size_t>(field) < m_lines.size() ? m_lines[static_cast<size_t>(field)] : none;
}

CapturedMarks::Taken CapturedMarks::take(const CaptureSheet& sheet)
{
    Taken taken = Taken::NoLevels;
    m_barcodes.clear();
    m_serialBarcode.clear();
    if (m_form == MarkForm::UsbBuffer) takeUsb(sheet, taken);
    else takeSerial(sheet, taken);
    return taken;
}

void CapturedMarks::takeUsb(const CaptureSheet& sheet, Taken& taken)
{
    // The faces in the order the cycle asks for them: the front, then the back after it.
    size_t used = 0;
    auto fill = [&](int32_t side, int32_t asked, IsaretTamponu& buffer) -> const CaptureFace* {
        for (size_t k = used; k < sheet.faces.size(); ++k) {
            const CaptureFace& f = sheet.faces[k];
            if (f.side != side) continue;
            used = k + 1;
            const size_t bytes = std::min(static_cast<size_t>(std::max(asked, 0)) * kLineBytes, f.marks.size());
            std::memcpy(buffer.data(), f.marks.data(), std::min(bytes, IsaretTamponu::byteSize()));
            const int32_t filled = f.result == kNotReceived ? 0 : std::min(std::max(asked, 0), f.reported);
            buffer.setLineCount(filled);
            // Lines the library did not fill read 0 here (the cycle's buffer would hold an
            // earlier face's bytes there, which a whole capture never leaves readable).
            const size_t readable = static_cast<size_t>(buffer.lineCount()) * kLineBytes;
            if (bytes < readable) std::memset(buffer.data() + bytes, 0, readable - bytes);
            return &f;
        }
        buffer.setLineCount(0);
        return nullptr;
    };
    const CaptureFace* front = fill(0, m_layout.CizgiSayisi, *m_front);
    if (!front) return;
    if (m_backRead) fill(1, kBackLines, *m_back);
    else m_back->setLineCount(0);
    for (const CaptureBarcode& b : sheet.barcodes) m_barcodes.push_back(b.bytes);
    taken = front->reported == m_layout.CizgiSayisi ? Taken::Levels : Taken::TimingLines;
}

void CapturedMarks::takeSerial(const CaptureSheet& sheet, Taken& taken)
{
    const CaptureExchange* front = firstOf(sheet, SerialExchange::Front);
    if (!front) return;
    if (const CaptureExchange* code = firstOf(sheet, SerialExchange::Barcode)) m_serialBarcode = trim(code->bytes);
    // The line count is what came after the last CR, three characters and no more.
    const CaptureExchange* lines = firstOf(sheet, SerialExchange::Lines);
    std::string count = lines ? lines->bytes : std::string();
    if (const size_t cr = count.rfind(kCR); cr != std::string::npos) count.erase(0, cr + 1);
    if (count.size() != 3 || leadingNumber(count) != m_layout.CizgiSayisi) {
        taken = Taken::TimingLines;
        return;
    }
    const bool fieldLines = m_form == MarkForm::FieldLine;
    int frontWindows = 0, backWindows = 0;
    if (fieldLines && !m_head.nanhao) {
        for (int i = 1; i <= m_layout.AlanSayisi; ++i) {
            const std::string& win = m_layout.Win[i];
            (!win.empty() && win[0] == '/' ? backWindows : frontWindows) += 1;
        }
    }
    // The replaying port hands a whole reply over at once: the cycle's reply is its
    // trimmed text, the front cut after the lines it asked for.
    const int frontLines = fieldLines ? frontWindows : std::max(0, static_cast<int>(leadingNumber(count)));
    const std::string frontText = firstLines(trim(front->bytes), frontLines);
    std::string backText;
    if (m_backRead)
        if (const CaptureExchange* back = firstOf(sheet, SerialExchange::Back)) backText = trim(back->bytes);
    if (backWindows > 0 && crCount(backText) > backWindows) {
        taken = Taken::CutShort;
        return;
    }
    for (const std::string* part : std::initializer_list<const std::string*>{&frontText, &backText}) {
        if (!part->empty() && part->back() != kCR) {
            taken = Taken::CutShort;
            return;
        }
    }
    if (frontText.empty() && backText.empty()) return;
    if (fieldLines && (crCount(frontText) < frontWindows || (m_backRead && crCount(backText) < backWindows))) {
        taken = Taken::CutShort;
        return;
    }
    std::string reply = frontText + backText;
    taken = Taken::Levels;
    if (!fieldLines) {
        m_table->fill(reply);
        return;
    }
    m_lines.assign(static_cast<size_t>(std::max<int>(m_layout.AlanSayisi, 0)) + 1, std::string());
    for (int i = 1; i <= m_layout.AlanSayisi; ++i) {
        // When no CR is left, every later field gets the same rest.
        const size_t cr = reply.find(kCR);
        if (cr == std::string::npos) {
            m_lines[static_cast<size_t>(i)] = reply;
            continue;
        }
        m_lines[static_cast<size_t>(i)] = reply.substr(0, cr);
        reply.erase(0, cr + 1);
    }
}

std::string CapturedMarks::barcodeText(int width) const
{
    if (!m_head.barcode) return std::string();
    if (m_form != MarkForm::UsbBuffer) return std::string(safeMid(m_serialBarcode, 1, 8));
    // Every kind "A" field takes the bytes of the last barcode fetched, cut or filled
    // with "0" on the left to its own width.
    int fetchWidth = 0, fetches = 0;
    for (int i = 1; i <= m_layout.AlanSayisi && !onBackFace(i); ++i) {
        if (kindLetter(m_layout, i) != 'A') continue;
        fetchWidth = std::min(fieldWidth(m_layout, i), static_cast<int>(INT16_MAX));
        ++fetches;
    }
    if (fetches == 0) return std::string();
    std::string text(static_cast<size_t>(fetchWidth), '\0');
    if (static_cast<size_t>(fetches) <= m_barcodes.size()) {
        const std::string& got = m_barcodes[static_cast<size_t>(fetches - 1)];
        std::copy_n(got.begin(), std::min(got.size(), text.size()), text.begin());
    }
    std::replace(text.begin(), text.end(), '\0', ' ');
    const auto w = static_cast<size_t>(std::max(width, 0));
    if (text.size() < w) text.insert(0, w - text.size(), '0');
    else text.resize(w);
    return trim(text);
}

} // namespace tarvel
