// OMRAPI bound by name: the library is opened and every call looked up at the first
// use. A call the library does not have (or a library that cannot be found) answers
// kNotReceived and does nothing.
#include "link/usb/omrapi.h"

#include "link/usb/omrapi_calls.h"

#include "platform/executable_folder.h"
#include "platform/shared_library.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <vector>

namespace tarvel {

namespace {

// The bytes of arguments a __stdcall call takes off the stack, as its decorated
// name "_Name@bytes" gives them: every argument takes whole 4-byte slots.
template <typename R, typename... Args>
constexpr int stackBytes(R(OMRAPI_CALL*)(Args...))
{
    // Each argument is rounded up to whole 4-byte slots and the slots are summed. An int16_t takes
    // (2+3)/4*4 = 4 bytes, so one int16_t argument gives "@4". An empty argument pack gives 0, as
    // in "_OMR_FeedSheet@0".
    return (0 + ... + static_cast<int>((sizeof(Args) + 3) / 4 * 4));
}

} // namespace

// Load state shared by every call: where to search, the loaded library and its path, the problem
// found, and one function pointer per call. All of it is filled once, by bind.
struct OmrApi::Binding {
    std::filesystem::path folder;
    Search search = Search::Everywhere;
    // Set before any search, so a library that could not be loaded is not searched for again.
    // Every later call sees the same problem.
    bool tried = false;
    std::unique_ptr<SharedLibrary> library;
    std::filesystem::path path;
    LibraryProblem problem;

    // One typed pointer per call, named as the library's symbol.
    decltype(&::OMR_OpenDeviceUSB) openDeviceUsb = nullptr;
    decltype(&::OMR_CloseDevice) closeDevice = nullptr;
    decltype(&::OMR_CancelError) cancelError = nullptr;
    decltype(&::OMR_Reset) reset = nullptr;
    decltype(&::OMR_SetReadingMethod) setReadingMethod = nullptr;
    decltype(&::OMR_SetNumberOfColumnsToRead) setNumberOfColumnsToRead = nullptr;
    decltype(&::OMR_GetMachineName) getMachineName = nullptr;
    decltype(&::OMR_GetDeviceInfo) getDeviceInfo = nullptr;
    decltype(&::OMR_SetBackSensorUnit) setBackSensorUnit = nullptr;
    decltype(&::OmrSendDataCall) sendData = nullptr;
    decltype(&::OmrReceiveDataCall) receiveData = nullptr;
    decltype(&::OMR_SetPrintPosition) setPrintPosition = nullptr;
    decltype(&::OMR_SetPrintAngle) setPrintAngle = nullptr;
    decltype(&::OMR_SetPrintFontSize) setPrintFontSize = nullptr;
    decltype(&::OMR_SetPrintFontPitch) setPrintFontPitch = nullptr;
    decltype(&::OMR_SetPrinterMode) setPrinterMode = nullptr;
    decltype(&::OMR_SetBarcodeReaderUnit) setBarcodeReaderUnit = nullptr;
    decltype(&::OMR_SetBarCodeArea) setBarCodeArea = nullptr;
    decltype(&::OMR_SetBarCodeReadType) setBarCodeReadType = nullptr;
    decltype(&::OMR_FeedSheet) feedSheet = nullptr;
    decltype(&::OMR_GetStatus) getStatus = nullptr;
    decltype(&::OMR_GetMarks) getMarks = nullptr;
    decltype(&::OMR_GetBarcodeInfo) getBarcodeInfo = nullptr;
    decltype(&::OMR_GetBarcodeData) getBarcodeData = nullptr;
    decltype(&::OMR_SetPrintString) setPrintString = nullptr;
    decltype(&::OMR_SetPrintOrder) setPrintOrder = nullptr;
    decltype(&::OMR_EjectSheet) ejectSheet = nullptr;
    decltype(&::OMR_MoveHopper) moveHopper = nullptr;

    // The call by its plain name; failing that, on 32-bit Windows, by the name a
    // __stdcall export carries when its library was built without a module
    // definition ("_OMR_FeedSheet@0").
    template <typename Fn>
    void resolve(Fn& fn, const char* symbol)
    {
        // A null answer means the plain name is not exported. Only then is the decorated form
        // tried.
        void* p = library->symbol(symbol);
        if (kDecoratedStdcallNames && !p) {
            // For a call taking one int32_t, "OMR_SetPrintPosition" becomes
            // "_OMR_SetPrintPosition@4". This is tried only where kDecoratedStdcallNames is true.
            const std::string decorated = "_" + std::string(symbol) + "@" + std::to_string(stackBytes(fn));
            p = library->symbol(decorated.c_str());
        }
        // The loader hands back an object pointer; POSIX and Windows guarantee it
        // converts to a function pointer.
        static_assert(sizeof(p) == sizeof(fn));
        // Copies the pointer's bits into the typed pointer. When both lookups fail, p is null, so
        // fn stays null and the forwarding call answers kNotReceived.
        std::memcpy(&fn, &p, sizeof(fn));
    }

