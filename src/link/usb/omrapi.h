#pragma once
// The reader maker's USB library OMRAPI, bound by name at its first call (looked up in
// the program folder, then beside the executable, then on the system's library path).
// A missing library or a missing symbol makes that call fail: it returns kNotReceived
// and does nothing, never a crash.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace tarvel {

// The three-word block handed to OMR_GetMarks with the mark buffer.
struct IsaretBilgisiBlock {
    int32_t reserved = 0; // set to 0 before every feed
    int32_t lines = 0;    // lines wanted; replaced by the lines the reader found
    int32_t columns = 48; // columns per line
};

class OmrApi {
public:
    static constexpr int32_t kNotReceived = -0x7FFFFFFF;

    enum class Search {
        Everywhere,        // the program folder, beside the executable, the system path
        ProgramFolderOnly, // only the program folder (tests of a missing library)
    };

    // libraryFolder: the program folder, searched first.
    explicit OmrApi(std::filesystem::path libraryFolder, Search search = Search::Everywhere);
    ~OmrApi();
    OmrApi(const OmrApi&) = delete;
    OmrApi& operator=(const OmrApi&) = delete;

    bool loaded(); // binds on first use
    // The file the library was loaded from; empty when none could be loaded.
    std::filesystem::path libraryPath();
    // When no library could be loaded although one is there (built for another
    // architecture, damaged): its path and the reason, in UTF-8; otherwise empty.
    std::string loadFailure();

    int32_t OMR_OpenDeviceUSB();
    int32_t OMR_CloseDevice();
    int32_t OMR_CancelError();
    int32_t OMR_Reset();
    int32_t OMR_SetReadingMethod(int32_t a, int32_t b);
    int32_t OMR_SetNumberOfColumnsToRead(int32_t columns);
    // Fills the buffer (at least 16 bytes are kept); returns the call's result.
    int32_t OMR_GetMachineName(std::string& name16);
    int32_t OMR_GetDeviceInfo();
    int32_t OMR_SetBackSensorUnit(int32_t on);
    int32_t OMR_SendData(const std::string& bytes);          // _OMR_SendData
    int32_t OMR_ReceiveData(std::string& buffer, int32_t n); // _OMR_ReceiveData
    int32_t OMR_SetPrintPosition(int32_t mm);
    int32_t OMR_SetPrintAngle(int32_t a);
    int32_t OMR_SetPrintFontSize(int32_t s);
    int32_t OMR_SetPrintFontPitch(int32_t p);
    int32_t OMR_SetPrinterMode(int32_t m);
    int32_t OMR_SetBarcodeReaderUnit(int16_t unit);
    int32_t OMR_SetBarCodeArea();             // an area record with every member zero
    int32_t OMR_SetBarCodeReadType(int32_t type);
    int32_t OMR_FeedSheet();
    int32_t OMR_GetStatus();
    // The library is never given room for less than 48 bytes per line asked for: when
    // bufferSize is smaller it writes into a scratch buffer of which bufferSize bytes
    // are kept.
    int32_t OMR_GetMarks(int32_t side, IsaretBilgisiBlock& info, uint8_t* buffer, size_t bufferSize);
    int32_t OMR_GetBarcodeInfo(int16_t a, int16_t b);
    // The record holds the one-character text "e"; length is the bytes wanted.
    int32_t OMR_GetBarcodeData(int32_t number, int16_t length, uint8_t* buffer);
    int32_t OMR_SetPrintString(int32_t line, const std::string& text);
    int32_t OMR_SetPrintOrder(int32_t a, int32_t b, int32_t c);
    int32_t OMR_EjectSheet(int32_t destination);
    int32_t OMR_MoveHopper(int32_t code);

private:
    struct Binding;
    std::unique_ptr<Binding> m_binding;
};

} // namespace tarvel
