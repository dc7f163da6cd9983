// The simulated OMRAPI library: every call of the reader maker's USB library, played
// from a deck file, with every call written to a log. Its settings come from the
// environment (see sim/README.md).
//
// A C library keeps its state between calls; here that state is one object owned by
// the library, made at the first call and remade by OMRAPI_SIM_Restart.
#include "sim/deck.h"

#pragma GCC visibility push(default)
#include "link/usb/omrapi_calls.h"
// Declared inside the default-visibility block so it is exported like the library calls. Calling
// it rebuilds the state from the current environment and deck file.
extern "C" void OMRAPI_SIM_Restart(void);
#pragma GCC visibility pop

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using tarvel::sim::Deck;
using tarvel::sim::DeckSheet;

// Returned by OMR_GetStatus whenever no sheet is in hand.
constexpr int32_t kEmptyHopper = 0x40110000;
// Returned by OMR_OpenDeviceUSB while open faults remain.
constexpr int32_t kOpenFailed = 2; // "OMR Not connected yet"

// An unset variable and an empty one both give an empty string.
std::string envText(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

void complain(const std::string& text) { std::fprintf(stderr, "OMRAPI simulator: %s\n", text.c_str()); }

// Accepts 1 to 8 hex digits in either case and no prefix, so the value always fits in 32 bits.
// "1F" gives 31, while "0x1F" and "" give nothing.
std::optional<uint32_t> parseHex(const std::string& text)
{
    if (text.empty() || text.size() > 8) return std::nullopt;
    uint32_t value = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(d);
    }
    return value;
}

// A count of faulty calls: empty or "0" none, "all" every call, N the first N calls.
long faultCount(const char* name)
{
    std::string text = envText(name);
    if (text.empty()) return 0;
    if (text == "all") return -1;
    char* end = nullptr;
    long n = std::strtol(text.c_str(), &end, 10);
    // Rejects trailing text such as "3x" and negative values such as "-1".
    if (end == text.c_str() || *end != '\0' || n < 0) {
        complain(std::string(name) + " is \"" + text + "\", not a count or \"all\"; taken as 0");
        return 0;
    }
    return n;
}

// True when this call is one of the faulty ones; counts it down.
bool takeFault(long& left)
{
    // -1 never counts down, so every call is faulty. A count of 2 makes the first two calls faulty
    // and the rest not.
    if (left == 0) return false;
    if (left > 0) --left;
    return true;
}

// All simulator state, built from the environment by the constructor and replaced as a whole on
// restart.
struct Sim {
    Deck deck;
    // Kept parallel to deck.sheets: the status of sheet i is statuses[i].
    std::vector<int32_t> statuses; // per sheet
    // Starts at -1, so no sheet is in hand until the first OMR_FeedSheet.
    long position = -1;            // the sheet in hand; past the end: empty hopper
    std::string name = "SIMULATOR";
    int32_t deviceInfo = 0;
    long openFaults = 0;
    long columnFaults = 0;
    int feedDelayMs = 0;
    long rounds = 1; // times the deck is played, for long runs from a short deck
    // Null when OMRAPI_SIM_LOG is unset or cannot be opened, which turns logging off.
    std::FILE* log = nullptr;

    Sim()
    {
        if (const char* n = std::getenv("OMRAPI_SIM_NAME")) name = n;
        if (std::string info = envText("OMRAPI_SIM_INFO"); !info.empty()) {
            if (auto v = parseHex(info)) deviceInfo = static_cast<int32_t>(*v);
            else complain("OMRAPI_SIM_INFO \"" + info + "\" is not hexadecimal; taken as 0");
        }
        openFaults = faultCount("OMRAPI_SIM_OPEN_FAIL");
        columnFaults = faultCount("OMRAPI_SIM_COLUMNS_FAIL");
        // The delay is clamped to 0..600000 ms before the narrowing to int.
        feedDelayMs = static_cast<int>(std::clamp(faultCount("OMRAPI_SIM_FEED_DELAY_MS"), 0L, 600000L));
        rounds = std::max(1L, faultCount("OMRAPI_SIM_REPEAT"));
        if (std::string path = envText("OMRAPI_SIM_LOG"); !path.empty()) {
            log = std::fopen(path.c_str(), "ab");
            if (!log) complain("cannot open the log " + path);
        }
        // The deck is loaded last, so a bad deck only empties the hopper and leaves the other
        // settings in place.
        if (std::string path = envText("OMRAPI_SIM_DECK"); !path.empty()) loadDeck(path);
    }
    ~Sim()
    {
        if (log) std::fclose(log);
    }
    Sim(const Sim&) = delete;
    Sim& operator=(const Sim&) = delete;

