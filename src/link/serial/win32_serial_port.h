#pragma once
// The serial port on the Win32 communications calls: port n is the system's "COMn"
// (opened as "\\.\COMn", which also reaches ports above 9). The "COMn" entries of the
// program folder are a Linux matter; here the folder is not looked at.
//
// Waits sleep 1 ms between looks at the port, so a waiting run never spins a core.
#include "link/serial/serial_port.h"

#include <filesystem>
#include <string>

namespace tarvel {

// The Win32 port needs nothing running beside it.
class Win32SerialRuntime {
public:
    explicit Win32SerialRuntime(char*) {}
};

class Win32SerialPort : public SerialPort {
public:
    explicit Win32SerialPort(std::filesystem::path programFolder);
    ~Win32SerialPort() override;
    Win32SerialPort(const Win32SerialPort&) = delete;
    Win32SerialPort& operator=(const Win32SerialPort&) = delete;

    void setPortNumber(int n) override;
    int portNumber() const override { return m_number; }
    bool open() override;
    bool isOpen() const override;
    void close() override;
    void setRtsHandshaking(bool on) override;
    void setRts(bool on) override;
    void clearBuffers() override;
    bool dsr() override;
    bool cts() override;
    bool write(const std::string& bytes) override;
    int inBufferCount() override;
    std::string readAll() override;
    std::string read(int n) override;
    bool waitForBytes(int ms) override;
    bool failed() override { return m_failed; }

    // The device name port n opens: \\.\COMn.
    static std::wstring deviceFor(int n);

private:
    bool pull(); // moves the bytes the driver holds into m_buffer, without waiting
    bool applyLineSettings();

    void* m_handle; // a HANDLE; INVALID_HANDLE_VALUE while closed
    int m_number = 1;
    bool m_handshaking = false;
    bool m_failed = false; // a read failed (the device went away) since the open
    std::string m_buffer;
};

} // namespace tarvel
