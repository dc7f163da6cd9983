/*
 * Turns the program's bytes into the reader's answers. receive splits them into CR-ended commands,
 * and command acts on each one against the sheet in hand and the stored windows. The answers carry
 * the timing and fault settings for the main loop to apply. Windows come from the --window set-up
 * and from STX texts sent after DLE W chooses a face; a reset keeps only the set-up ones. The
 * sheet in hand moves on with "?" or, when unprompted, after its data is asked for.
 */
#include "sim/reader_sim_protocol.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace tarvel::sim {

namespace {

constexpr char STX = 2, ENQ = 5, ACK = 6, CR = 13, DLE = 16, DC3 = 19, CAN = 24;

bool allDigits(const std::string& s)
{
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Two decimal digits at pos; callers check that the text is all digits first.
int num(const std::string& s, size_t pos) { return (s[pos] - '0') * 10 + (s[pos + 1] - '0'); }

// Yields first, first+step, … up to first+span-1. A step below 1 counts as 1, and a span of 0
// gives nothing. For example, (3, 6, 2) gives 3, 5, 7.
std::vector<int> axis(int first, int span, int step)
{
    std::vector<int> out;
    if (step < 1) step = 1;
    for (int p = first; p <= first + span - 1; p += step) out.push_back(p);
    return out;
}

} // namespace

std::optional<SimWindow> parseWindowText(const std::string& text)
{
    if (text.size() != 15 || !allDigits(text)) return std::nullopt;
    SimWindow w;
    w.lines = axis(num(text, 0), num(text, 2), num(text, 4));
    w.columns = axis(num(text, 6), num(text, 8), num(text, 10));
    w.box = text.substr(12) == "122";
    return w;
}

std::string fieldLine(const DeckSheet& sheet, bool back, const SimWindow& w)
{
    std::string out;
    const int perLine = static_cast<int>(w.columns.size());
    for (size_t li = 0; li < w.lines.size(); ++li) {
        for (int j = 1; j <= perLine; ++j) {
            const int level = sheet.level(back, w.lines[li], w.columns[static_cast<size_t>(j - 1)]);
            if (level <= 0) continue;
            const int position = w.box ? static_cast<int>(li) * perLine + j : j;
            out += static_cast<char>(48 + position);
            out += static_cast<char>(48 + level);
        }
        if (!w.box) out += '/';
    }
    return out;
}

std::string sr410Reply(const DeckSheet& sheet)
{
    std::string out;
    // Columns 1..16 give '0'+column-1 and '0'+level. Every line ends in CR, so a sheet without
    // marks still yields one CR per line.
    for (int line = 1; line <= sheet.frontLines(); ++line) {
        for (int column = 1; column <= 16; ++column) {
            const int level = sheet.level(false, line, column);
            if (level <= 0) continue;
            out += static_cast<char>(48 + column - 1);
            out += static_cast<char>(48 + level);
        }
        out += CR;
    }
    return out;
}

std::string controlName(unsigned char c)
{
    static constexpr std::array<const char*, 32> names{
        "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT", "LF",  "VT",  "FF", "CR", "SO", "SI",
        "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM", "SUB", "ESC", "FS", "GS", "RS", "US"};
    static_assert(names.size() == 32, "one name per control byte");
    // Bytes 0..31 index the table directly and 127 is DEL. Any other byte has no name, which
    // logByte takes as printable or high.
    if (c < 32) return names[c];
    if (c == 127) return "DEL";
    return {};
}

std::string logByte(unsigned char c)
{
    const std::string name = controlName(c);
    // CR is followed by a newline so the log breaks where commands end. Bytes 128 and up show as
    // hex, e.g. 200 as "<xC8>".
    if (!name.empty()) return "<" + name + ">" + (c == CR ? "\n" : "");
    if (c >= 128) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "<x%02X>", c);
        return buf;
    }
    return std::string(1, static_cast<char>(c));
}

ReaderSim::ReaderSim(Deck deck, bool duplex, bool unprompted, SimFaults faults, int statusDelayMs, SimTiming timing)
    : m_deck(std::move(deck)), m_duplex(duplex), m_unprompted(unprompted), m_statusDelayMs(statusDelayMs),
      m_faults(faults), m_timing(timing)
{
}

void ReaderSim::preloadWindow(const std::string& text)
{
    // Both copies get the window: the set-up list that a reset brings back and the current list.
    const bool back = !text.empty() && text[0] == '/';
    if (auto w = parseWindowText(back ? text.substr(1) : text)) {
        (back ? m_preBack : m_preFront).push_back(*w);
        (back ? m_back : m_front).push_back(*w);
    }
}

void ReaderSim::restoreWindows()
{
    m_front = m_preFront;
    m_back = m_preBack;
}

std::vector<std::string> ReaderSim::takeNotes()
{
    std::vector<std::string> out;
    out.swap(m_notes);
    return out;
}

const DeckSheet* ReaderSim::current() const
{
    // Gives nullptr before the first sheet (0) and once the number has passed the deck's end.
    if (m_sheet < 1 || m_sheet > static_cast<int>(m_deck.sheets.size())) return nullptr;
    return &m_deck.sheets[static_cast<size_t>(m_sheet - 1)];
}

