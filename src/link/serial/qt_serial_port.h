#pragma once
// The serial port on QSerialPort. Port n is the entry "COMn" of the program folder when
// it exists (a device, or a symbolic link to one such as a USB adapter or the reader
// simulator's pseudo-terminal), else the system's port n (/dev/ttyS{n-1}).
//
// Runs without an event loop: every wait goes through QSerialPort's blocking waits,
// which sleep in poll() instead of spinning.
#include "link/serial/serial_port.h"

#include <filesystem>
#include <memory>
#include <string>

class QCoreApplication;
class QSerialPort;

namespace tarvel {

// QSerialPort needs a Qt application object: a program without a window of its own
// makes one here (none when the program already has one).
class QtSerialRuntime {
public:
    explicit QtSerialRuntime(char* argv0);
    ~QtSerialRuntime();
    QtSerialRuntime(const QtSerialRuntime&) = delete;
    QtSerialRuntime& operator=(const QtSerialRuntime&) = delete;

private:
    int m_argc = 1;
    char* m_argv[2];
    std::unique_ptr<QCoreApplication> m_app;
};

class QtSerialPort : public SerialPort {
public:
    explicit QtSerialPort(std::filesystem::path programFolder);
    ~QtSerialPort() override;
    QtSerialPort(const QtSerialPort&) = delete;
    QtSerialPort& operator=(const QtSerialPort&) = delete;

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
    bool failed() override;
    std::string deviceName() const override;

    // The device port n opens: the resolved "COMn" entry or the system's port.
    std::filesystem::path deviceFor(int n) const;

private:
    void pull(); // moves bytes the system holds into the port's buffer, without waiting
    void noteReadError();

    std::filesystem::path m_folder;
    std::unique_ptr<QSerialPort> m_port;
    int m_number = 1;
    bool m_handshaking = false;
    bool m_failed = false;
};

} // namespace tarvel
