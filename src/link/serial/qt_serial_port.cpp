#include "link/serial/qt_serial_port.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSerialPort>

#include <chrono>
#include <system_error>
#include <thread>

namespace tarvel {

QtSerialRuntime::QtSerialRuntime(char* argv0) : m_argv{argv0, nullptr}
{
    if (!QCoreApplication::instance()) m_app = std::make_unique<QCoreApplication>(m_argc, m_argv);
}

QtSerialRuntime::~QtSerialRuntime() = default;

namespace {

// A write that the device has not taken within this time counts as failed.
constexpr int kWriteLimitMs = 2000;

bool isRealError(QSerialPort::SerialPortError e) { return e != QSerialPort::NoError && e != QSerialPort::TimeoutError; }

} // namespace

QtSerialPort::QtSerialPort(std::filesystem::path programFolder)
    : m_folder(std::move(programFolder)), m_port(std::make_unique<QSerialPort>())
{
}

QtSerialPort::~QtSerialPort() = default;

void QtSerialPort::setPortNumber(int n)
{
    // Takes effect at the next open, as the device of an open port cannot change.
    m_number = n;
}

std::filesystem::path QtSerialPort::deviceFor(int n) const
{
    const std::filesystem::path entry = m_folder / ("COM" + std::to_string(n));
    std::error_code ec;
    // A link whose target is gone still names this port: opening it then fails, rather
    // than quietly reaching the system's port of the same number.
    if (std::filesystem::symlink_status(entry, ec).type() != std::filesystem::file_type::not_found) {
        // QSerialPort locks by device name, so hand it the device itself, not the link.
        const auto target = std::filesystem::canonical(entry, ec);
        return ec ? entry : target;
    }
    return std::filesystem::path("/dev") / ("ttyS" + std::to_string(n - 1));
}

std::string QtSerialPort::deviceName() const
{
    const std::u8string device = deviceFor(m_number).u8string();
    return "COM" + std::to_string(m_number) + " (" + std::string(device.begin(), device.end()) + ")";
}

bool QtSerialPort::open()
{
    if (m_port->isOpen()) return true;
    m_failed = false;
    m_port->setPortName(QString::fromStdString(deviceFor(m_number).string()));
    if (!m_port->open(QIODevice::ReadWrite)) {
        m_port->clearError();
        return false;
    }
    m_port->setBaudRate(kBaud);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    setRtsHandshaking(m_handshaking);
    m_port->clearError();
    return true;
}

bool QtSerialPort::isOpen() const { return m_port->isOpen(); }

void QtSerialPort::close()
{
    if (m_port->isOpen()) m_port->close();
    m_port->clearError();
}

void QtSerialPort::setRtsHandshaking(bool on)
{
    m_handshaking = on;
    if (!m_port->isOpen()) return;
    // Devices that cannot do hardware handshaking (a pseudo-terminal) refuse the
    // setting; the link then runs without it, as a failed setting is passed over.
    if (!m_port->setFlowControl(on ? QSerialPort::HardwareControl : QSerialPort::NoFlowControl)) m_port->clearError();
}

void QtSerialPort::setRts(bool on)
{
    if (!m_port->isOpen()) return;
    // Under hardware handshaking the driver owns the line and raises it while open.
    if (m_port->flowControl() == QSerialPort::HardwareControl) return;
    if (!m_port->setRequestToSend(on)) m_port->clearError();
}

void QtSerialPort::clearBuffers()
{
    if (!m_port->isOpen()) return;
    pull();
    m_port->readAll();
    m_port->clear(QSerialPort::AllDirections);
    m_port->clearError();
}

bool QtSerialPort::dsr()
{
    if (!m_port->isOpen()) return false;
    const auto lines = m_port->pinoutSignals();
    if (m_port->error() != QSerialPort::NoError) {
        m_port->clearError(); // a line the device cannot report counts as up
        return true;
    }
    return lines.testFlag(QSerialPort::DataSetReadySignal);
}

bool QtSerialPort::cts()
{
    if (!m_port->isOpen()) return false;
    const auto lines = m_port->pinoutSignals();
    if (m_port->error() != QSerialPort::NoError) {
        m_port->clearError();
        return true;
    }
    return lines.testFlag(QSerialPort::ClearToSendSignal);
}

bool QtSerialPort::write(const std::string& bytes)
{
    if (!m_port->isOpen()) return false;
    m_port->clearError();
    const auto size = static_cast<qint64>(bytes.size());
    if (m_port->write(bytes.data(), size) != size) {
        m_port->clearError();
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    while (m_port->bytesToWrite() > 0 && !isRealError(m_port->error())) {
        const auto left = kWriteLimitMs - clock.elapsed();
        if (left <= 0) break;
        m_port->waitForBytesWritten(static_cast<int>(left));
    }
    const bool ok = m_port->bytesToWrite() == 0 && !isRealError(m_port->error());
    m_port->clearError();
    return ok;
}

void QtSerialPort::pull()
{
    // Without an event loop QSerialPort only fetches from the device inside its waits;
    // a zero wait takes what has arrived. Bounded, so a flood cannot keep us here.
    for (int i = 0; i < 64 && m_port->waitForReadyRead(0); ++i) {
    }
    noteReadError();
}

void QtSerialPort::noteReadError()
{
    // An error of a read stays noted until the port is opened again: the device is gone
    // or broken, and bytes it still hands over must not pass for a whole reply.
    if (isRealError(m_port->error())) m_failed = true;
    m_port->clearError();
}

bool QtSerialPort::failed()
{
    if (m_port->isOpen()) pull();
    return m_failed;
}

int QtSerialPort::inBufferCount()
{
    if (!m_port->isOpen()) return 0;
    pull();
    return static_cast<int>(m_port->bytesAvailable());
}

std::string QtSerialPort::readAll()
{
    if (!m_port->isOpen()) return {};
    pull();
    const QByteArray data = m_port->readAll();
    return std::string(data.constData(), static_cast<size_t>(data.size()));
}

std::string QtSerialPort::read(int n)
{
    if (!m_port->isOpen() || n <= 0) return {};
    pull();
    const QByteArray data = m_port->read(n);
    return std::string(data.constData(), static_cast<size_t>(data.size()));
}

bool QtSerialPort::waitForBytes(int ms)
{
    if (ms < 0) ms = 0;
    QElapsedTimer clock;
    clock.start();
    if (m_port->isOpen()) {
        m_port->clearError();
        if (m_port->waitForReadyRead(ms)) return true;
        const bool broken = isRealError(m_port->error());
        noteReadError();
        if (!broken) return false;
    }
    // A closed or broken port (the other end hung up) answers at once; sleep out the
    // rest of the wait so that callers polling in a loop do not spin a core.
    const auto left = ms - clock.elapsed();
    if (left > 0) std::this_thread::sleep_for(std::chrono::milliseconds(left));
    return false;
}

} // namespace tarvel