std::string ReaderSim::statusOf(int sheet) const
{
    // The garbage fault is checked first, so it wins over the sheet's own status. Past the deck
    // the status is "BB" or "B". A sheet without its own status gives "00" or "0".
    if (sheet == m_faults.garbageSheet) return kGarbage;
    if (sheet < 1 || sheet > static_cast<int>(m_deck.sheets.size())) return m_duplex ? "BB" : "B";
    const std::string& s = m_deck.sheets[static_cast<size_t>(sheet - 1)].status;
    if (!s.empty()) return s;
    return m_duplex ? "00" : "0";
}

std::vector<ReaderSim::Output> ReaderSim::start()
{
    if (!m_unprompted) return {};
    m_sheet = 1;
    return {{statusOf(1)}};
}

ReaderSim::Output ReaderSim::dataReply(std::string reply)
{
    Output out{std::move(reply)};
    out.linePauseMs = m_timing.linePauseMs;
    // resize only shortens here: a cut at 100 on a 40-byte reply keeps all 40. Each fault applies
    // only while m_sheet is its sheet.
    if (m_sheet == m_faults.cutSheet)
        out.bytes.resize(std::min(out.bytes.size(), static_cast<size_t>(m_faults.cutBytes)));
    if (m_sheet == m_faults.slowSheet) out.perByteMs = m_faults.slowMs;
    if (m_sheet == m_faults.closeSheet) {
        out.bytes.resize(std::min(out.bytes.size(), static_cast<size_t>(m_faults.closeBytes)));
        out.closeAfter = true;
    }
    return out;
}

std::vector<ReaderSim::Output> ReaderSim::receive(const std::string& bytes)
{
    std::vector<Output> out;
    for (char c : bytes) {
        // m_pending persists between calls, so a command split across reads is rejoined. The CR
        // itself is left out.
        if (c != CR) {
            m_pending += c;
            continue;
        }
        std::string cmd;
        cmd.swap(m_pending);
        for (auto& o : command(cmd)) out.push_back(std::move(o));
    }
    return out;
}

std::vector<ReaderSim::Output> ReaderSim::command(const std::string& c)
{
    std::vector<Output> out;
    const DeckSheet* sheet = current();
    auto nextUnprompted = [&] {
        // The next sheet's status follows once this sheet's data was asked for.
        if (!m_unprompted || m_sheet > static_cast<int>(m_deck.sheets.size())) return;
        ++m_sheet;
        Output status{statusOf(m_sheet)};
        status.delayMs = m_statusDelayMs;
        out.push_back(status);
    };

    // A reset drops the windows received over the line and cancels a chosen face.
    if (c == std::string(1, CAN)) {
        restoreWindows();
        m_head = Head::None;
        if (!m_faults.noAck) out.push_back({std::string(1, ACK)});
    } else if (c == std::string{DLE, 'W'}) {
        m_head = Head::Front;
    } else if (c == std::string{'/', DLE, 'W'}) {
        m_head = Head::Back;
    } else if (!c.empty() && c[0] == STX && m_head != Head::None) {
        if (auto w = parseWindowText(c.substr(1))) (m_head == Head::Back ? m_back : m_front).push_back(*w);
        m_head = Head::None;
    } else if (c == "?") {
        if (!m_unprompted) {
            // The sheet advances to one past the deck's end and stays there, so later "?" repeat
            // the past-end status.
            if (m_sheet <= static_cast<int>(m_deck.sheets.size())) ++m_sheet;
            Output status{statusOf(m_sheet)};
            status.delayMs = m_timing.feedMs;
            out.push_back(status);
        }
    } else if (c == std::string{ENQ, 'T'}) {
        char buf[16];
        // Three digits, 0 with no sheet in hand: 12 lines give "012".
        const int lines = sheet ? std::clamp(sheet->frontLines(), 0, 999) : 0;
        std::snprintf(buf, sizeof buf, "%03d", lines);
        out.push_back({buf});
    } else if (c == std::string{DLE, 'R', '*'} || c == std::string{'/', DLE, 'R', '*'}) {
        const bool back = c[0] == '/';
        std::string reply;
        if (sheet)
            for (const auto& w : back ? m_back : m_front) reply += fieldLine(*sheet, back, w) + CR;
        if (sheet && m_faults.extraLine) reply += std::string("19/") + CR;
        Output data = back ? Output{reply} : dataReply(reply);
        data.linePauseMs = m_timing.linePauseMs;
        out.push_back(data);
        // The next unprompted status follows the back reply, or the front reply when no back
        // windows are stored.
        if (back || m_back.empty()) nextUnprompted();
    } else if (c.rfind(std::string{DLE} + "ED001", 0) == 0) {
        out.push_back(dataReply(sheet ? sr410Reply(*sheet) : std::string()));
        nextUnprompted();
    } else if (c == std::string{DC3} + "BA05") {
        if (sheet && sheet->barcode) out.push_back({*sheet->barcode + CR});
        else out.push_back({std::string("?1") + CR});
    } else if (c == std::string{DC3} + "R05") {
        // Only a note; the sheet number stays where it is.
        m_notes.push_back("sheet " + std::to_string(m_sheet) + " to the reject tray");
    }
    // Every other command (set-up, the reset's companions) is taken without an answer.
    return out;
}

} // namespace tarvel::sim
