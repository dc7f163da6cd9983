#pragma once
// This run's tally: the sheets fed, recorded, rejected and left without a record, each
// sheet to feed again with its place in the run and what happened to it, the time the
// run took and how it ended. Kept by Reader sheet by sheet; the window's status line
// and the end-of-run summary (window and terminal alike) are made from it.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvel {

// What the reader said about the sheet in hand, set by the reading cycle when a status
// (or a barcode error) leaves the sheet without a record or ends the run: the message
// as the operator saw it, whether a sheet was in hand at all (an empty hopper: none),
// and the operator's answer when one was asked. Cleared before every sheet.
struct SheetStatus {
    enum class Reply { NotAsked, GoOn, Stop };
    std::string message; // Windows-1254; empty: the reader said nothing
    bool sheetInHand = true;
    Reply reply = Reply::NotAsked;
};

// A sheet that went through the reader and got no record, neither in the data file nor
// in the error file: the operator feeds it again.
struct SheetToFeedAgain {
    enum class Why {
        Status,         // a reader status passed it over (status holds the message)
        StatusEndedRun, // a reader status, and the run ended on it
        Dropped,        // the operator's No to a question of the checks
        ReaderEnded,    // the reader stopped answering or answered in pieces
        NotWritten,     // its record could not be written
    };
    int32_t place = 0; // its place among the sheets fed in this run, from 1
    Why why = Why::Status;
    std::string status; // the reader's message, Windows-1254
    SheetStatus::Reply reply = SheetStatus::Reply::NotAsked;
    friend bool operator==(const SheetToFeedAgain&, const SheetToFeedAgain&) = default;
};

// How a run ended.
enum class RunEndWay {
    Running,       // not ended yet
    EmptyHopper,   // a status with no sheet in hand (the hopper or tray is empty)
    Stop,          // the Stop button (Esc), or a stop request left from before
    StopValue,     // a stop value was met
    SheetLimit,    // the stop-after box's count was reached
    ReaderStatus,  // a reader status the operator did not go on after
    ReaderFault,   // the reader stopped answering, or answered in pieces
    WriteFailed,   // a record could not be written
    NoCycle,       // the connection has no reading cycle
    ProgramEnded,  // a condition that ends the program
    AnswersRanOut, // the terminal's answers ran out
};

// Old files a Replace kept aside, for the summary: old name and new name as texts
// (Windows-1254).
struct KeptAside {
    std::string from, to;
    friend bool operator==(const KeptAside&, const KeptAside&) = default;
};

struct RunTally {
    using Clock = std::chrono::steady_clock;

    bool started = false;
    int32_t fed = 0;           // sheets that went through the reader
    int32_t good = 0;          // records written to the data file
    int32_t bad = 0;           // sheets put into the error file
    int32_t withoutRecord = 0; // sheets fed with neither
    std::vector<SheetToFeedAgain> feedAgain;
    std::vector<KeptAside> kept; // the old data, error and capture files a Replace kept
    RunEndWay end = RunEndWay::Running;
    std::string endStatus; // the reader's message of the end, when a status ended it
    Clock::time_point startTime{};
    Clock::time_point endTime{};

    // The run's time so far (running) or in all (ended).
    std::chrono::milliseconds elapsed(Clock::time_point now = Clock::now()) const;
};

// The sheet's result as Reader's loop knows it.
enum class SheetResult { Good, Bad, Skipped, Dropped, EndRun, WriteFailed };

void tallyStart(RunTally& t, RunTally::Clock::time_point now = RunTally::Clock::now());
// One sheet done: the result, and the status the cycle noted for it. Reader calls it
// once per sheet, in order.
void tallySheet(RunTally& t, SheetResult result, const SheetStatus& status, bool readerEnded);
void tallyEnd(RunTally& t, RunEndWay way, RunTally::Clock::time_point now = RunTally::Clock::now());

// Sheets a minute over the elapsed time; 0 before a second has passed.
double sheetsPerMinute(int32_t sheets, std::chrono::milliseconds elapsed);

// The status line: this run's numbers and the count the stop-after box compares
// (OkunanSayisi; with its limit DurSayisi when one is set). Windows-1254, one line;
// Lisan 1 English, else Turkish.
std::string tallyStatusLine(const RunTally& t, int32_t OkunanSayisi, int32_t DurSayisi, int Lisan,
                            std::chrono::milliseconds elapsed);

// The end-of-run summary: how the run ended, the numbers, the time, each sheet to feed
// again, and where old files were kept (the tally's, then `kept`). Windows-1254, lines joined by CR alone.
std::string runSummaryText(const RunTally& t, int32_t OkunanSayisi, int32_t DurSayisi, int Lisan,
                           const std::vector<KeptAside>& kept = {});

// "m:ss", or "h:mm:ss" from an hour on.
std::string elapsedText(std::chrono::milliseconds elapsed);

} // namespace tarvel
