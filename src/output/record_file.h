#pragma once
// A file a reading run appends records to (the data file, the error file, the capture)
// with the two files it keeps beside it, NAME.jrn and NAME.torn, kept safe against a
// kill or a power cut at any moment:
//
// - The three are claimed before anything is changed: each one that is there is opened
//   (never through a symbolic link; anything but a regular file is refused) and locked
//   until the run closes it, so that no second run, in this process or another, writes
//   to any of them, empties it or moves it at the same time, whatever path it names it
//   by.
// - Before a record's bytes go, NAME.jrn notes where the record starts, how long it is
//   and the bytes just before it, and is on the device; the record is on the device
//   before writeLine returns. A run cut off inside a record leaves the note behind; the
//   next run moves the unfinished bytes to NAME.torn and cuts the file back to its whole
//   records. A file without such a note (written by another program) is never cut, and
//   a record that was written whole is never cut either.
// - A note that does not fit the file (the file was changed, or is another one) is
//   reported, and only bytes after the file's last CR LF are set aside: whole lines of
//   a file that may not be ours are never cut.
// - Each set-aside is noted first (the length NAME.torn had), so that one cut off at
//   any step and done again leaves the bytes in NAME.torn once.
// - Replace keeps the file under NAME.N, by a rename of the held file.
#include "output/journal.h"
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
// NAME.N.
std::filesystem::path numberedPathOf(const std::filesystem::path& file, uint64_t n);

// Moves the bytes of `file` past `wholeLength` to the end of NAME.torn (appended, never
// overwriting what is there; on the device before anything is cut), then cuts `file`
// back to wholeLength. Returns the number of bytes moved (0 when the file is not
// longer than wholeLength). On failure `file` is left as it was. `file` must be open
// for writing, under the lock of the run.
//
// A set-aside can itself be cut off half-way. To make it happen once only, note
// tornLengthOf(file) somewhere that survives before the first attempt and pass it as
// tornLengthBefore to every attempt: what an earlier attempt left in NAME.torn past
// that length (a copy of the same tail, whole or in part) is dropped before the tail is
// copied again.
std::variant<uint64_t, FileError> setAsideTornTail(OsFile& file, uint64_t wholeLength,
                                                   std::optional<uint64_t> tornLengthBefore = std::nullopt);
// The same with NAME.torn already open (for reading and writing).
std::variant<uint64_t, FileError> setAsideTornTail(OsFile& file, OsFile& torn, uint64_t wholeLength,
                                                   std::optional<uint64_t> tornLengthBefore = std::nullopt);
// The length of NAME.torn (0 when there is none yet).
std::variant<uint64_t, FileError> tornLengthOf(const std::filesystem::path& file);

// A claim refused: the file it concerns (the file itself, its note or its torn file)
// and why.
struct FileRefusal {
    std::filesystem::path file;
    FileError error;
};

class RecordFile {
public:
    RecordFile() = default;
    ~RecordFile() { close(); }
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // First step, before anything is written: the file, NAME.jrn and NAME.torn, each
    // that is there, opened and locked. Refuses (NotRegular, InUse) one that is not a
    // regular file or that another run holds; a missing file is no error (exists() is
    // then false). A file that can be read but not written is claimed all the same;
    // start() then reports why. Every change made through the claimed files is told to
    // `watch`, when given.
    std::optional<FileRefusal> claim(const std::filesystem::path& path, FileWatch* watch = nullptr);
    bool exists() const { return m_file.isOpen(); }
    const std::filesystem::path& path() const { return m_path; }
    // The claimed file, for the read-back (exists() only) and for a capture's records.
    const OsFile& file() const { return m_file; }
    OsFile& file() { return m_file; }
    // Why the claimed file cannot be written, when it cannot.
    const std::optional<FileError>& writeError() const { return m_writeError; }
    // The note found when the file was claimed, when there was a whole one.
    const std::optional<JournalNote>& noteFound() const { return m_found; }

