#pragma once
// The data file and the error file of a run: opening them (with the read-back of an
// existing data file and the append question), the record formats, and writing good
// and bad records.
#include "common/operator.h"
#include "output/record_file.h"
#include "run/program.h"
#include "run/reader_link.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

class SheetDisplay;

// Every file of a run beside its data file NAME, claimed together from DosyalariAc to
// the end of the run: NAME, with a second output tray NAME.hat, the capture NAME.cap,
// each with its note (.jrn) and torn file (.torn). A file of these that is there is
// claimed even when the run does not write it, so that a new data file never starts
// beside the old batch's error file or capture: they are kept aside with it.
struct OutputFiles {
    RecordFile data;
    RecordFile error;
    RecordFile capture;
    // Set before DosyalariAc: the run keeps a capture; the capture is a file the run
    // reads (a replay of it), neither claimed nor moved.
    bool keepCapture = false;
    bool captureLeftAlone = false;
    bool appending = false; // the operator chose to continue an existing data file
    // The data file and the error file, closed; the capture stays with its recorder
    // until the run is over (closeCapture).
    void closeAll()
    {
        data.close();
        error.close();
    }
    void closeCapture() { capture.close(); }
};

// NAME.hat and NAME.cap of a data file NAME.
std::filesystem::path errorPathOf(const std::filesystem::path& DosyaAdi);
std::filesystem::path capturePathOf(const std::filesystem::path& DosyaAdi);

// The first N for which NAME.N, NAME.hat.N and NAME.cap.N are all free.
uint64_t firstFreeNumber(const std::filesystem::path& DosyaAdi);

// The known-values list of kind "G" (the list box's exact match ignoring case).
bool knownValueHas(const Program& p, std::string_view value);
void knownValueAdd(Program& p, std::string_view value);

enum class OpenResult {
    Opened,
    Refused, // a file of the run is not a regular file (or a link), another run holds
             // it or took it first, or a name beside the data file would not fit: the
             // operator was told, nothing was written, and the run does not start
};

// Claims every file of the run (p.fileWatch sees every change made to them); finishes
// keeping aside old files when a run was cut off doing it; sets aside a record that a
// run cut off left unfinished; reads back an existing data file and asks whether to
// append. Replace, and a new data file beside old ones, keep the old data, error and
// capture files as NAME.N with one N, by rename, once every file the run needs is
// claimed and can be written; Replace's second question says where they go, and
// p.state.tally.kept where they went (in the order they were moved). Ends the program (ProgramEnd, files closed) when a
// file cannot be opened or on Cancel to the question.
OpenResult DosyalariAc(Program& p, Operator& op, OutputFiles& files);

// The line of the current AlanDegeri: every non-"Q" field in order, with the separator
// after each but the layout's last field when separators is true.
std::string recordLine(const Program& p, bool separators);
// Fields 24 + b, 32 + b, ..., 336 + b become one blank when field 344 + b is "E".
void applyBlankRule(Program& p);

// A good sheet: record, display, KagitSayisi + 1. False when the record could not be
// written: the operator was told, nothing was counted, and the run must end.
bool KayitYaz(Program& p, Operator& op, OutputFiles& files, SheetDisplay& display);
// A bad sheet: error record (with a second tray), HataliSayisi + 1, reject tray and
// the faulty-windows message. False when the error record could not be written.
bool HataliKayitYaz(Program& p, Operator& op, OutputFiles& files, ReaderLink& link);

// A sheet sent to the error file before its fields were decoded: every non-"Q" field
// becomes HataIsareti repeated to its KayitUzunlugu, not the previous sheet's values,
// and no faulty window of the previous sheet is named for it.
void markUndecodedSheet(Program& p);

} // namespace tarvel
