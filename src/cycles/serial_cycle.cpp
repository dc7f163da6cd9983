#include "cycles/serial_cycle.h"

#include "common/cp1254.h"
#include "common/numbers.h"
#include "common/textutil.h"
#include "cycles/decode_context.h"
#include "decode/decoders.h"
#include "decode/mark_forms.h"
#include "layout/field_facts.h"
#include "link/serial/serial_status.h"
#include "run/fixed_values.h"

#include <algorithm>
#include <initializer_list>
#include <memory>

namespace tarvel {

namespace {

constexpr const char* kAyarlariKontrol = "Optik okuyucu ayarlarını kontrol edin"_cp;
// Our own lines for a run the reader ended: what happened.
constexpr const char* kDurumYok = "Okuyucu kağıdın durumunu bildirmedi."_cp;
constexpr const char* kCizgiYok = "Okuyucu çizgi sayısını bildirmedi."_cp;
constexpr const char* kVeriYok = "Okuyucudan kağıdın verisi gelmedi."_cp;
constexpr const char* kEksikCevap = "Okuyucunun cevabı eksik geldi."_cp;
constexpr const char* kBaglantiKesildi = "Okuyucuyla bağlantı kesildi."_cp;
constexpr const char* kCokUzun = "Okuyucunun cevabı beklenenden uzun."_cp;
// A status or a line count is a few bytes: a reader that sends far more is not
// answering the command.
constexpr size_t kMaxFixedBytes = 256;
// Far beyond any real reply (500 windows of 99 lines of 48 marks are under 5 MB): a
// reader that sends without end is stopped here instead of holding the run for ever.
constexpr size_t kMaxReplyBytes = size_t{8} << 20;
constexpr const char* kBarkodHatasi = "Barkod hatası"_cp;
// The least silence that ends a reply still short of its lines.
constexpr std::chrono::milliseconds kStallAllowance{200};

// The direction digit: the second character of AlanTuru.
std::string directionDigit(const Layout& l, int i)
{
    const std::string& t = l.AlanTuru[i];
    return t.size() >= 2 ? t.substr(1, 1) : std::string();
}

int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), ctl::CR)); }

// The first `lines` CR-ended lines of a reply; what follows them came after the reply
// held its lines and is no part of it.
std::string firstLines(const std::string& reply, int lines)
{
    size_t at = 0;
    for (int n = 0; n < lines; ++n) {
        const size_t cr = reply.find(ctl::CR, at);
        if (cr == std::string::npos) return reply;
        at = cr + 1;
    }
    return reply.substr(0, at);
}

} // namespace

SerialCycle::SerialCycle(Program& p, Operator& op, SerialLink& link) : SerialCycle(p, op, link, Options{}) {}

SerialCycle::SerialCycle(Program& p, Operator& op, SerialLink& link, Options options)
    : m_p(p), m_op(op), m_link(link), m_options(std::move(options))
{
    if (!m_options.now) m_options.now = [&link = m_link] { return link.now(); };
}

bool SerialCycle::statusAccepted(std::string_view status, bool duplexMachine, bool doubleSidedSheet)
{
    if (!duplexMachine) return status == "0";
    if (doubleSidedSheet) return status == "00";
    return status == "40" || status == "@0" || status == "@B";
}

std::chrono::milliseconds SerialCycle::shortSilence(int baud)
{
    // USB serial adapters hand over what they hold every 16 ms; a reply's next packet
    // then comes 16 ms after the last, and four byte times (10 bits each) cover a byte
    // still on the wire and the system's own delivery. 18 ms at 38400 baud.
    constexpr int kAdapterPeriodUs = 16000;
    const int byteUs = 10 * 1000000 / std::max(baud, 1);
    return std::chrono::milliseconds((kAdapterPeriodUs + 4 * byteUs + 999) / 1000);
}

bool SerialCycle::linkGone()
{
    SerialPort& port = m_link.port();
    return !port.isOpen() || port.failed();
}

std::string readerEndText(const RunEnd& end)
{
    const char* what = "";
    switch (end.cause) {
    case RunEnd::Cause::None: return {};
    case RunEnd::Cause::NoStatus: what = kDurumYok; break;
    case RunEnd::Cause::NoLineCount: what = kCizgiYok; break;
    case RunEnd::Cause::ReplyEmpty: what = kVeriYok; break;
    case RunEnd::Cause::ReplyCut: what = kEksikCevap; break;
    case RunEnd::Cause::ReplyTooLong: what = kCokUzun; break;
    case RunEnd::Cause::LinkGone: what = kBaglantiKesildi; break;
    }
    std::string text;
    if (end.sheet > 0)
        text = "Bu okumanın "_cp + decimalText(end.sheet) + ". kağıdı kaydedilmedi; okuma durdu."_cp + '\r';
    return text + what + '\r' + kAyarlariKontrol;
}