    // Second step, once every file of the run is claimed: a record left unfinished by a
    // run cut off is set aside (see setAsideTornTail), once. The bytes moved, and
    // whether the note did not fit the file (then only bytes after its last CR LF were
    // moved); on failure the file is left as it was.
    struct Recovery {
        uint64_t moved = 0;
        bool noteUnfit = false;
    };
    std::variant<Recovery, FileError> recoverTornRecord();

    // The note made (when missing) and held, before anything is changed: a file whose
    // note cannot be made is refused before it is touched.
    std::optional<FileError> prepareJournal();
    // Notes (on the device) that the run's files are being kept aside as NAME.n (0: no
    // longer), so that a run cut off half-way is finished by the next one.
    std::optional<FileError> noteKeepAs(uint64_t n);
    // Gives the claimed file the name `to` (never replacing a file there), still held;
    // exists() is false afterwards. The folder is not synced here.
    std::optional<FileError> keepAside(const std::filesystem::path& to);

    // Third step: the file is made ready for records, made (and locked) when missing,
    // with its note; a file made meanwhile by another run is InUse. Records are then
    // appended after what is there.
    std::optional<FileError> start();
    // Only the file made ready, without a note (a capture, whose note is made only to
    // set a torn tail aside).
    std::optional<FileError> startWithoutJournal();

    // One record: the line and CR LF, whole and on the device, or not at all.
    std::optional<FileError> writeLine(std::string_view line);
    bool isOpen() const { return m_started; }

    // A torn tail of a capture: the bytes past wholeLength moved to NAME.torn, noted
    // first, so that a set-aside cut off and done again moves them once.
    std::variant<uint64_t, FileError> setAsideTail(uint64_t wholeLength);
    // Keeps the started file under the next free NAME.N (a capture of other reading
    // facts) and starts a new empty one (without a note) in its place.
    std::optional<FileError> startAfresh();
    // Where startAfresh kept the old file.
    const std::optional<std::filesystem::path>& keptAs() const { return m_keptAs; }

    // Closes the files and releases their locks; safe at any time and more than once.
    void close();
    // Removes the file when this run made it and it is still empty (a run refused after
    // making it), then closes everything.
    void discardIfUnused();

private:
    // The file opened (made and held when missing) and its end and last bytes taken.
    std::optional<FileError> openAtEnd();
    std::optional<FileError> writeNote(const JournalNote& note);
    std::optional<FileError> clearNote();
    std::optional<FileError> openTorn();
    std::variant<uint64_t, FileError> setAsideNoted(uint64_t start, std::optional<uint64_t> tornBefore);
    std::string bytesBefore(uint64_t at) const;
    uint64_t endOfLastLine() const;
    // Whether the bytes just before `at` are CR LF.
    bool endsLine(uint64_t at) const;
    std::optional<FileError> syncFolderOnce();

    OsFile m_file;
    OsFile m_journal;
    OsFile m_torn;
    FileWatch* m_watch = nullptr;
    std::filesystem::path m_path;
    std::optional<JournalNote> m_found;
    std::optional<std::filesystem::path> m_keptAs;
    bool m_journalDamaged = false;  // a note was there but could not be read
    bool m_journalWritable = false; // the note is held open for writing
    // The note on the device says something is under way (a record, a set-aside, a
    // Replace) that a later run must act on if this one is cut off.
    bool m_noteNeeded = false;
    std::optional<FileError> m_writeError; // why the claimed file cannot be written
    bool m_started = false;
    bool m_folderDirty = false;    // a file was made since the folder was last synced
    uint64_t m_end = 0;            // where the last whole record ends
    uint64_t m_sequence = 0;       // the number of the latest note
    std::optional<size_t> m_place; // its place in the note file, when there is one
    std::string m_tail;            // the last bytes before m_end, for the next note
};

} // namespace tarvel
