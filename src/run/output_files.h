#pragma once
// The data file and the error file of a run: opening them (with the read-back of an
// existing data file and the append question), the record formats, and writing good
// and bad records.
#include "common/operator.h"
#include "run/program.h"
#include "run/reader_link.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

class SheetDisplay;

// One output file. Each record goes to the operating system in a single write() of the
// whole line with its CR LF, so a crash loses at most the sheet in hand; a write that
// fails part-way is cut back to the last whole line.
class RecordFile {
public:
    RecordFile() = default;
    ~RecordFile() { close(); }
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    enum class Mode { Replace, Append };
    // The error's description on failure.
    std::optional<std::string> open(const std::filesystem::path& path, Mode mode);
    std::optional<std::string> writeLine(std::string_view line);
    bool isOpen() const { return m_fd >= 0; }
    void close();

private:
    int m_fd = -1;
};

// The data file and, with a second output tray, the error file; open from DosyalariAc
// to the end of the run. Closing is safe at any time and more than once.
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

// KayitUzunlugu as a character count (its leading number; 0 when none or negative).
size_t recordWidth(const Layout& layout, int field);

// Opens the output files; reads back an existing data file and asks whether to append.
// Ends the program (ProgramEnd, files closed) when a file cannot be opened or on
// Cancel to the question.
void DosyalariAc(Program& p, Operator& op, OutputFiles& files);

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
// The value of one such field: HataIsareti repeated to the field's KayitUzunlugu.
std::string undecodedValue(const Layout& layout, int field);

} // namespace tarvel
