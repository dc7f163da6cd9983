#pragma once
// The reading run: the Read command and Reader, which runs one run from the layout to
// the last sheet. UI-free: the window, the terminal front end and the tests drive it
// through an Operator and a ReaderLink.
//
// Where the program would end (a reader that does not answer, No to a set-up question,
// an output file that cannot be opened, Cancel to the append question) these throw
// ProgramEnd; an operator that runs out of answers throws AnswersExhausted. In both
// cases the output files are closed and the buttons are back in their idle state
// before the exception leaves.
#include "common/operator.h"
#include "run/program.h"
#include "run/reader_link.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tarvel {

enum class ReadResult {
    LayoutMissing,   // the layout file does not exist (message shown); idle
    NoDataFile,      // no data file chosen; idle
    Refused,         // the settings have no reading cycle (message shown); idle
    LayoutRefused,   // the loader refused the layout (message shown); idle
    DataFileRefused, // the data or error file is not a regular file or another run
                     // holds it (message shown); nothing written; idle
    RunEnded,        // a run took place and ended; idle
};

// The Read command. layoutName is the layout box's text as a system name (without
// ".fmt"); its file is the one findLayoutFile gives. chosenDataFile, when given, stands
// for the open-file dialog's answer (the terminal's --data), otherwise the operator is
// asked. The extension rule applies in both cases; a relative name is taken in the
// program folder, and a name not found is tried in its Windows-1254 form, so an old
// data file is appended to rather than a new one started beside it.
ReadResult ReadCommand(Program& p, Operator& op, ReaderLink& link, const std::filesystem::path& layoutName,
                       const std::optional<std::filesystem::path>& chosenDataFile = std::nullopt);

// Reader with state.fmt_dosya and state.DosyaAdi set: the run itself.
ReadResult Reader(Program& p, Operator& op, ReaderLink& link);

// The data file extension rule: "." + DosyaUzantisi is appended unless the path's last
// four characters already are that, ignoring case. The extension is a Windows-1254 text
// of the settings file; the path a system name.
std::filesystem::path withDataExtension(const std::filesystem::path& path, const std::string& DosyaUzantisi);

// BeklemeSiniri for the serial cycle: BeklemeSayisi with "38400", else 4.5 times it.
int32_t serialWaitLimit(const Settings& s);

// The Nanhao pause between sheets: TikSayaci is set to 0 and events run until the
// window's pause timer has counted it to 2. A front end without timers never counts,
// so the wait also ends after two timer intervals of real time; it sleeps in steps of
// a few milliseconds, never spinning.
void nanhaoPause(Program& p, Operator& op);

} // namespace tarvel
