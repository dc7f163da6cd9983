#pragma once
// Reading a capture again: the captured sheets stand for the reader, through the same
// reading cycles. A replaying OMRAPI answers the USB cycle's calls and a replaying
// serial port answers the serial cycle's commands, both from the capture; the product
// reads the capture itself and never loads a reader library for it.
//
// Wiring (tarvel-run --replay, the window's --replay):
//   ReplayReaderLink link(program, op, path);
//   if (!link.open()) ...;                        // message shown: not a capture
//   ReplaySettings facts(program.settings, link.head());
//   if (!replayLayoutFits(program, op, link.head(), layoutName)) ...; // refused
//   ReadCommand(program, op, link, layoutName, data);
#include "common/operator.h"
#include "link/serial/serial_link.h"
#include "link/serial/serial_port.h"
#include "link/usb/omrapi.h"
#include "readers/capture_file.h"
#include "run/program.h"
#include "run/reader_link.h"

#include <filesystem>
#include <string>

namespace tarvel {

// The captured sheets in order. Past the last whole sheet there is none; a capture
// damaged or cut short is reported to the operator once, when its damage is met.
class ReplaySource {
public:
    ReplaySource(Operator& op, std::filesystem::path path);
    // False (message shown) when the file is not a capture that can be read.
    bool open();
    const CaptureHead& head() const { return m_reader.head(); }
    // The next sheet, or nullptr when none is left.
    const CaptureSheet* next();

private:
    Operator& m_op;
    std::filesystem::path m_path;
    CaptureReader m_reader;
    CaptureSheet m_sheet;
    bool m_over = false;
};

class ReplayOmrApi : public OmrApi {
public:
    explicit ReplayOmrApi(ReplaySource& source);

    int32_t OMR_OpenDeviceUSB() override { return 0; }
    int32_t OMR_SetNumberOfColumnsToRead(int32_t) override { return 1; }
    int32_t OMR_GetMachineName(std::string& name16) override;
    int32_t OMR_GetDeviceInfo() override;
    int32_t OMR_FeedSheet() override;
    int32_t OMR_GetStatus() override;
    int32_t OMR_GetMarks(int32_t side, IsaretBilgisiBlock& info, uint8_t* buffer, size_t bufferSize) override;
    int32_t OMR_GetBarcodeData(int32_t number, int16_t length, uint8_t* buffer) override;

private:
    ReplaySource& m_source;
    const CaptureSheet* m_sheet = nullptr;
    size_t m_facesUsed = 0;
    size_t m_barcodesUsed = 0;
};

class ReplaySerialPort : public SerialPort {
public:
    explicit ReplaySerialPort(ReplaySource& source);

    void setPortNumber(int n) override { m_number = n; }
    int portNumber() const override { return m_number; }
    bool open() override { return m_open = true; }
    bool isOpen() const override { return m_open; }
    void close() override { m_open = false; }
    void setRtsHandshaking(bool) override {}
    void setRts(bool) override {}
    void clearBuffers() override { m_in.clear(); }
    bool dsr() override { return true; }
    bool cts() override { return true; }
    bool write(const std::string& bytes) override;
    int inBufferCount() override { return static_cast<int>(m_in.size()); }
    std::string readAll() override;
    std::string read(int n) override;
    // The bytes the reader had sent unasked at this point, given back and dropped.
    std::string dropWaiting() override;
    bool waitForBytes(int ms) override;

    // The sheet in hand is over (the run handed it to the capture in the reading): a
    // Sekonic reader's next sheet begins with the bytes dropped before its "?".
    void sheetStarts() { m_between = true; }

private:
    void nextSheet();
    void deliver(SerialExchange kind);
    void deliverUnasked();

    ReplaySource& m_source;
    const CaptureSheet* m_sheet = nullptr;
    std::vector<bool> m_used;
    size_t m_next = 0; // the exchange after the last one given back
    std::string m_in;
    int m_number = 1;
    bool m_open = false;
    bool m_statusDue = true; // Nanhao: the next unasked status is on its way
    bool m_between = true;   // no sheet in hand: none yet, or the last one is over
    bool m_advanced = false; // the next sheet was taken before its "?"
};

class ReplayReaderLink : public ReaderLink {
public:
    ReplayReaderLink(Program& p, Operator& op, std::filesystem::path capture);
    ~ReplayReaderLink() override;

    bool open() { return m_source.open(); }
    const CaptureHead& head() const { return m_source.head(); }

    void prepareSerialRead() override { m_serial.prepareRead(); }
    void USB_Hazirla() override;
    void startSerialRun() override { m_serial.startRun(); }
    void Window(const std::string& Win, const std::string& Tip) override { m_serial.Window(Win, Tip); }
    bool Port_Yaz(const std::string& command) override { return m_serial.Port_Yaz(command); }
    void OMR_EjectSheet(int) override {}
    void OMR_MoveHopper(int) override {}
    void setUpBarcode() override {}
    std::unique_ptr<SheetCycle> makeSheetCycle() override;
    bool refusesDataFile(const std::filesystem::path& DosyaAdi) override;
    bool readsFile(const std::filesystem::path& file) const override;
    void sheetRead() override { m_port.sheetStarts(); }

private:
    Program& m_p;
    Operator& m_op;
    std::filesystem::path m_capture;
    ReplaySource m_source;
    ReplayOmrApi m_api;
    ReplaySerialPort m_port;
    SerialLink m_serial;
};

// The capture's reading facts stand in for the settings while it lives; the settings
// are as they were afterwards (the window saves them at exit).
class ReplaySettings {
public:
    ReplaySettings(Settings& settings, const CaptureHead& head);
    ~ReplaySettings() { m_settings = m_saved; }
    ReplaySettings(const ReplaySettings&) = delete;
    ReplaySettings& operator=(const ReplaySettings&) = delete;

private:
    Settings& m_settings;
    Settings m_saved;
};

// Whether the layout named layoutName (as Read finds its file) can be read from the capture: a USB capture needs
// every line and face the layout asks for, a serial capture the same reading windows.
// False after a message saying what is missing; true when the layout file is missing
// (the Read command says so itself).
bool replayLayoutFits(const Program& p, Operator& op, const CaptureHead& head, const std::filesystem::path& layoutName);

} // namespace tarvel