    void bind()
    {
        // With Search::Nowhere the library stays null and problem keeps kind None. So loaded() is
        // false, yet no problem is reported.
        if (tried) return;
        tried = true;
        if (search == Search::Nowhere) return;
        const std::string name = SharedLibrary::fileName("OMRAPI");
        std::vector<std::filesystem::path> candidates;
        std::error_code ec;
        // The program folder always comes first. The other two places are added only under
        // Search::Everywhere.
        candidates.push_back(std::filesystem::absolute(folder, ec) / name);
        if (search == Search::Everywhere) {
            auto exeFolder = executableFolder();
            if (!exeFolder.empty()) candidates.push_back(exeFolder / name);
            // A bare name has no parent path, so the loop records systemPathSearched for it
            // instead of a folder.
            candidates.emplace_back(name); // a bare name: the system's search path
        }
        // Starts as NotFound and stays so unless some candidate exists and fails to load, or one
        // loads.
        problem.kind = LibraryProblem::Kind::NotFound;
        for (const auto& candidate : candidates) {
            // The folder is recorded even when the file is not there, so a NotFound problem lists
            // every place looked in.
            if (candidate.has_parent_path()) problem.searched.push_back(candidate.parent_path());
            else problem.systemPathSearched = true;
            // A path with a folder must exist; the bare name is left to the loader.
            if (candidate.has_parent_path() && !std::filesystem::exists(candidate, ec)) continue;
            LoadError error;
            library = SharedLibrary::open(candidate, error);
            if (library) {
                path = candidate;
                // A successful load clears everything recorded from earlier candidates, including
                // folders searched and any NotLoadable error.
                problem = {};
                break;
            }
            // The first library found but not loaded is the one the operator meant.
            if (problem.kind == LibraryProblem::Kind::NotFound && error.kind != LoadError::Kind::NotFound) {
                // Only the first such failure is kept. For example, a damaged file in the program
                // folder stays the reported NotLoadable even if the bare name fails later too.
                problem.kind = LibraryProblem::Kind::NotLoadable;
                problem.path = candidate;
                problem.error = error;
            }
        }
        // With no library, every pointer stays null, so each forwarding call answers kNotReceived.
        // The problem stays NotFound or NotLoadable.
        if (!library) return;
        resolve(openDeviceUsb, "OMR_OpenDeviceUSB");
        resolve(closeDevice, "OMR_CloseDevice");
        resolve(cancelError, "OMR_CancelError");
        resolve(reset, "OMR_Reset");
        resolve(setReadingMethod, "OMR_SetReadingMethod");
        resolve(setNumberOfColumnsToRead, "OMR_SetNumberOfColumnsToRead");
        resolve(getMachineName, "OMR_GetMachineName");
        resolve(getDeviceInfo, "OMR_GetDeviceInfo");
        resolve(setBackSensorUnit, "OMR_SetBackSensorUnit");
        // These two calls are looked up under names that begin with an underscore, unlike the
        // rest.
        resolve(sendData, "_OMR_SendData");
        resolve(receiveData, "_OMR_ReceiveData");
        resolve(setPrintPosition, "OMR_SetPrintPosition");
        resolve(setPrintAngle, "OMR_SetPrintAngle");
        resolve(setPrintFontSize, "OMR_SetPrintFontSize");
        resolve(setPrintFontPitch, "OMR_SetPrintFontPitch");
        resolve(setPrinterMode, "OMR_SetPrinterMode");
        resolve(setBarcodeReaderUnit, "OMR_SetBarcodeReaderUnit");
        resolve(setBarCodeArea, "OMR_SetBarCodeArea");
        resolve(setBarCodeReadType, "OMR_SetBarCodeReadType");
        resolve(feedSheet, "OMR_FeedSheet");
        resolve(getStatus, "OMR_GetStatus");
        resolve(getMarks, "OMR_GetMarks");
        resolve(getBarcodeInfo, "OMR_GetBarcodeInfo");
        resolve(getBarcodeData, "OMR_GetBarcodeData");
        resolve(setPrintString, "OMR_SetPrintString");
        resolve(setPrintOrder, "OMR_SetPrintOrder");
        resolve(ejectSheet, "OMR_EjectSheet");
        resolve(moveHopper, "OMR_MoveHopper");
        // Calls that every reading needs: a library without them cannot drive a reader.
        const std::pair<bool, const char*> needed[] = {
            {openDeviceUsb != nullptr, "OMR_OpenDeviceUSB"},
            {setNumberOfColumnsToRead != nullptr, "OMR_SetNumberOfColumnsToRead"},
            {feedSheet != nullptr, "OMR_FeedSheet"},
            {getStatus != nullptr, "OMR_GetStatus"},
            {getMarks != nullptr, "OMR_GetMarks"},
        };
        // Only these five are checked. Any other absent call just answers kNotReceived when used.
        for (const auto& [bound, name] : needed)
            if (!bound) problem.missingCalls.emplace_back(name);
        if (!problem.missingCalls.empty()) {
            // The library stays loaded, so loaded() is true while problem() reports MissingCalls
            // with the file's path.
            problem.kind = LibraryProblem::Kind::MissingCalls;
            problem.path = path;
        }
    }
};

// Only stores the search settings. Nothing is loaded until the first call that binds.
OmrApi::OmrApi(std::filesystem::path libraryFolder, Search search) : m_binding(std::make_unique<Binding>())
{
    m_binding->folder = std::move(libraryFolder);
    m_binding->search = search;
}

OmrApi::~OmrApi() = default;

bool OmrApi::loaded()
{
    // True whenever a file loaded, even with required calls missing.
    m_binding->bind();
    return m_binding->library != nullptr;
}

std::string OmrApi::loadFailure()
{
    m_binding->bind();
    const LibraryProblem& p = m_binding->problem;
    // NotFound and MissingCalls give empty text here. Callers wanting those cases use problem().
    if (p.kind != LibraryProblem::Kind::NotLoadable) return {};
    // The UTF-8 path bytes are copied char by char into a std::string.
    const std::u8string where = p.path.u8string();
    return std::string(where.begin(), where.end()) + ": " + p.error.text();
}

LibraryProblem OmrApi::problem()
{
    m_binding->bind();
    return m_binding->problem;
}

std::filesystem::path OmrApi::libraryPath()
{
    m_binding->bind();
    return m_binding->path;
}

// Binds on first use, then forwards the call when the library has it.
#define TARVEL_OMR_CALL(member, ...)                                                                                   \
    do {                                                                                                               \
        m_binding->bind();                                                                                             \
        if (!m_binding->member) return kNotReceived;                                                                   \
        return m_binding->member(__VA_ARGS__);                                                                         \
    } while (false)

// Each of these forwards through TARVEL_OMR_CALL. A call the library lacks answers kNotReceived
// without touching its arguments.
int32_t OmrApi::OMR_OpenDeviceUSB() { TARVEL_OMR_CALL(openDeviceUsb); }
int32_t OmrApi::OMR_CloseDevice() { TARVEL_OMR_CALL(closeDevice); }
int32_t OmrApi::OMR_CancelError() { TARVEL_OMR_CALL(cancelError); }
int32_t OmrApi::OMR_Reset() { TARVEL_OMR_CALL(reset); }
int32_t OmrApi::OMR_SetReadingMethod(int32_t a, int32_t b) { TARVEL_OMR_CALL(setReadingMethod, a, b); }
int32_t OmrApi::OMR_SetNumberOfColumnsToRead(int32_t columns) { TARVEL_OMR_CALL(setNumberOfColumnsToRead, columns); }

int32_t OmrApi::OMR_GetMachineName(std::string& name16)
{
    // Room well beyond the 16 bytes of the name, in case a library writes a longer one.
    uint8_t buffer[256] = {};
    // When the library lacks the call, the result stays kNotReceived. name16 is still assigned,
    // from the zeroed buffer.
    int32_t result = kNotReceived;
    m_binding->bind();
    if (m_binding->getMachineName) result = m_binding->getMachineName(buffer);
    // Always exactly kOmrMachineNameBytes bytes are kept, whatever the library wrote, including
    // any zero bytes inside.
    name16.assign(reinterpret_cast<const char*>(buffer), kOmrMachineNameBytes);
    return result;
}

int32_t OmrApi::OMR_GetDeviceInfo() { TARVEL_OMR_CALL(getDeviceInfo); }

// The library receives the address of a local copy. Anything it writes back through that pointer
// is not passed to the caller.
int32_t OmrApi::OMR_SetBackSensorUnit(int32_t on) { TARVEL_OMR_CALL(setBackSensorUnit, &on); }

int32_t OmrApi::OMR_SendData(const std::string& bytes)
{
    // The size is narrowed to int32_t and passed by address. A change the library makes to it is
    // not returned.
    auto count = static_cast<int32_t>(bytes.size());
    TARVEL_OMR_CALL(sendData, reinterpret_cast<const uint8_t*>(bytes.data()), &count);
}

int32_t OmrApi::OMR_ReceiveData(std::string& buffer, int32_t n)
{
    // The buffer is sized to n zero bytes before the call, and a negative n gives an empty buffer.
    // Its size stays n whatever the library reports back through &n.
    buffer.assign(static_cast<size_t>(std::max(n, 0)), '\0');
    TARVEL_OMR_CALL(receiveData, reinterpret_cast<uint8_t*>(buffer.data()), &n);
}

int32_t OmrApi::OMR_SetPrintPosition(int32_t mm) { TARVEL_OMR_CALL(setPrintPosition, mm); }
int32_t OmrApi::OMR_SetPrintAngle(int32_t a) { TARVEL_OMR_CALL(setPrintAngle, a); }
int32_t OmrApi::OMR_SetPrintFontSize(int32_t s) { TARVEL_OMR_CALL(setPrintFontSize, s); }
int32_t OmrApi::OMR_SetPrintFontPitch(int32_t p) { TARVEL_OMR_CALL(setPrintFontPitch, p); }
int32_t OmrApi::OMR_SetPrinterMode(int32_t m) { TARVEL_OMR_CALL(setPrinterMode, m); }
// Passed by address, like OMR_SetBackSensorUnit; a written-back value is lost.
int32_t OmrApi::OMR_SetBarcodeReaderUnit(int16_t unit) { TARVEL_OMR_CALL(setBarcodeReaderUnit, &unit); }

int32_t OmrApi::OMR_SetBarCodeArea()
{
    // Value-initialised, so every member of the area is zero.
    OmrBarcodeArea area{};
    TARVEL_OMR_CALL(setBarCodeArea, &area);
}

int32_t OmrApi::OMR_SetBarCodeReadType(int32_t type) { TARVEL_OMR_CALL(setBarCodeReadType, type); }
int32_t OmrApi::OMR_FeedSheet() { TARVEL_OMR_CALL(feedSheet); }
int32_t OmrApi::OMR_GetStatus() { TARVEL_OMR_CALL(getStatus); }

int32_t OmrApi::OMR_GetMarks(int32_t side, IsaretBilgisiBlock& info, uint8_t* buffer, size_t bufferSize)
{
    m_binding->bind();
    if (!m_binding->getMarks) return kNotReceived;
    // The caller's block is copied into the library's layout and copied back after the call, so
    // the library never holds a pointer to info.
    OmrIsaretBilgisi block{info.reserved, info.lines, info.columns};
    // Negative lines count as 0. For example, 10 lines at 48 columns need 480 bytes.
    const size_t needed = static_cast<size_t>(std::max(info.lines, 0)) * kOmrColumns;
    int32_t result;
    if (needed <= bufferSize) {
        result = m_binding->getMarks(side, &block, buffer);
    } else {
        // With bufferSize 256 and 480 needed, the library writes into 480 scratch bytes and only
        // the first 256 come back to the caller.
        std::vector<uint8_t> scratch(needed);
        // The caller's bytes go in first, so the library starts from the same contents as with a
        // direct buffer.
        std::copy_n(buffer, bufferSize, scratch.begin());
        result = m_binding->getMarks(side, &block, scratch.data());
        std::copy_n(scratch.begin(), bufferSize, buffer);
    }
    info.reserved = block.reserved;
    // Here the reader replaces the lines asked for with the lines it found.
    info.lines = block.lines;
    info.columns = block.columns;
    return result;
}

// Both values reach the library by address as local copies; anything written back is dropped.
int32_t OmrApi::OMR_GetBarcodeInfo(int16_t a, int16_t b) { TARVEL_OMR_CALL(getBarcodeInfo, &a, &b); }

int32_t OmrApi::OMR_GetBarcodeData(int32_t number, int16_t length, uint8_t* buffer)
{
    // The record's text is "e" followed by a terminating zero. length is passed by address as a
    // local copy.
    OmrBarcodeRecord record{{'e', '\0'}};
    TARVEL_OMR_CALL(getBarcodeData, number, &record, &length, buffer);
}

int32_t OmrApi::OMR_SetPrintString(int32_t line, const std::string& text)
{
    // The pointer stays valid only for the duration of the call, as text is not changed meanwhile.
    TARVEL_OMR_CALL(setPrintString, line, text.c_str());
}

int32_t OmrApi::OMR_SetPrintOrder(int32_t a, int32_t b, int32_t c) { TARVEL_OMR_CALL(setPrintOrder, a, b, c); }
int32_t OmrApi::OMR_EjectSheet(int32_t destination) { TARVEL_OMR_CALL(ejectSheet, destination); }
// The code is forwarded unchanged; its meaning is left to the library.
int32_t OmrApi::OMR_MoveHopper(int32_t code) { TARVEL_OMR_CALL(moveHopper, code); }

#undef TARVEL_OMR_CALL

} // namespace tarvel
