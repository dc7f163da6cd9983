#pragma once
// The reader maker's USB library OMRAPI, bound by name at its first call (looked up in
// the program folder, then beside the executable, then on the system's library path).
// A missing library or a missing symbol makes that call fail: it returns kNotReceived
// and does nothing, never a crash.
//
// Every call is virtual so that a run can keep what the reader delivered (a capture)
// or read a capture again with the captured sheets standing for the reader.
#include "link/usb/omrapi_sizes.h"
#include "platform/shared_library.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tarvel {

// Why the library cannot serve the reader: not found, found but not loadable, or
// loaded without calls the reading needs.
struct LibraryProblem {
    enum class Kind { None, NotFound, NotLoadable, MissingCalls };
    Kind kind = Kind::None;
    std::filesystem::path path;                  // NotLoadable, MissingCalls: the file
    std::vector<std::filesystem::path> searched; // NotFound: the places looked in
    bool systemPathSearched = false;             // NotFound: and the system's search path
    LoadError error;                             // NotLoadable
    std::vector<std::string> missingCalls;       // MissingCalls: the names lacking
};

// The three-word block handed to OMR_GetMarks with the mark buffer.
struct IsaretBilgisiBlock {
    int32_t reserved = 0;          // set to 0 before every feed
    int32_t lines = 0;             // lines wanted; replaced by the lines the reader found
    int32_t columns = kOmrColumns; // columns per line
};

class OmrApi {
public:
    static constexpr int32_t kNotReceived = -0x7FFFFFFF;

    enum class Search {
        Everywhere,        // the program folder, beside the executable, the system path
        ProgramFolderOnly, // only the program folder (tests of a missing library)
        Nowhere,           // no library: for a stand-in that answers every call itself
    };

    // libraryFolder: the program folder, searched first.
    explicit OmrApi(std::filesystem::path libraryFolder, Search search = Search::Everywhere);
    virtual ~OmrApi();
    OmrApi(const OmrApi&) = delete;
    OmrApi& operator=(const OmrApi&) = delete;

    bool loaded(); // binds on first use
    // The file the library was loaded from; empty when none could be loaded.
    std::filesystem::path libraryPath();
    // When no library could be loaded although one is there (built for another
    // architecture, damaged): its path and the reason, in UTF-8; otherwise empty.
    std::string loadFailure();
    // What keeps the library from serving the reader, if anything.
    LibraryProblem problem();

    virtual int32_t OMR_OpenDeviceUSB();
    virtual int32_t OMR_CloseDevice();
    virtual int32_t OMR_CancelError();
    virtual int32_t OMR_Reset();
    virtual int32_t OMR_SetReadingMethod(int32_t a, int32_t b);
    virtual int32_t OMR_SetNumberOfColumnsToRead(int32_t columns);
    // Fills the buffer (at least 16 bytes are kept); returns the call's result.
    virtual int32_t OMR_GetMachineName(std::string& name16);
    virtual int32_t OMR_GetDeviceInfo();
    virtual int32_t OMR_SetBackSensorUnit(int32_t on);
    virtual int32_t OMR_SendData(const std::string& bytes);          // _OMR_SendData
    virtual int32_t OMR_ReceiveData(std::string& buffer, int32_t n); // _OMR_ReceiveData
    virtual int32_t OMR_SetPrintPosition(int32_t mm);
    virtual int32_t OMR_SetPrintAngle(int32_t a);
    virtual int32_t OMR_SetPrintFontSize(int32_t s);
    virtual int32_t OMR_SetPrintFontPitch(int32_t p);
    virtual int32_t OMR_SetPrinterMode(int32_t m);
    virtual int32_t OMR_SetBarcodeReaderUnit(int16_t unit);
    virtual int32_t OMR_SetBarCodeArea(); // an area record with every member zero
    virtual int32_t OMR_SetBarCodeReadType(int32_t type);
    virtual int32_t OMR_FeedSheet();
    virtual int32_t OMR_GetStatus();
    // The library is never given room for less than 48 bytes per line asked for: when
    // bufferSize is smaller it writes into a scratch buffer of which bufferSize bytes
    // are kept.
    virtual int32_t OMR_GetMarks(int32_t side, IsaretBilgisiBlock& info, uint8_t* buffer, size_t bufferSize);
    virtual int32_t OMR_GetBarcodeInfo(int16_t a, int16_t b);
    // The record holds the one-character text "e"; length is the bytes wanted.
    virtual int32_t OMR_GetBarcodeData(int32_t number, int16_t length, uint8_t* buffer);
    virtual int32_t OMR_SetPrintString(int32_t line, const std::string& text);
    virtual int32_t OMR_SetPrintOrder(int32_t a, int32_t b, int32_t c);
    virtual int32_t OMR_EjectSheet(int32_t destination);
    virtual int32_t OMR_MoveHopper(int32_t code);

private:
    struct Binding;
    std::unique_ptr<Binding> m_binding;
};

} // namespace tarvel
