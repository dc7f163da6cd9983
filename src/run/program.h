#pragma once
// Everything a reading run works on: the settings, the layout, the run tables and the
// run state. One object owns them; the window and the terminal front end each hold
// one, and the run's routines take it by reference.
#include "common/per_field.h"
#include "layout/layout.h"
#include "run/run_tally.h"
#include "settings/settings.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

namespace tarvel {

class FileWatch;

struct RunTables {
    PerField<std::string> AlanDegeri;  // the current sheet's values
    PerField<std::string> SabitDeger;  // fixed values, kind "H" alphabets
    PerField<std::string> ArtanNumara; // next counter values
    PerField<std::string> DurDegeri;   // stop values
    // The known values of kind "G" fields (the hidden list List1), kept by their
    // upper-cased text: the list's exact-match search ignores letter case, and a hash
    // set keeps the look-up fast for data files of a million records. Never emptied
    // while the program runs. Use knownValueAdd/knownValueHas (run/output_files.h).
    std::unordered_set<std::string> KayitliDegerler;
};

// How the reader ended a run, when it did: the sheet in hand (its place in this run,
// from 1) and what happened. The run's message says the same; the end-of-run summary
// reads it here.
struct RunEnd {
    enum class Cause {
        None,         // the reader did not end the run
        NoStatus,     // no status within the limit
        NoLineCount,  // no timing-line count within the limit
        ReplyEmpty,   // the data request got nothing
        ReplyCut,     // the data stopped inside a line or short of its lines
        ReplyTooLong, // more than the reply can hold
        LinkGone,     // the port closed or failed: the reader went away
    };
    Cause cause = Cause::None;
    int32_t sheet = 0;
    bool operator==(const RunEnd&) const = default;
};

struct RunState {
    int16_t DurIstegi = 0;
    // Counters are 32-bit so data files of more than 32767 records continue correctly.
    int32_t OkunanSayisi = 0;
    int32_t KagitSayisi = 0;
    int32_t HataliSayisi = 0;
    int32_t BeklemeSiniri = 1000;
    int16_t TikSayaci = 0;
    bool HamGoster = false;
    // The layout file and the data file of the run: system names, the data file's whole
    // (absolute) from the Read command on, so no file depends on the current folder.
    std::filesystem::path fmt_dosya;
    std::filesystem::path DosyaAdi;

    // This run's sheets so far, counting those without a record: the place of the sheet
    // in hand. Set to 0 at the start of a run.
    int32_t sheetInRun = 0;
    // Set when the reader ended the run; cleared at its start.
    RunEnd readerEnd;
    // This run's tally (run/run_tally.h), kept sheet by sheet and kept after the run for
    // its summary; the status the cycle noted for the sheet in hand; set when a stop
    // value, not the Stop button, made the stop request.
    RunTally tally;
    SheetStatus sheetStatus;
    bool stopValueMet = false;

    // Per sheet.
    bool KagitGecerli = true;
    std::string HataliPencereler;
    std::array<bool, 91> GrupBayraklari{};
    int32_t BaskiSiraNo = 1;
    // Set false by Reader before every readSheet(). A cycle that returns
    // SheetOutcome::Faulty after it has filled AlanDegeri (the USB barcode of only "0")
    // sets it true; otherwise the error record is written with every field as error
    // marks instead of the previous sheet's values.
    bool fieldsDecoded = false;
    // Check6 "Görünsün" (field names in the sheet display); read for every sheet.
    bool AlanAdlariGoster = false;

    // USB set-up results.
    std::string MakineAdi;
    bool ArkaSensorVar = false;
};

struct Program {
    std::filesystem::path folder; // the program folder
    // Sees every change a run makes to its files (tests, benchmarks); none by default.
    FileWatch* fileWatch = nullptr;
    Settings settings;
    Layout layout;
    RunTables tables;
    RunState state;
};

} // namespace tarvel
