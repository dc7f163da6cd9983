#pragma once
// The serial command link: one command at a time (Port_Yaz), collecting what the reader
// sent (Okut), preparing the reader (Reset, Port_Kontrol) and sending a field's reading
// window (Window).
//
// Wiring: one SerialLink per run driver (StandardReaderLink), over the program's port
// (QtSerialPort on the program folder), its Operator and settings. Where the link ends
// the program it closes the port, calls the optional close-files callback and throws
// ProgramEnd; the reading run closes its own files where it catches that.
//
//   QtSerialPort port(program.folder);
//   SerialLink link(port, op, program.settings);
//   link.prepareRead();                // the Read command: port number, open
//   link.startRun();                   // start of the run (Sekonic readers)
//   FmtYukle(..., [&](auto& w, auto& t) { link.Window(w, t); });
#include "common/operator.h"
#include "link/serial/serial_commands.h"
#include "link/serial/serial_port.h"
#include "settings/settings.h"

#include <chrono>
#include <functional>
#include <string>

namespace tarvel {

// The port number a connection uses: "Com1" 1, "Com2" 2, PortNo instead when it is not
// 1, "USB 731" 5. Zero for "USB".
int serialPortNumber(const Settings& settings);

// A reading window as the reader gets it: the window text (with "/" in front for a
// back-side field) followed by the mode digits of its shape letter Sekili.
std::string windowText(const std::string& Win, const std::string& Sekili);

class SerialLink {
public:
    using CloseFiles = std::function<void()>;
    using Clock = std::chrono::steady_clock;
    // Slice of the link's blocking waits (the reset answer, the status, the line count),
    // so that the window's events are served in between.
    static constexpr int kWaitSliceMs = 50;

    // closeFiles may be empty for a caller whose files are closed where the exception
    // is caught (the reading run closes its own at every end).
    SerialLink(SerialPort& port, Operator& op, const Settings& settings, CloseFiles closeFiles = {});

    // Sends gonder and CR. True when the port took it. On a failed write asks whether
    // to go on: No ends the program; Yes reopens the port, prepares the reader again and
    // answers false (the command is not sent again).
    bool Port_Yaz(const std::string& gonder);
    // Everything waiting, each piece read with surrounding spaces removed; no wait.
    std::string Okut(const std::string& Deger = {});
    // Prepares the reader: true when it answered ACK and took every set-up command.
    bool Reset();
    // Reset, or "Bağlantı noktasını kontrol edin" and the end of the program. A closed
    // port is opened first: that is how "USB 731" (port 5, set at the start of the run)
    // and a port closed by an earlier failure get opened.
    bool Port_Kontrol();
    // Sends one field's reading window (Win as built by the layout loader, "/" in front
    // for a back-side field) with the mode digits of its shape letter Sekili.
    void Window(std::string Win, const std::string& Sekili);

    // The Read command's part: for "Com1"/"Com2" a closed port gets its number; the port
    // is opened when it is not open. "USB 731" gets port 5 at the start of the run
    // (startRun), and "USB" nothing.
    void prepareRead();
    // The start of a serial run: "USB 731" sets port 5; then Port_Kontrol.
    bool startRun();

    // The program ends: port and files closed, ProgramEnd thrown.
    [[noreturn]] void endProgram(const std::string& reason);
    void closeFiles();

    SerialPort& port() { return m_port; }
    Operator& op() { return m_op; }
    const Settings& settings() const { return m_settings; }

    // Limit of the reset answer wait; a reader silent for this long counts as one that
    // does not answer.
    std::chrono::milliseconds resetAnswerLimit{10000};
    // The clock that times the link's limits: the reset answer here, the status and the
    // line count in the reading cycle over this link. Real time unless a test moves it.
    std::function<Clock::time_point()> now = [] { return Clock::now(); };
    // Pause between the two writes of Window, for readers that need a moment after the
    // window head.
    std::chrono::milliseconds windowPause{1};

private:
    SerialPort& m_port;
    Operator& m_op;
    const Settings& m_settings;
    CloseFiles m_closeFiles;
};

} // namespace tarvel
