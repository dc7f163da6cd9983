#pragma once
// The reader link of the real program: OMRAPI for USB, the serial command link on the
// program's port, and the two reading cycles.
//
// The run's output files belong to Reader, which closes them at every end of the run
// and before any end of the program leaves it; the close-files callbacks of the USB
// status messages and of the serial link therefore have nothing left to do here.
#include "common/operator.h"
#include "link/serial/serial_link.h"
#include "link/serial/system_serial_port.h"
#include "link/usb/omrapi.h"
#include "readers/capture_link.h"
#include "run/program.h"
#include "run/reader_link.h"

namespace tarvel {

class StandardReaderLink : public ReaderLink {
public:
    // OMRAPI and the COMn entries are looked up in p.folder.
    StandardReaderLink(Program& p, Operator& op);
    ~StandardReaderLink() override;
    StandardReaderLink(const StandardReaderLink&) = delete;
    StandardReaderLink& operator=(const StandardReaderLink&) = delete;

    void prepareSerialRead() override;
    void USB_Hazirla() override;
    void startSerialRun() override;
    void Window(const std::string& Win, const std::string& Tip) override;
    bool Port_Yaz(const std::string& command) override;
    void OMR_EjectSheet(int destination) override;
    void OMR_MoveHopper(int code) override;
    void setUpBarcode() override;
    std::unique_ptr<SheetCycle> makeSheetCycle() override;
    // Every run keeps NAME.cap beside its data file unless turned off.
    bool keepsCapture() const override { return m_recorder.enabled(); }
    void startCapture(RecordFile& capture, bool append) override;
    void sheetRead() override;
    void endCapture() override;
    void setCapture(bool on) { m_recorder.setEnabled(on); }

    OmrApi& omrApi() { return m_api; }
    SerialLink& serialLink() { return m_serial; }

private:
    Program& m_p;
    Operator& m_op;
    CaptureRecorder m_recorder;
    RecordingOmrApi m_api;
    SystemSerialPort m_port;
    RecordingSerialPort m_recordingPort;
    SerialLink m_serial;
};

} // namespace tarvel