void SerialCycle::noteStatus(const std::string& status, std::string_view gelen, bool goOn)
{
    const Settings& set = m_p.settings;
    const HataSorusu q = hataSorusu(status, set.CiftCikisTepsisi == 1, set.HatadaDur, gelen);
    std::string message = q.text;
    if (const size_t soru = message.rfind("\rDevam edilecek mi?"); soru != std::string::npos) message.resize(soru);
    if (trim(message).empty()) message = "Durum "_cp + status;
    SheetStatus& note = m_p.state.sheetStatus;
    note.message = message;
    // The tray is empty or out of paper: no sheet went through.
    note.sheetInHand = !(status == "B" || status == "BB" || status == "5" || status == "55");
    note.reply = !q.ask ? SheetStatus::Reply::NotAsked : goOn ? SheetStatus::Reply::GoOn : SheetStatus::Reply::Stop;
}

SheetOutcome SerialCycle::endRun(RunEnd::Cause cause)
{
    m_p.state.readerEnd = {cause, m_p.state.sheetInRun};
    m_op.message(readerEndText(m_p.state.readerEnd));
    return SheetOutcome::EndRun;
}

bool SerialCycle::ask(const std::string& command)
{
    m_link.port().dropWaiting();
    return m_link.Port_Yaz(command);
}

std::optional<std::string> SerialCycle::receiveFixed(int length, std::chrono::milliseconds limit,
                                                     const std::function<bool(std::string_view)>& expected)
{
    SerialPort& port = m_link.port();
    const auto silence = shortSilence(port.baudRate());
    const auto want = static_cast<size_t>(length);
    const auto start = m_options.now();
    auto lastByte = start;
    std::string got; // what came after the last CR
    for (;;) {
        m_op.pumpEvents();
        const std::string more = port.readAll();
        const auto now = m_options.now();
        if (!more.empty()) {
            got += more;
            // Statuses and counts hold no CR: what ends in one is the end of an earlier
            // reply that came late.
            const size_t cr = got.rfind(ctl::CR);
            if (cr != std::string::npos) got.erase(0, cr + 1);
            lastByte = now;
        }
        const bool enough = got.size() >= want;
        if (enough) {
            // The expected answer with nothing behind it is taken at once. Anything else
            // waits for a short silence: it may be the start of a late line, whose CR
            // is still on its way, or more of what the reader sent.
            if (got.size() == want && expected(got) && port.inBufferCount() == 0) return got;
            if (now - lastByte >= silence || got.size() > kMaxFixedBytes) return got;
        }
        if (linkGone()) return std::nullopt;
        if (now - start >= limit) return enough ? std::optional<std::string>(got) : std::nullopt;
        port.waitForBytes(enough ? 1 : SerialLink::kWaitSliceMs);
    }
}

std::string SerialCycle::receiveReply(int lines)
{
    SerialPort& port = m_link.port();
    const auto silence = shortSilence(port.baudRate());
    std::string got;
    int crs = 0;
    int32_t quiet = 0;
    auto lastByte = m_options.now();
    m_replyTooLong = false;
    m_op.pumpEvents();
    for (;;) {
        m_op.pumpEvents();
        // The bytes are taken as they come, so that the lines can be counted; the
        // input count of the quiet wait is then what came since the last poll.
        const std::string more = port.readAll();
        const auto now = m_options.now();
        if (!more.empty()) {
            got += more;
            crs += lineCount(more);
            if (got.size() > kMaxReplyBytes) {
                m_replyTooLong = true;
                break;
            }
            quiet = 0;
            lastByte = now;
        } else {
            ++quiet;
            // Before its first byte a reply also waits for the request to cross the line
            // and the reader to turn round: twice the short silence. A reply still short
            // of its lines is cut if it ends here, so it is given longer: a busy host can
            // hand an adapter's packets over several periods late.
            const bool missing = lines > 0 && crs < lines;
            const auto floor = missing ? std::max(kStallAllowance, 2 * silence) : got.empty() ? 2 * silence : silence;
            const bool silent = now - lastByte >= floor;
            if (silent && lines > 0 && !missing) break;
            if (silent && quiet > m_p.state.BeklemeSiniri) break;
            if (linkGone()) break;
        }
        port.waitForBytes(1);
    }
    // Okut's first piece is what the wait collected; anything later is Okut's own, but
    // not from a reader that does not stop, whose bytes Okut would read without end.
    if (m_replyTooLong) return got;
    return trim(got) + m_link.Okut();
}

int SerialCycle::windowLines(bool back) const
{
    if (!m_p.settings.isSekonic()) return 0;
    const Layout& l = m_p.layout;
    int n = 0;
    for (int i = 1; i <= l.AlanSayisi; ++i) {
        const std::string& win = l.Win[i];
        if ((!win.empty() && win[0] == '/') == back) ++n;
    }
    return n;
}

