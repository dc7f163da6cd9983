#pragma once
// What the reading run needs from the readers, so that Reader runs the same against
// the real USB and serial links (StandardReaderLink) and against scripted ones in
// tests. The driver decides when to call what (by the connection and reader maker);
// a link only carries the call out.
#include "run/sheet_cycle.h"

#include <filesystem>
#include <memory>
#include <string>

namespace tarvel {

class RecordFile;

class ReaderLink {
public:
    virtual ~ReaderLink() = default;

    // The Read command's part for "Com1" and "Com2": a closed port gets its number and
    // is opened. The port stays open between runs.
    virtual void prepareSerialRead() = 0;

    // Connecting at the start of a run: the USB set-up, or for a serial connection the
    // reader's reset ("USB 731" takes port 5 first). Both may end the program
    // (ProgramEnd) after their own message and closing what they opened.
    virtual void USB_Hazirla() = 0;
    virtual void startSerialRun() = 0;

    // Sends one field's reading window to a serial reader while the layout loads.
    // The driver calls it only for "Sekonic" on a serial connection.
    virtual void Window(const std::string& Win, const std::string& Tip) = 0;

    // One command with CR appended; false when the port did not take it (after the
    // link's own question, which may end the program).
    virtual bool Port_Yaz(const std::string& command) = 0;

    // OMRAPI calls the driver makes whatever the connection; results are not used.
    virtual void OMR_EjectSheet(int destination) = 0;
    virtual void OMR_MoveHopper(int code) = 0;
    // The barcode set-up before the first sheet: reader unit 1, an area record with
    // every member zero, read type 25.
    virtual void setUpBarcode() = 0;

    // The reading cycle of this run, made after the prompts and before the first sheet:
    // the USB cycle for "Sekonic" on "USB", the serial cycle otherwise. The driver has
    // already set BaskiSiraNo to 1 and made the barcode set-up; the cycle's
    // beforeFirstSheet() must not repeat them.
    virtual std::unique_ptr<SheetCycle> makeSheetCycle() = 0;

    // True, after the link's own message, when a run must not write this data file or
    // its error file (a replay never writes over the capture it reads).
    virtual bool refusesDataFile(const std::filesystem::path& /*DosyaAdi*/) { return false; }
    // Whether the link reads the file (a replay, its capture): the run neither claims
    // nor moves it.
    virtual bool readsFile(const std::filesystem::path& /*file*/) const { return false; }
    // Whether the run keeps a capture of what the reader delivered; NAME.cap is then
    // one of the files the run claims.
    virtual bool keepsCapture() const { return false; }
    // The run's capture: started in the file the run claimed, once the output files are
    // open (append: the data file is continued), each sheet handed over before its
    // record (and after a sheet that gets none), closed at every end of the run. A link
    // that keeps no capture does nothing.
    virtual void startCapture(RecordFile& /*capture*/, bool /*append*/) {}
    virtual void sheetRead() {}
    virtual void endCapture() {}
};

} // namespace tarvel
