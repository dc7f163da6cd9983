#pragma once
// The note a run keeps beside a file it appends to (NAME.jrn): what it is doing to the
// file that a kill or a power cut could leave half done. A note is one line of fixed
// length with a check sum, so that a damaged one is recognised and ignored.
//
// Version 2 names the file by what a copy keeps: where the record starts (the file's
// length before it) and the bytes just before that, so that a folder copied or moved
// to another disk still finds its note. Its file has two places for a note, written in
// turn and numbered: a note cut short by a power cut while it is rewritten leaves the
// one before it whole. Version 1 (one note, the file by its volume and index) is still
// read.
#include "platform/os_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

struct JournalNote {
    static constexpr uint64_t kNone = UINT64_MAX;
    // The bytes before the record kept in a note: enough to tell one file from another
    // that merely has the same length.
    static constexpr size_t kBeforeBytes = 32;

    uint64_t start = 0;  // where the record being written starts
    uint64_t length = 0; // its length; 0: no record under way
    // While an unfinished record is being set aside: the length NAME.torn had before.
    uint64_t tornBefore = kNone;
    // While a Replace keeps the old files aside: the N of their new names NAME.N.
    uint64_t keepAs = 0;
    // Version 2: the file's last bytes before start (at most kBeforeBytes).
    std::string before;
    // Version 1: the file by its identity.
    std::optional<FileIdentity> file;
    friend bool operator==(const JournalNote&, const JournalNote&) = default;
};

// The note as stored (version 2; `file` is not written), numbered `sequence`.
std::string journalText(const JournalNote& note, uint64_t sequence = 0);
// One note of either version; nothing for a damaged or foreign text.
std::optional<JournalNote> parseJournal(std::string_view text);

// The length of one note; a note file has two places, at 0 and at this length, and a
// new note goes into the place the latest one is not in.
size_t journalNoteLength();
// The latest whole note of a note file's bytes, its number (0 for version 1) and its
// place (0 or 1).
struct StoredNote {
    JournalNote note;
    uint64_t sequence = 0;
    size_t place = 0;
};
std::optional<StoredNote> latestNote(std::string_view file);

} // namespace tarvel