SheetOutcome SerialCycle::readSheet()
{
    Settings& set = m_p.settings;
    const Layout& layout = m_p.layout;
    const bool duplexMachine = set.CiftYuzluMakine == 1;
    const bool doubleSided = set.CiftYuzluKagit == 1;

    // The status. A reader that sends its statuses unasked keeps what it sent: it is its
    // next sheet's.
    if (set.isSekonic()) ask(std::string(serial_command::kStatus));
    const int statusLength = duplexMachine ? 2 : 1;
    const std::optional<std::string> gelen = receiveFixed(statusLength, m_options.statusLimit, [&](std::string_view s) {
        return statusAccepted(s, duplexMachine, doubleSided);
    });
    if (!gelen) return endRun(linkGone() ? RunEnd::Cause::LinkGone : RunEnd::Cause::NoStatus);
    // A status with bytes behind it is not one the reader sent as it should: the bytes
    // are shown with the message of its first characters.
    const std::string status = gelen->substr(0, static_cast<size_t>(statusLength));
    if (gelen->size() != status.size() || !statusAccepted(status, duplexMachine, doubleSided)) {
        const bool goOn = Hata(status, m_link, *gelen);
        noteStatus(status, *gelen, goOn);
        if (!goOn) return SheetOutcome::EndRun;
        SabitDegerleriYenidenSor(m_p, m_op);
        return SheetOutcome::NextSheet;
    }

    // The timing lines.
    ask(std::string(serial_command::kLineCount));
    const std::optional<std::string> count = receiveFixed(
        3, m_options.lineCountLimit, [&](std::string_view c) { return leadingNumber(c) == layout.CizgiSayisi; });
    if (!count) return endRun(linkGone() ? RunEnd::Cause::LinkGone : RunEnd::Cause::NoLineCount);
    const std::string lines = count->substr(0, 3);
    if (count->size() != lines.size() || leadingNumber(lines) != layout.CizgiSayisi) {
        if (!Hata("@", m_link, *count)) {
            noteStatus("@", *count, false);
            return SheetOutcome::EndRun;
        }
        m_p.state.KagitGecerli = false;
        return SheetOutcome::Faulty;
    }

    // The data. The SR-410 answers one line per timing line it counted; field
    // lines come one per window of the face.
    const bool sr410 = set.SR410 == 1;
    ask(sr410 ? std::string(serial_command::kSr410Data) + lines : std::string(serial_command::kFrontData));
    const int frontLines = sr410 ? std::max(0, static_cast<int>(leadingNumber(lines))) : windowLines(false);
    // Lines past those the front asked for came after it held them all: dropped.
    const std::string front = frontLines > 0 ? firstLines(receiveReply(frontLines), frontLines) : receiveReply(0);
    std::string back;
    const int backLines = windowLines(true);
    if (doubleSided && !linkGone()) {
        ask(std::string(serial_command::kBackData));
        if (!m_replyTooLong) back = receiveReply(backLines);
    }
    // A reader that went away mid-sheet: whatever came is not this sheet's whole data.
    if (linkGone()) return endRun(RunEnd::Cause::LinkGone);
    if (m_replyTooLong) return endRun(RunEnd::Cause::ReplyTooLong);
    // A back face with lines to spare cannot be placed: the front's late lines come
    // before its own, a reader's extra line after them.
    if (backLines > 0 && lineCount(back) > backLines) return endRun(RunEnd::Cause::ReplyTooLong);
    const std::string reply = front + back;
    if (m_p.state.HamGoster) m_op.message(reply);
    if (reply.empty()) return endRun(RunEnd::Cause::ReplyEmpty);
    // Every line of a reply ends with CR. A part that stops inside a line was cut short
    // (a reader that stalled or went away): no field is decoded from it, the sheet is
    // neither recorded nor rejected, and the run ends.
    for (const std::string* part : std::initializer_list<const std::string*>{&front, &back}) {
        if (!part->empty() && part->back() != ctl::CR) return endRun(RunEnd::Cause::ReplyCut);
    }
    // A face with fewer lines than the windows the program sent is cut short too, even
    // when it stops right after a CR. SR-410 replies keep the rule of the empty rest.
    if (!sr410 && (lineCount(front) < frontLines || (doubleSided && lineCount(back) < backLines)))
        return endRun(RunEnd::Cause::ReplyCut);

    // The fields.
    if (sr410) decodeMarkTable(reply);
    else decodeFieldLines(reply);
    return SheetOutcome::Validate;
}

