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

// The data file and, with a second output tray, the error file; open and locked from
// DosyalariAc to the end of the run. Closing is safe at any time and more than once.
// A further file that a run keeps beside the data file (NAME.something) is protected by
// the data file's lock when it is opened only after DosyalariAc returned Opened and
// closed before closeAll() returns.
struct OutputFiles {
    RecordFile data;
    RecordFile error;
    bool appending = false; // the operator chose to continue an existing data file
    void closeAll()
    {
        data.close();
        error.close();
    }
};

// The known-values list of kind "G" (the list box's exact match ignoring case).
bool knownValueHas(const Program& p, std::string_view value);
void knownValueAdd(Program& p, std::string_view value);

enum class OpenResult {
    Opened,
    Refused, // the data or error file is not a regular file or another run holds it:
             // the operator was told, nothing was written, and the run does not start
};

// Opens the output files under the run's lock; sets aside a record that a killed run
// left unfinished; reads back an existing data file and asks whether to append. Ends
// the program (ProgramEnd, files closed) when a file cannot be opened or on Cancel to
// the question.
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
