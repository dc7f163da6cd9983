#pragma once
// Keeping what the reader delivered: the recorder that writes a run's capture, and the
// two stand-ins on the reader's side of the boundary that feed it (the OMRAPI calls of
// the USB cycle, the bytes the serial port delivered). The reading cycles run
// unchanged; the run hands each sheet's capture record over before its data record.
#include "common/operator.h"
#include "link/serial/serial_port.h"
#include "link/usb/omrapi.h"
#include "readers/capture_file.h"
#include "run/program.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

// The kind of a serial command as written (with its CR), for matching replies.
SerialExchange exchangeOf(std::string_view command);

// The reading facts of a run as its capture keeps them.
CaptureHead captureHeadOf(const Program& p, int32_t deviceWord, const std::vector<std::string>& windows);

class CaptureRecorder {
public:
    // --no-capture: the run keeps no capture.
    void setEnabled(bool on) { m_enabled = on; }
    bool enabled() const { return m_enabled; }

    // Facts learnt while connecting and loading the layout.
    void noteDeviceWord(int32_t word) { m_deviceWord = word; }
    void noteWindow(std::string text) { m_windows.push_back(std::move(text)); }
    void clearWindows() { m_windows.clear(); }

    // Starts the run's capture in the file the run claimed for it (append: the data
    // file is continued). A capture that cannot be opened is reported once and the run
    // goes on without one.
    void start(const Program& p, RecordFile& file, bool append, Operator& op);
    // Whether the sheet in hand is being recorded.
    bool recording() const { return m_writer.isOpen(); }
    CaptureSheet& sheet() { return m_sheet; }
    // Hands the sheet in hand to the system (nothing when nothing came from the
    // reader) and begins the next one. A write that fails is reported once; the run
    // goes on without a capture.
    void sheetRead(Operator& op);
    void stop();

private:
    void fail(Operator& op, const std::string& why);

    bool m_enabled = true;
    int32_t m_deviceWord = 0;
    std::vector<std::string> m_windows;
    CaptureWriter m_writer;
    CaptureSheet m_sheet;
};

// OMRAPI that notes, for the sheet in hand, what the reader delivered.
class RecordingOmrApi : public OmrApi {
public:
    RecordingOmrApi(std::filesystem::path libraryFolder, CaptureRecorder& recorder);

    int32_t OMR_GetDeviceInfo() override;
    int32_t OMR_FeedSheet() override;
    int32_t OMR_GetStatus() override;
    int32_t OMR_GetMarks(int32_t side, IsaretBilgisiBlock& info, uint8_t* buffer, size_t bufferSize) override;
    int32_t OMR_GetBarcodeData(int32_t number, int16_t length, uint8_t* buffer) override;

private:
    CaptureRecorder& m_recorder;
};

// A serial port that notes the bytes read after each command, by the command's kind,
// and the bytes dropped before a command as unasked.
class RecordingSerialPort : public SerialPort {
public:
    RecordingSerialPort(SerialPort& port, CaptureRecorder& recorder);

    // A new sheet's bytes start here. A reader that sends its status unasked (Nanhao)
    // sends it first; for the others bytes before the first command are leftovers.
    void sheetStarts(bool unprompted);

    void setPortNumber(int n) override { m_port.setPortNumber(n); }
    int portNumber() const override { return m_port.portNumber(); }
    bool open() override { return m_port.open(); }
    bool isOpen() const override { return m_port.isOpen(); }
    void close() override { m_port.close(); }
    void setRtsHandshaking(bool on) override { m_port.setRtsHandshaking(on); }
    void setRts(bool on) override { m_port.setRts(on); }
    void clearBuffers() override { m_port.clearBuffers(); }
    bool dsr() override { return m_port.dsr(); }
    bool cts() override { return m_port.cts(); }
    bool write(const std::string& bytes) override;
    int inBufferCount() override { return m_port.inBufferCount(); }
    std::string readAll() override { return note(m_port.readAll()); }
    std::string read(int n) override { return note(m_port.read(n)); }
    // Kept as an exchange of their own, so that a replay gives them back where they came
    // and not as part of the reply that follows.
    std::string dropWaiting() override;
    bool waitForBytes(int ms) override { return m_port.waitForBytes(ms); }
    int baudRate() const override { return m_port.baudRate(); }
    bool failed() override { return m_port.failed(); }

private:
    std::string note(std::string bytes);

    SerialPort& m_port;
    CaptureRecorder& m_recorder;
    SerialExchange m_kind = SerialExchange::Status;
    bool m_fresh = true; // the next bytes start a new exchange
};

} // namespace tarvel
