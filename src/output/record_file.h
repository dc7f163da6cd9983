#pragma once
// A file of text records that a reading run appends to (the data file, the error
// file), kept safe against the run being killed at any moment:
//
// - The run holds an exclusive lock on the file from before its read-back until it is
//   closed, so no second run, in this process or another, writes to it or empties it
//   at the same time. Files named after it (NAME.jrn, NAME.torn, and any other
//   NAME.* a run keeps beside it) are touched only under that lock.
// - Beside the file, NAME.jrn notes where the record being written starts and how long
//   it is, before any of its bytes go. A run killed inside a large record leaves the
//   note behind; the next run moves the unfinished bytes to NAME.torn and cuts the file
//   back to its whole records. A file without such a note (written by another program)
//   is never cut, and a record that was written whole is never cut either.
#include "platform/os_file.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tarvel {

// NAME.jrn and NAME.torn of a file NAME.
std::filesystem::path journalPathOf(const std::filesystem::path& file);
std::filesystem::path tornPathOf(const std::filesystem::path& file);
// The first NAME.N (N from 1) that names nothing yet: where a Replace keeps NAME.
std::filesystem::path keptAsidePathOf(const std::filesystem::path& file);

// Moves the bytes of `file` past `wholeLength` to the end of NAME.torn (appended, never
// overwriting what is there; handed to the device before anything is cut), then cuts
// `file` back to wholeLength. Returns the number of bytes moved (0 when the file is not
// longer than wholeLength). On failure `file` is left as it was. `file` must be open
// for writing, under the lock of the run.
//
// A set-aside can itself be killed half-way. To make it happen once only, note
// tornLengthOf(file) somewhere that survives a kill before the first attempt and pass
// it as tornLengthBefore to every attempt: what an earlier attempt left in NAME.torn
// past that length (a copy of the same tail, whole or in part) is dropped before the
// tail is copied again.
std::variant<uint64_t, FileError> setAsideTornTail(OsFile& file, uint64_t wholeLength,
                                                   std::optional<uint64_t> tornLengthBefore = std::nullopt);
// The length of NAME.torn (0 when there is none yet).
std::variant<uint64_t, FileError> tornLengthOf(const std::filesystem::path& file);

// The journal's one note: the file it belongs to, where the record being written
// starts, and its length (0: none under way); while an unfinished record is being set
// aside, also the length NAME.torn had before.
struct JournalNote {
    static constexpr uint64_t kNone = UINT64_MAX;
    FileIdentity file;
    uint64_t start = 0;
    uint64_t length = 0;
    uint64_t tornBefore = kNone;
    friend bool operator==(const JournalNote&, const JournalNote&) = default;
};
// The note as stored: one line of fixed length with a check sum, so that it is always
// rewritten in place and a damaged one is recognised and ignored.
std::string journalText(const JournalNote& note);
std::optional<JournalNote> parseJournal(std::string_view text);

class RecordFile {
public:
    enum class Mode { Replace, Append };

    RecordFile() = default;
    ~RecordFile() { close(); }
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // First step, before anything is written: an existing file is opened and locked.
    // Refuses (NotRegular, InUse) a file that is not a regular file or that another run
    // holds; a missing file is no error (exists() is then false). A file that can be
    // read but not written is claimed all the same; start() then reports why.
    std::optional<FileError> claim(const std::filesystem::path& path);
    bool exists() const { return m_existed; }
    // Reading access to the claimed file, for the read-back (exists() only).
    const OsFile& file() const { return m_file; }

    // Second step, once every file of the run is claimed: a record left unfinished by a
    // killed run is set aside (see setAsideTornTail). The bytes moved, or the failure,
    // in which case the file is left as it was.
    std::variant<uint64_t, FileError> recoverTornRecord();

    // Before a Replace: a copy of the claimed file's records, made under the first
    // free name NAME.1, NAME.2, ... (never over an existing file) and handed to the
    // device, so that emptying the file loses nothing. The copy's name; nothing when
    // there is nothing to keep (no file, or an empty one).
    std::variant<std::optional<std::filesystem::path>, FileError> keepAside();

    // Third step: the file is made ready for records, made when missing. Replace
    // empties a claimed file (under its lock); Append keeps what is there.
    std::optional<FileError> start(Mode mode);

    // One record: the line and CR LF, whole or not at all.
    std::optional<FileError> writeLine(std::string_view line);
    bool isOpen() const { return m_started; }
    // Closes the file and releases its lock; safe at any time and more than once.
    void close();

private:
    std::optional<FileError> writeNote(uint64_t start, uint64_t length);

    OsFile m_file;
    OsFile m_journal;
    FileIdentity m_identity;
    std::filesystem::path m_path;
    std::optional<FileError> m_writeError; // why the claimed file cannot be written
    bool m_existed = false;
    bool m_started = false;
    uint64_t m_end = 0; // where the last whole record ends
};

} // namespace tarvel