void SerialCycle::decodeFieldLines(std::string reply)
{
    const Layout& l = m_p.layout;
    const DecodeContext ctx = decodeContext(m_p);
    for (int i = 1; i <= l.AlanSayisi; ++i) {
        // The field's line; when no CR is left, every later field gets the same rest.
        std::string gelen;
        const size_t cr = reply.find(ctl::CR);
        if (cr != std::string::npos) {
            gelen = reply.substr(0, cr);
            reply.erase(0, cr + 1);
        } else {
            gelen = reply;
        }
        const std::string Uz1 = decimalText(fieldWidth(l, i));
        std::string Tersmi = directionDigit(l, i);
        if (Tersmi.empty()) Tersmi = "2";
        const std::string tip = trim(l.Tip[i]);
        const std::string& harf = l.Harf[i];

        std::string value;
        if (tip == "T") value = Ts_Coz(ctx, gelen, harf, Tersmi);
        else if (tip == "H") value = Hr_Coz(ctx, Uz1, tip, gelen, harf, Tersmi);
        else if (tip == "K") value = Kr_Coz(ctx, Uz1, tip, gelen, harf, Tersmi);
        else if (tip == "C") value = Ts_Coz_Coklu(ctx, gelen, harf, Tersmi);
        else value = unmarkedFieldValue(l, i); // "M" has no field-line decoder
        if (auto preset = presetFieldValue(m_p, i, PresetKinds::Fixed)) value = *preset;
        m_p.tables.AlanDegeri.set(i, value);
        expandFieldLabels(m_p, ctx, i);
    }
}

void SerialCycle::decodeMarkTable(const std::string& reply)
{
    const Layout& l = m_p.layout;
    const DecodeContext ctx = decodeContext(m_p);
    auto table = std::make_unique<IsaretTablosu>();
    table->fill(reply);
    const int16_t t = thresholdValue(l.KoyulukEsigi);
    for (int i = 1; i <= l.AlanSayisi; ++i) {
        std::string value;
        if (auto preset = presetFieldValue(m_p, i, PresetKinds::Fixed)) {
            value = *preset;
        } else {
            const std::string tip = trim(l.Tip[i]);
            const std::string YonuX = directionDigit(l, i);
            const std::string& harf = l.Harf[i];
            if (tip == "T")
                value = SR410_Ts_Coz(ctx, *table, l.x1[i], l.x2[i], l.y1[i], l.y2[i], t, harf, YonuX, l.Araligi[i]);
            else if (tip == "H")
                value = SR410_Hr_Coz(ctx, *table, l.x1[i], l.x2[i], l.y1[i], l.y2[i], t, harf, YonuX, l.Araligi[i]);
            else if (tip == "C")
                value =
                    SR410_Ts_Coz_Coklu(ctx, *table, l.x1[i], l.x2[i], l.y1[i], l.y2[i], t, harf, YonuX, l.Araligi[i]);
            else if (tip == "M")
                value = SR410_Hr_Coz_Coklu(ctx, *table, l.x1[i], l.x2[i], l.y1[i], l.y2[i], t, harf, YonuX);
            else value = unmarkedFieldValue(l, i); // "K" has no SR-410 decoder
        }
        m_p.tables.AlanDegeri.set(i, value);
    }
    for (int i = 1; i <= l.AlanSayisi; ++i) expandFieldLabels(m_p, ctx, i);
}

SheetOutcome SerialCycle::beforeRecord()
{
    const Settings& set = m_p.settings;
    if (!m_p.state.KagitGecerli || !set.isSekonic() || set.Barkod != 1) return SheetOutcome::Validate;
    if (!ask(std::string(serial_command::kBarcode))) return SheetOutcome::Validate;
    const std::string answer = receiveReply(1);
    if (linkGone()) return endRun(RunEnd::Cause::LinkGone);
    if (m_replyTooLong) return endRun(RunEnd::Cause::ReplyTooLong);
    if (answer.rfind("?1", 0) == 0 || answer.rfind("?2", 0) == 0 || answer == "\r") {
        m_op.message(kBarkodHatasi);
        m_p.state.sheetStatus.message = kBarkodHatasi;
        return SheetOutcome::NextSheet;
    }
    // A barcode is one line. More than one: a late line of the data came first, and the
    // barcode cannot be told from it.
    if (lineCount(answer) > 1) {
        m_op.message(kBarkodHatasi + ("\rOkuyucudan gelen: "_cp + readableBytes(answer)));
        m_p.state.sheetStatus.message = kBarkodHatasi;
        return SheetOutcome::NextSheet;
    }
    const std::string code(safeMid(answer, 1, 8));
    for (int i = 1; i <= m_p.layout.AlanSayisi; ++i)
        if (kindLetter(m_p.layout, i) == 'A') m_p.tables.AlanDegeri.set(i, code);
    return SheetOutcome::Validate;
}

} // namespace tarvel