    // Every failure returns before deck and statuses are assigned, so they stay empty together and
    // no sheet is ever in hand.
    void loadDeck(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            complain("cannot read the deck " + path + "; the hopper is empty");
            return;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto parsed = tarvel::sim::parseDeck(text.str(), &error);
        if (!parsed) {
            complain("deck " + path + ", " + error + "; the hopper is empty");
            return;
        }
        std::vector<int32_t> codes;
        for (size_t i = 0; i < parsed->sheets.size(); ++i) {
            const auto& status = parsed->sheets[i].status;
            // A sheet without a "status" line reads as status 0.
            if (status.empty()) {
                codes.push_back(0);
                continue;
            }
            auto v = parseHex(status);
            if (!v) {
                complain("deck " + path + ", sheet " + std::to_string(i + 1) + ": status \"" + status +
                         "\" is not a hexadecimal number of at most 8 digits; the hopper is empty");
                return;
            }
            codes.push_back(static_cast<int32_t>(*v));
        }
        deck = std::move(*parsed);
        statuses = std::move(codes);
    }

    const DeckSheet* inHand() const
    {
        // Returns null both before the first feed and once the feed has moved past the last sheet.
        if (position < 0 || static_cast<size_t>(position) >= deck.sheets.size()) return nullptr;
        return &deck.sheets[static_cast<size_t>(position)];
    }
};

std::unique_ptr<Sim>& simSlot()
{
    // Empty until sim() first runs or a restart fills it.
    static std::unique_ptr<Sim> sim;
    return sim;
}

Sim& sim()
{
    auto& slot = simSlot();
    if (!slot) slot = std::make_unique<Sim>();
    return *slot;
}

// One log line: the call's name, then its arguments as the call found them.
class LogLine {
public:
    // The constructor calls sim(), so the first logged call also builds the state. Whether logging
    // is on is fixed here for the whole line.
    explicit LogLine(const char* call) : m_on(sim().log != nullptr)
    {
        if (m_on) m_text = call;
    }
    // The finished line is written whole and flushed at once, after the arguments have been
    // appended.
    ~LogLine()
    {
        if (!m_on) return;
        m_text += '\n';
        std::fwrite(m_text.data(), 1, m_text.size(), sim().log);
        std::fflush(sim().log);
    }
    LogLine(const LogLine&) = delete;
    LogLine& operator=(const LogLine&) = delete;

    LogLine& number(long long v)
    {
        if (m_on) m_text += ' ' + std::to_string(v);
        return *this;
    }
    LogLine& buffer(long long size)
    {
        // Negative sizes are logged as 0, so -5 appears as " [0]".
        if (m_on) m_text += " [" + std::to_string(std::max(size, 0LL)) + "]";
        return *this;
    }
    LogLine& bytes(const uint8_t* data, size_t size)
    {
        if (m_on) {
            m_text += ' ';
            m_text += quoted(data, size);
        }
        return *this;
    }
    LogLine& raw(const std::string& text)
    {
        if (m_on) m_text += ' ' + text;
        return *this;
    }

    // Quote and backslash are escaped, other printable ASCII is kept and any other byte becomes
    // \xHH. The bytes A and 0x0D give "A\x0D".
    static std::string quoted(const uint8_t* data, size_t size)
    {
        static constexpr char kHex[] = "0123456789ABCDEF";
        std::string out = "\"";
        for (size_t i = 0; i < size; ++i) {
            uint8_t b = data[i];
            if (b == '"' || b == '\\') {
                out += '\\';
                out += static_cast<char>(b);
            } else if (b >= 0x20 && b < 0x7F) {
                out += static_cast<char>(b);
            } else {
                out += "\\x";
                out += kHex[b >> 4];
                out += kHex[b & 15];
            }
        }
        out += '"';
        return out;
    }

private:
    bool m_on;
    std::string m_text;
};

int32_t plainCall(const char* name)
{
    // The braces make this a temporary that logs immediately. With parentheses, the statement
    // would declare a variable named name instead.
    LogLine{name};
    return 0;
}

} // namespace

