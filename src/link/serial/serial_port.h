#pragma once
// The serial port as the command link uses it. On Linux (QtSerialPort) port n is the
// entry "COMn" in the program folder when it exists (a device or a link to one), else
// the system's port n; on Windows (Win32SerialPort) it is always the system's COMn.
// Bytes are Windows-1254 text.
#include <string>

namespace tarvel {

class SerialPort {
public:
    // The line speed the link always uses; the reading-speed setting does not change it.
    static constexpr int kBaud = 38400;

    virtual ~SerialPort() = default;
    virtual void setPortNumber(int n) = 0;
    virtual int portNumber() const = 0;
    virtual bool open() = 0; // kBaud
    virtual bool isOpen() const = 0;
    // The device port n opens, as the operator knows it (UTF-8): "COM3", or on Linux the
    // program folder's COMn entry or /dev/ttyS2.
    virtual std::string deviceName() const { return "COM" + std::to_string(portNumber()); }
    virtual void close() = 0;
    virtual void setRtsHandshaking(bool on) = 0;
    virtual void setRts(bool on) = 0;
    virtual void clearBuffers() = 0;
    // Modem lines the device cannot report count as up.
    virtual bool dsr() = 0;
    virtual bool cts() = 0;
    virtual bool write(const std::string& bytes) = 0;
    virtual int inBufferCount() = 0;     // bytes waiting
    virtual std::string readAll() = 0;   // all waiting bytes
    virtual std::string read(int n) = 0; // exactly n waiting bytes (fewer if fewer wait)
    // Drops the bytes waiting before a command that expects a reply, so that nothing
    // sent earlier passes for its reply; returns them. A port that keeps a record of the
    // reader's bytes notes them as unasked.
    virtual std::string dropWaiting() { return readAll(); }
    // Waits up to ms milliseconds for new bytes without spinning; true when some came.
    virtual bool waitForBytes(int ms) = 0;
    // Bits per second on the line, for timing replies by their bytes.
    virtual int baudRate() const { return kBaud; }
    // True once a read failed or the device went away (the other end hung up, an adapter
    // was pulled out) since the port was opened.
    virtual bool failed() { return false; }
};

} // namespace tarvel
