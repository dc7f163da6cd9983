#include "link/serial/win32_serial_port.h"

#include <windows.h>

#include <algorithm>
#include <chrono>

namespace tarvel {

namespace {

// A write that the device has not taken within this time counts as failed.
constexpr DWORD kWriteLimitMs = 2000;

HANDLE handleOf(void* h) { return static_cast<HANDLE>(h); }

bool modemLine(void* handle, DWORD line)
{
    DWORD status = 0;
    // A line the device cannot report counts as up.
    if (!GetCommModemStatus(handleOf(handle), &status)) return true;
    return (status & line) != 0;
}

} // namespace

Win32SerialPort::Win32SerialPort(std::filesystem::path /*programFolder*/) : m_handle(INVALID_HANDLE_VALUE) {}

Win32SerialPort::~Win32SerialPort() { close(); }

void Win32SerialPort::setPortNumber(int n)
{
    // Takes effect at the next open, as the device of an open port cannot change.
    m_number = n;
}

std::wstring Win32SerialPort::deviceFor(int n) { return L"\\\\.\\COM" + std::to_wstring(n); }

bool Win32SerialPort::open()
{
    if (isOpen()) return true;
    HANDLE h =
        CreateFileW(deviceFor(m_number).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    m_handle = h;
    m_buffer.clear();
    m_failed = false;
    SetupComm(h, 4096, 4096);
    if (!applyLineSettings()) {
        close();
        return false;
    }
    // Reads return at once with what has come; writes give up after the limit.
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = 0;
    timeouts.WriteTotalTimeoutMultiplier = 0;
    timeouts.WriteTotalTimeoutConstant = kWriteLimitMs;
    SetCommTimeouts(h, &timeouts);
    return true;
}

bool Win32SerialPort::applyLineSettings()
{
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(handleOf(m_handle), &dcb)) return false;
    dcb.BaudRate = CBR_38400;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fOutxCtsFlow = m_handshaking ? TRUE : FALSE;
    dcb.fRtsControl = m_handshaking ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
    return SetCommState(handleOf(m_handle), &dcb) != 0;
}

bool Win32SerialPort::isOpen() const { return m_handle != INVALID_HANDLE_VALUE; }

void Win32SerialPort::close()
{
    if (!isOpen()) return;
    CloseHandle(handleOf(m_handle));
    m_handle = INVALID_HANDLE_VALUE;
    m_buffer.clear();
}

void Win32SerialPort::setRtsHandshaking(bool on)
{
    const bool before = m_handshaking;
    m_handshaking = on;
    if (!isOpen()) return;
    // A device that refuses hardware handshaking runs without it, as a failed setting
    // is passed over.
    if (!applyLineSettings()) {
        m_handshaking = before;
        applyLineSettings();
    }
}

void Win32SerialPort::setRts(bool on)
{
    if (!isOpen()) return;
    // Under hardware handshaking the driver owns the line and raises it while open.
    if (m_handshaking) return;
    EscapeCommFunction(handleOf(m_handle), on ? SETRTS : CLRRTS);
}

void Win32SerialPort::clearBuffers()
{
    if (!isOpen()) return;
    PurgeComm(handleOf(m_handle), PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT);
    pull();
    m_buffer.clear();
}

bool Win32SerialPort::dsr() { return isOpen() && modemLine(m_handle, MS_DSR_ON); }

bool Win32SerialPort::cts() { return isOpen() && modemLine(m_handle, MS_CTS_ON); }

bool Win32SerialPort::write(const std::string& bytes)
{
    if (!isOpen()) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 65536));
        if (!WriteFile(handleOf(m_handle), bytes.data() + done, chunk, &written, nullptr) || written == 0) {
            DWORD errors = 0;
            ClearCommError(handleOf(m_handle), &errors, nullptr);
            return false;
        }
        done += written;
    }
    return true;
}

bool Win32SerialPort::pull()
{
    if (!isOpen()) return false;
    // Bounded, so a flood cannot keep us here.
    for (int i = 0; i < 64; ++i) {
        char chunk[4096];
        DWORD got = 0;
        if (!ReadFile(handleOf(m_handle), chunk, sizeof chunk, &got, nullptr)) {
            // A read that returns at once with nothing is no failure; a refused one
            // is a device gone (an adapter pulled out) or broken.
            m_buffer.append(chunk, got);
            m_failed = true;
            DWORD errors = 0;
            ClearCommError(handleOf(m_handle), &errors, nullptr);
            return false;
        }
        if (got == 0) break;
        m_buffer.append(chunk, got);
        if (got < sizeof chunk) break;
    }
    return true;
}

int Win32SerialPort::inBufferCount()
{
    pull();
    return static_cast<int>(m_buffer.size());
}

std::string Win32SerialPort::readAll()
{
    pull();
    std::string out;
    out.swap(m_buffer);
    return out;
}

std::string Win32SerialPort::read(int n)
{
    if (n <= 0) return {};
    pull();
    const size_t take = std::min(m_buffer.size(), static_cast<size_t>(n));
    std::string out = m_buffer.substr(0, take);
    m_buffer.erase(0, take);
    return out;
}

bool Win32SerialPort::waitForBytes(int ms)
{
    // True only for bytes that came during the wait, as the port's own wait does.
    const size_t before = m_buffer.size();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(ms, 0));
    for (;;) {
        pull();
        if (m_buffer.size() > before) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        Sleep(1);
    }
}

} // namespace tarvel