extern "C" {

void OMRAPI_SIM_Restart(void) { simSlot() = std::make_unique<Sim>(); }

int32_t OMRAPI_CALL OMR_OpenDeviceUSB(void)
{
    LogLine{"OMR_OpenDeviceUSB"};
    // The call is logged first, then fails with kOpenFailed for as long as open faults remain.
    return takeFault(sim().openFaults) ? kOpenFailed : 0;
}

int32_t OMRAPI_CALL OMR_CloseDevice(void) { return plainCall("OMR_CloseDevice"); }
int32_t OMRAPI_CALL OMR_CancelError(void) { return plainCall("OMR_CancelError"); }
int32_t OMRAPI_CALL OMR_Reset(void) { return plainCall("OMR_Reset"); }

int32_t OMRAPI_CALL OMR_SetReadingMethod(int32_t method, int32_t option)
{
    LogLine("OMR_SetReadingMethod").number(method).number(option);
    return 0;
}

int32_t OMRAPI_CALL OMR_SetNumberOfColumnsToRead(int32_t columns)
{
    LogLine("OMR_SetNumberOfColumnsToRead").number(columns);
    // A column fault answers 0 like a refusal. Otherwise only kOmrColumns is accepted with 1.
    if (takeFault(sim().columnFaults)) return 0;
    return columns == kOmrColumns ? 1 : 0;
}

int32_t OMRAPI_CALL OMR_GetMachineName(uint8_t* buffer)
{
    LogLine("OMR_GetMachineName").buffer(kOmrMachineNameBytes);
    if (!buffer) return 0;
    const std::string& name = sim().name;
    // The buffer is zero-filled, then the name is copied and cut to kOmrMachineNameBytes.
    std::memset(buffer, 0, kOmrMachineNameBytes);
    std::memcpy(buffer, name.data(), std::min<size_t>(name.size(), kOmrMachineNameBytes));
    return 0;
}

int32_t OMRAPI_CALL OMR_GetDeviceInfo(void)
{
    LogLine{"OMR_GetDeviceInfo"};
    return sim().deviceInfo;
}

int32_t OMRAPI_CALL OMR_SetBackSensorUnit(int32_t* on)
{
    LogLine("OMR_SetBackSensorUnit").number(on ? *on : 0);
    return 0;
}

int32_t OMRAPI_CALL OmrSendDataCall(const uint8_t* bytes, int32_t* count)
{
    // A negative count is logged as zero bytes, but the count itself is logged as given.
    int32_t n = count ? std::max(*count, 0) : 0;
    LogLine line("_OMR_SendData");
    line.bytes(bytes, bytes ? static_cast<size_t>(n) : 0).number(count ? *count : 0);
    return 0;
}

int32_t OMRAPI_CALL OmrReceiveDataCall(uint8_t* buffer, int32_t* count)
{
    int32_t n = count ? *count : 0;
    LogLine("_OMR_ReceiveData").buffer(n).number(n);
    // The reader's replies carry nothing the program uses: an acknowledgement.
    if (buffer && n > 0) std::memset(buffer, '0', static_cast<size_t>(n));
    return 0;
}

int32_t OMRAPI_CALL OMR_SetPrintPosition(int32_t mm)
{
    LogLine("OMR_SetPrintPosition").number(mm);
    return 0;
}
int32_t OMRAPI_CALL OMR_SetPrintAngle(int32_t angle)
{
    LogLine("OMR_SetPrintAngle").number(angle);
    return 0;
}
int32_t OMRAPI_CALL OMR_SetPrintFontSize(int32_t size)
{
    LogLine("OMR_SetPrintFontSize").number(size);
    return 0;
}
int32_t OMRAPI_CALL OMR_SetPrintFontPitch(int32_t pitch)
{
    LogLine("OMR_SetPrintFontPitch").number(pitch);
    return 0;
}
int32_t OMRAPI_CALL OMR_SetPrinterMode(int32_t mode)
{
    LogLine("OMR_SetPrinterMode").number(mode);
    return 0;
}

int32_t OMRAPI_CALL OMR_SetBarcodeReaderUnit(int16_t* unit)
{
    LogLine("OMR_SetBarcodeReaderUnit").number(unit ? *unit : 0);
    return 0;
}

int32_t OMRAPI_CALL OMR_SetBarCodeArea(OmrBarcodeArea* area)
{
    // A null area is logged as four zeros.
    OmrBarcodeArea a = area ? *area : OmrBarcodeArea{};
    LogLine("OMR_SetBarCodeArea")
        .raw("{" + std::to_string(a.left) + " " + std::to_string(a.top) + " " + std::to_string(a.right) + " " +
             std::to_string(a.bottom) + "}");
    return 0;
}

int32_t OMRAPI_CALL OMR_SetBarCodeReadType(int32_t type)
{
    LogLine("OMR_SetBarCodeReadType").number(type);
    return 0;
}

int32_t OMRAPI_CALL OMR_FeedSheet(void)
{
    LogLine{"OMR_FeedSheet"};
    Sim& s = sim();
    if (s.feedDelayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(s.feedDelayMs));
    const long size = static_cast<long>(s.deck.sheets.size());
    // With two sheets and two rounds, positions run 0, 1, 0, 1, 2 and then stay at 2, the empty
    // hopper. An empty deck goes from -1 to 0 and stays there with nothing in hand.
    if (size > 0 && s.position == size - 1 && s.rounds > 1) {
        s.position = 0; // the deck again, from its first sheet
        --s.rounds;
    } else if (s.position < size) {
        ++s.position;
    }
    return 0;
}

int32_t OMRAPI_CALL OMR_GetStatus(void)
{
    LogLine{"OMR_GetStatus"};
    Sim& s = sim();
    if (!s.inHand()) return kEmptyHopper;
    // Indexed like the sheets, and reached only when a sheet is in hand.
    return s.statuses[static_cast<size_t>(s.position)];
}

int32_t OMRAPI_CALL OMR_GetMarks(int32_t side, OmrIsaretBilgisi* info, uint8_t* buffer)
{
    // Copied first so the log shows the line count the caller passed, before info->lines is
    // overwritten.
    OmrIsaretBilgisi in = info ? *info : OmrIsaretBilgisi{};
    LogLine("OMR_GetMarks")
        .number(side)
        .raw("{" + std::to_string(in.reserved) + " " + std::to_string(in.lines) + " " + std::to_string(in.columns) +
             "}")
        .buffer(static_cast<long long>(in.lines) * kOmrColumns);
    if (!info) return 0;
    const DeckSheet* sheet = sim().inHand();
    if (!sheet) {
        info->lines = 0;
        return 0;
    }
    const bool back = side != 0;
    const auto& grid = back ? sheet->back : sheet->front;
    // The front count honours "lines". The back count is its number of grid rows.
    const int has = back ? static_cast<int>(grid.size()) : sheet->frontLines();
    // At most the caller's line count is filled. If the caller asks for 10 and 13 exist, 10 rows
    // are written.
    const int fill = std::min(std::max(in.lines, 0), has);
    if (buffer) {
        for (int line = 0; line < fill; ++line) {
            uint8_t* out = buffer + static_cast<size_t>(line) * kOmrColumns;
            std::memset(out, 0, kOmrColumns);
            // Rows past the grid, allowed by a larger "lines", stay all zero.
            if (static_cast<size_t>(line) < grid.size()) {
                const auto& row = grid[static_cast<size_t>(line)];
                std::memcpy(out, row.data(), std::min<size_t>(row.size(), kOmrColumns));
            }
        }
    }
    // Reports every available line, not just the rows filled, so the caller sees how many exist.
    info->lines = has;
    return 0;
}

int32_t OMRAPI_CALL OMR_GetBarcodeInfo(int16_t* a, int16_t* b)
{
    LogLine("OMR_GetBarcodeInfo").number(a ? *a : 0).number(b ? *b : 0);
    return 0;
}

int32_t OMRAPI_CALL OMR_GetBarcodeData(int32_t number, OmrBarcodeRecord* record, int16_t* length, uint8_t* buffer)
{
    int16_t n = length ? *length : 0;
    std::string recordText = "{}";
    if (record) {
        // strnlen keeps the read inside the fixed text array.
        size_t len = strnlen(record->text, sizeof(record->text));
        recordText = "{" + LogLine::quoted(reinterpret_cast<const uint8_t*>(record->text), len) + "}";
    }
    LogLine("OMR_GetBarcodeData").number(number).raw(recordText).number(n).buffer(n);
    const DeckSheet* sheet = sim().inHand();
    if (!sheet || !sheet->barcode || !buffer || n <= 0) return 0;
    // The barcode is cut to n bytes and no terminator is added. Buffer bytes past the copied text
    // are left unchanged.
    std::memcpy(buffer, sheet->barcode->data(), std::min<size_t>(sheet->barcode->size(), static_cast<size_t>(n)));
    return 0;
}

int32_t OMRAPI_CALL OMR_SetPrintString(int32_t line, const char* text)
{
    LogLine("OMR_SetPrintString")
        .number(line)
        .bytes(reinterpret_cast<const uint8_t*>(text ? text : ""), text ? std::strlen(text) : 0);
    return 0;
}

int32_t OMRAPI_CALL OMR_SetPrintOrder(int32_t first, int32_t second, int32_t third)
{
    LogLine("OMR_SetPrintOrder").number(first).number(second).number(third);
    return 0;
}

int32_t OMRAPI_CALL OMR_EjectSheet(int32_t destination)
{
    LogLine("OMR_EjectSheet").number(destination);
    return 0;
}

int32_t OMRAPI_CALL OMR_MoveHopper(int32_t code)
{
    LogLine("OMR_MoveHopper").number(code);
    return 0;
}

} // extern "C"
