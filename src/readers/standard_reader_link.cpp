/*
 * Builds the live reader link. A recording OMRAPI and a recording serial port, which wraps the
 * system port, both report to one capture recorder, and the serial command link talks to the
 * reader only through that recording port. The capture calls start and stop the recorder and tell
 * the recording port where each sheet begins.
 */
#include "readers/standard_reader_link.h"

#include "common/file_names.h"
#include "cycles/cycle_for_run.h"
#include "cycles/usb_cycle.h"
#include "link/usb/usb_setup.h"

namespace tarvel {

// The members start in their declared order, so m_recorder exists before m_api and m_recordingPort
// take it, and m_serial, built last, sends through the recording port rather than straight to
// m_port.
StandardReaderLink::StandardReaderLink(Program& p, Operator& op)
    : m_p(p), m_op(op), m_api(p.folder, m_recorder), m_port(p.folder), m_recordingPort(m_port, m_recorder),
      m_serial(m_recordingPort, op, p.settings)
{
}

StandardReaderLink::~StandardReaderLink() = default;

void StandardReaderLink::prepareSerialRead() { m_serial.prepareRead(); }

void StandardReaderLink::USB_Hazirla()
{
    tarvel::USB_Hazirla(m_api, m_p.settings, m_op, m_p.state.MakineAdi, m_p.state.ArkaSensorVar);
}

void StandardReaderLink::startSerialRun()
{
    // Windows noted by an earlier run are dropped first, so the recorder holds only the windows
    // this run sets through Window below.
    m_recorder.clearWindows();
    m_serial.startRun();
}

void StandardReaderLink::Window(const std::string& Win, const std::string& Tip)
{
    m_recorder.noteWindow(windowText(Win, Tip));
    m_serial.Window(Win, Tip);
}

bool StandardReaderLink::Port_Yaz(const std::string& command) { return m_serial.Port_Yaz(command); }
void StandardReaderLink::OMR_EjectSheet(int destination) { m_api.OMR_EjectSheet(destination); }
void StandardReaderLink::OMR_MoveHopper(int code) { m_api.OMR_MoveHopper(code); }
void StandardReaderLink::setUpBarcode() { setUpUsbBarcode(m_api); }

std::unique_ptr<SheetCycle> StandardReaderLink::makeSheetCycle() { return cycleForRun(m_p, m_op, m_api, m_serial); }

void StandardReaderLink::startCapture(RecordFile& capture, bool append)
{
    m_recorder.start(m_p, capture, append, m_op);
    // The recording port is told a sheet starts, with false for a Sekonic reader and true for the
    // others.
    m_recordingPort.sheetStarts(!m_p.settings.isSekonic());
}

void StandardReaderLink::sheetRead()
{
    m_recorder.sheetRead(m_op);
    m_recordingPort.sheetStarts(!m_p.settings.isSekonic());
}

void StandardReaderLink::endCapture() { m_recorder.stop(); }

} // namespace tarvel
