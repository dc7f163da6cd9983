#include "output/record_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace tarvel {
namespace {

constexpr size_t kCopyBlock = size_t{1} << 20;

FileError named(const std::filesystem::path& path, FileError err)
{
    err.description = path.filename().string() + ": " + err.description;
    return err;
}

FileError ioError() { return {FileFault::Other, std::strerror(EIO)}; }

std::filesystem::path folderOf(const std::filesystem::path& file)
{
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

std::filesystem::path withSuffix(const std::filesystem::path& file, const std::string& suffix)
{
    std::filesystem::path p = file;
    p += suffix;
    return p;
}

// Opens one of a claimed file's three for the run: never through a link, locked, and
// still under its name once locked (a run that held it may have just moved it aside).
// A missing file is no error (the file stays closed).
std::optional<FileError> openHeld(OsFile& f, const std::filesystem::path& path, OsFile::Access access, FileWatch* watch)
{
    for (int attempt = 0;; ++attempt) {
        auto err = f.open(path, access, OsFile::Create::No, OsFile::Links::Refuse);
        if (err) return err->fault == FileFault::Missing ? std::nullopt : err;
        f.setWatch(watch);
        // Only another holder refuses the run; a file system that has no locks leaves
        // the run unguarded, as it always was.
        if (auto lock = f.tryLock(); lock && lock->fault == FileFault::InUse) {
            f.close();
            return lock;
        }
        if (f.pathNamesThisFile()) return std::nullopt;
        f.close();
        if (attempt == 2) return FileError{FileFault::InUse, std::strerror(EBUSY)};
    }
}

// Makes a file that was not there and locks it. A file made by another run meanwhile
// is InUse: the run lost the race for it.
std::optional<FileError> makeHeld(OsFile& f, const std::filesystem::path& path, FileWatch* watch)
{
    f.setWatch(watch);
    auto err = f.open(path, OsFile::Access::ReadAppend, OsFile::Create::New, OsFile::Links::Refuse);
    if (err && err->fault == FileFault::Exists) return FileError{FileFault::InUse, err->description};
    if (err) return err;
    f.setWatch(watch);
    if (auto lock = f.tryLock(); lock && lock->fault == FileFault::InUse) {
        f.close();
        return lock;
    }
    return std::nullopt;
}

} // namespace

std::filesystem::path journalPathOf(const std::filesystem::path& file) { return withSuffix(file, ".jrn"); }

std::filesystem::path tornPathOf(const std::filesystem::path& file) { return withSuffix(file, ".torn"); }

std::filesystem::path numberedPathOf(const std::filesystem::path& file, uint64_t n)
{
    return withSuffix(file, "." + std::to_string(n));
}

std::variant<uint64_t, FileError> tornLengthOf(const std::filesystem::path& file)
{
    const std::filesystem::path tornPath = tornPathOf(file);
    OsFile torn;
    if (auto err = torn.open(tornPath, OsFile::Access::Read, OsFile::Create::No))
        return err->fault == FileFault::Missing ? std::variant<uint64_t, FileError>(uint64_t{0})
                                                : named(tornPath, *err);
    if (auto size = torn.size()) return *size;
    return named(tornPath, ioError());
}

std::variant<uint64_t, FileError> setAsideTornTail(OsFile& file, uint64_t wholeLength,
                                                   std::optional<uint64_t> tornLengthBefore)
{
    const std::optional<uint64_t> size = file.size();
    if (!size) return ioError();
    if (*size <= wholeLength) return uint64_t{0};
    OsFile torn;
    torn.setWatch(file.watch());
    const std::filesystem::path tornPath = tornPathOf(file.path());
    if (auto err = torn.open(tornPath, OsFile::Access::ReadAppend, OsFile::Create::IfMissing, OsFile::Links::Refuse))
        return named(tornPath, *err);
    torn.setWatch(file.watch());
    return setAsideTornTail(file, torn, wholeLength, tornLengthBefore);
}

std::variant<uint64_t, FileError> setAsideTornTail(OsFile& file, OsFile& torn, uint64_t wholeLength,
                                                   std::optional<uint64_t> tornLengthBefore)
{
    const std::optional<uint64_t> size = file.size();
    if (!size) return ioError();
    if (*size <= wholeLength) return uint64_t{0};

    const std::filesystem::path& tornPath = torn.path();
    std::optional<uint64_t> tornBefore = torn.size();
    if (!tornBefore) return named(tornPath, ioError());
    if (tornLengthBefore && *tornLengthBefore < *tornBefore) {
        // An earlier attempt was cut short: its copy goes, the tail is copied once.
        if (auto err = torn.truncate(*tornLengthBefore)) return named(tornPath, *err);
        tornBefore = tornLengthBefore;
    }
    // Nothing of a failed copy stays in NAME.torn, so that a later attempt appends the
    // tail once only.
    auto fail = [&](const std::filesystem::path& which, FileError err) {
        if (torn.truncate(*tornBefore)) { /* the error below says what went wrong */
        }
        return named(which, std::move(err));
    };

    std::vector<char> block(static_cast<size_t>(std::min<uint64_t>(*size - wholeLength, kCopyBlock)));
    for (uint64_t at = wholeLength; at < *size;) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(*size - at, block.size()));
        auto got = file.readAt(at, block.data(), want);
        if (auto* err = std::get_if<FileError>(&got)) return fail(file.path(), *err);
        const size_t n = std::get<size_t>(got);
        if (n == 0) break; // the file ended early: what was read is the tail
        if (auto err = torn.appendWhole(std::string_view(block.data(), n))) return fail(tornPath, *err);
        at += n;
    }
    // The copy, and a NAME.torn made for it, are on the device before anything is cut.
    if (auto err = torn.flush()) return fail(tornPath, *err);
    if (torn.made())
        if (auto err = syncFolder(folderOf(tornPath), torn.watch())) return named(tornPath, *err);
    if (auto err = file.truncate(wholeLength)) return named(file.path(), *err);
    if (auto err = file.flush()) return named(file.path(), *err);
    return *size - wholeLength;
}

std::optional<FileRefusal> RecordFile::claim(const std::filesystem::path& path, FileWatch* watch)
{
    // A note or torn file another run holds means that run holds the file: the refusal
    // names the file; anything else in their place is named itself.
    close();
    m_path = path;
    m_watch = watch;
    auto err = openHeld(m_file, path, OsFile::Access::ReadAppend, watch);
    if (err && err->fault != FileFault::NotRegular && err->fault != FileFault::InUse) {
        // There, but not to be written (no permission, a read-only device): it is still
        // read back, and start() reports the failure as opening it always did.
        m_writeError = *err;
        err = openHeld(m_file, path, OsFile::Access::Read, watch);
        if (err && err->fault != FileFault::NotRegular && err->fault != FileFault::InUse) err.reset();
    }
    if (err) return FileRefusal{path, *err};

    const std::filesystem::path journalPath = journalPathOf(path);
    err = openHeld(m_journal, journalPath, OsFile::Access::ReadWrite, watch);
    m_journalWritable = !err && m_journal.isOpen();
    if (err && err->fault != FileFault::NotRegular && err->fault != FileFault::InUse)
        err = openHeld(m_journal, journalPath, OsFile::Access::Read, watch); // read now, refused when written
    if (err) {
        close();
        return FileRefusal{err->fault == FileFault::InUse ? path : journalPath, *err};
    }
    if (auto tornErr = openHeld(m_torn, tornPathOf(path), OsFile::Access::ReadAppend, watch)) {
        close();
        return FileRefusal{tornErr->fault == FileFault::InUse ? path : tornPathOf(path), *tornErr};
    }

    if (m_journal.isOpen()) {
        std::string text(2 * journalNoteLength() + 1, '\0');
        const auto got = m_journal.readAt(0, text.data(), text.size());
        text.resize(std::holds_alternative<size_t>(got) ? std::get<size_t>(got) : 0);
        if (const auto latest = latestNote(text)) {
            m_found = latest->note;
            m_sequence = latest->sequence;
            m_place = latest->place;
        }
        m_journalDamaged = !m_found && !text.empty();
        m_noteNeeded = m_found && (m_found->length != 0 || m_found->keepAs != 0);
    }
    return std::nullopt;
}

std::string RecordFile::bytesBefore(uint64_t at) const
{
    const uint64_t n = std::min<uint64_t>(at, JournalNote::kBeforeBytes);
    std::string bytes(static_cast<size_t>(n), '\0');
    const auto got = m_file.readAt(at - n, bytes.data(), bytes.size());
    bytes.resize(std::holds_alternative<size_t>(got) ? std::get<size_t>(got) : 0);
    return bytes;
}

std::optional<FileError> RecordFile::syncFolderOnce()
{
    if (!m_folderDirty) return std::nullopt;
    if (auto err = syncFolder(folderOf(m_path), m_watch)) return err;
    m_folderDirty = false;
    return std::nullopt;
}

std::optional<FileError> RecordFile::prepareJournal()
{
    const std::filesystem::path journalPath = journalPathOf(m_path);
    if (m_journalWritable && m_journal.isOpen()) return std::nullopt;
    m_journal.close();
    m_journal.setWatch(m_watch);
    if (auto err =
            m_journal.open(journalPath, OsFile::Access::ReadWrite, OsFile::Create::IfMissing, OsFile::Links::Refuse))
        return named(journalPath, *err);
    m_journal.setWatch(m_watch);
    if (auto lock = m_journal.tryLock(); lock && lock->fault == FileFault::InUse) {
        m_journal.close();
        return named(journalPath, *lock);
    }
    m_journalWritable = true;
    if (m_journal.made()) m_folderDirty = true;
    return std::nullopt;
}

std::optional<FileError> RecordFile::writeNote(const JournalNote& note)
{
    const std::filesystem::path journalPath = journalPathOf(m_path);
    if (auto err = prepareJournal()) return err;
    // Into the place the latest note is not in: cut short, it leaves that one whole.
    const uint64_t sequence = m_sequence + 1;
    const size_t place = m_place ? 1 - *m_place : 0;
    const std::string text = journalText(note, sequence);
    if (auto err = m_journal.writeAt(place * text.size(), text)) return named(journalPath, *err);
    if (m_journal.size().value_or(0) > 2 * text.size())
        if (auto err = m_journal.truncate(2 * text.size())) return named(journalPath, *err);
    if (auto err = m_journal.flush()) return named(journalPath, *err);
    m_sequence = sequence;
    m_place = place;
    // A note in a file just made counts only once the file is there after a power cut.
    if (auto err = syncFolderOnce()) return named(journalPath, *err);
    return std::nullopt;
}

std::optional<FileError> RecordFile::openTorn()
{
    if (m_torn.isOpen()) return std::nullopt;
    const std::filesystem::path tornPath = tornPathOf(m_path);
    m_torn.setWatch(m_watch);
    if (auto err = m_torn.open(tornPath, OsFile::Access::ReadAppend, OsFile::Create::IfMissing, OsFile::Links::Refuse))
        return named(tornPath, *err);
    m_torn.setWatch(m_watch);
    if (auto lock = m_torn.tryLock(); lock && lock->fault == FileFault::InUse) {
        m_torn.close();
        return named(tornPath, *lock);
    }
    return std::nullopt;
}

std::optional<FileError> RecordFile::clearNote()
{
    const std::optional<uint64_t> size = m_file.size();
    if (!size) return named(m_path, ioError());
    if (auto err = writeNote({*size, 0, JournalNote::kNone, 0, bytesBefore(*size), std::nullopt})) return err;
    m_found.reset();
    m_journalDamaged = false;
    m_noteNeeded = false;
    return std::nullopt;
}

std::variant<uint64_t, FileError> RecordFile::setAsideNoted(uint64_t start, std::optional<uint64_t> tornBefore)
{
    const std::optional<uint64_t> size = m_file.size();
    if (!size) return named(m_path, ioError());
    if (!tornBefore) {
        // Noted before the first attempt, so that a set-aside cut off at any step and
        // done again leaves the bytes in NAME.torn once.
        if (auto err = openTorn()) return *err;
        const std::optional<uint64_t> tornLength = m_torn.size();
        if (!tornLength) return named(tornPathOf(m_path), ioError());
        tornBefore = *tornLength;
        m_noteNeeded = true;
        if (auto err = writeNote({start, *size - start, *tornBefore, 0, bytesBefore(start), std::nullopt})) return *err;
    }
    if (auto err = openTorn()) return *err;
    return setAsideTornTail(m_file, m_torn, start, *tornBefore);
}

std::variant<RecordFile::Recovery, FileError> RecordFile::recoverTornRecord()
{
    if (!exists() || m_writeError || !m_journal.isOpen()) return Recovery{};
    const std::optional<uint64_t> size = m_file.size();
    if (!size) return named(m_path, ioError());
    const uint64_t S = *size;

    auto served = [&](uint64_t moved, bool unfit) -> std::variant<Recovery, FileError> {
        if (auto err = clearNote()) return *err;
        return Recovery{moved, unfit};
    };
    auto setAside = [&](uint64_t start, std::optional<uint64_t> tornBefore,
                        bool unfit) -> std::variant<Recovery, FileError> {
        auto moved = setAsideNoted(start, tornBefore);
        if (auto* err = std::get_if<FileError>(&moved)) return *err;
        return served(std::get<uint64_t>(moved), unfit);
    };
    // Whole lines of a file that may not be ours stay: only bytes after its last CR LF.
    auto unfit = [&]() -> std::variant<Recovery, FileError> {
        const uint64_t lineEnd = endOfLastLine();
        if (lineEnd >= S) return served(0, true);
        return setAside(lineEnd, std::nullopt, true);
    };

    if (!m_found) {
        if (!m_journalDamaged) return Recovery{};
        // A damaged note: a power cut while it was rewritten leaves whole records behind
        // it, which stay as they are; anything else is not known to be ours.
        if (endOfLastLine() >= S) return served(0, false);
        return unfit();
    }
    const JournalNote note = *m_found;
    if (note.length == 0) return served(0, false);
    const bool matched =
        note.file ? m_file.identity() == note.file : S >= note.start && bytesBefore(note.start) == note.before;
    if (!matched) return unfit();
    if (note.tornBefore != JournalNote::kNone) {
        // A set-aside cut off: done again, once.
        if (S <= note.start) return served(0, false);
        return setAside(note.start, note.tornBefore, false);
    }
    // A record whose length reached the device but not all of its bytes (a file system
    // may show the new length with zeros after a power cut) does not end its line.
    if (S == note.start + note.length && note.length >= 2 && !endsLine(S))
        return setAside(note.start, std::nullopt, false);
    if (S == note.start || S == note.start + note.length) return served(0, false);
    if (note.start < S && S < note.start + note.length) return setAside(note.start, std::nullopt, false);
    return unfit(); // grown past the record: another program wrote to it since
}

bool RecordFile::endsLine(uint64_t at) const
{
    char end[2] = {};
    const auto got = m_file.readAt(at - 2, end, 2);
    return std::holds_alternative<size_t>(got) && std::get<size_t>(got) == 2 && end[0] == '\r' && end[1] == '\n';
}

uint64_t RecordFile::endOfLastLine() const
{
    const uint64_t size = m_file.size().value_or(0);
    std::vector<char> block(static_cast<size_t>(std::min<uint64_t>(size, 64 * 1024)));
    char next = 0; // the byte after the block read, when there is one
    bool haveNext = false;
    for (uint64_t end = size; end > 0;) {
        const uint64_t from = end > block.size() ? end - block.size() : 0;
        const auto n = static_cast<size_t>(end - from);
        const auto got = m_file.readAt(from, block.data(), n);
        if (!std::holds_alternative<size_t>(got) || std::get<size_t>(got) != n) return size;
        for (size_t i = n; i-- > 0;) {
            const bool lf = i + 1 < n ? block[i + 1] == '\n' : haveNext && next == '\n';
            if (block[i] == '\r' && lf) return from + i + 2;
        }
        next = block[0];
        haveNext = true;
        end = from;
    }
    return 0;
}

std::optional<FileError> RecordFile::noteKeepAs(uint64_t n)
{
    const uint64_t size = m_file.isOpen() ? m_file.size().value_or(0) : 0;
    m_noteNeeded = true;
    if (auto err = writeNote(
            {size, 0, JournalNote::kNone, n, m_file.isOpen() ? bytesBefore(size) : std::string(), std::nullopt}))
        return err;
    m_noteNeeded = n != 0;
    m_found.reset();
    m_journalDamaged = false;
    return std::nullopt;
}

std::optional<FileError> RecordFile::keepAside(const std::filesystem::path& to)
{
    if (!m_file.isOpen()) return std::nullopt;
    if (auto err = m_file.renameTo(to)) return named(m_path, *err);
    m_file.close();
    m_writeError.reset();
    return std::nullopt;
}

std::optional<FileError> RecordFile::openAtEnd()
{
    if (!m_file.isOpen()) {
        if (auto err = makeHeld(m_file, m_path, m_watch)) return *err;
        m_folderDirty = true;
    }
    const std::optional<uint64_t> size = m_file.size();
    if (!size) return named(m_path, ioError());
    m_end = *size;
    m_tail = bytesBefore(m_end);
    return std::nullopt;
}

std::optional<FileError> RecordFile::startWithoutJournal()
{
    if (m_writeError) return *m_writeError;
    if (auto err = openAtEnd()) return err;
    if (auto err = syncFolderOnce()) return named(m_path, *err);
    m_started = true;
    return std::nullopt;
}

std::optional<FileError> RecordFile::start()
{
    if (m_writeError) return *m_writeError;
    // The note first: a file whose note cannot be made is refused before it is made.
    if (auto err = prepareJournal()) return err;
    if (auto err = openAtEnd()) return err;
    // A note left from the file kept aside or from another file must not be read as
    // this file's.
    if (m_found || m_journalDamaged) {
        if (auto err = writeNote({m_end, 0, JournalNote::kNone, 0, m_tail, std::nullopt})) return err;
        m_found.reset();
        m_journalDamaged = false;
        m_noteNeeded = false;
    }
    if (auto err = syncFolderOnce()) return named(m_path, *err);
    m_started = true;
    return std::nullopt;
}

std::optional<FileError> RecordFile::writeLine(std::string_view line)
{
    if (!m_started) return FileError{FileFault::Other, std::strerror(EBADF)};
    std::string out;
    out.reserve(line.size() + 2);
    out.append(line);
    out.append("\r\n");
    const uint64_t at = m_file.size().value_or(m_end);
    if (at != m_end) m_tail = bytesBefore(at);
    // The note goes first, and is on the device: a power cut from here on leaves either
    // nothing of the record or a note that tells the next run where its unfinished
    // bytes begin.
    m_noteNeeded = true;
    if (auto err = writeNote({at, out.size(), JournalNote::kNone, 0, m_tail, std::nullopt})) return err;
    if (auto err = m_file.appendWhole(out)) return *err;
    if (auto err = m_file.flush()) {
        // Not on the device, so not written: it is not counted, and nothing of it stays
        // to be counted later.
        if (m_file.truncate(at)) { /* the note stays for the next run */
        }
        return *err;
    }
    m_noteNeeded = false;
    m_end = at + out.size();
    m_tail.append(out);
    if (m_tail.size() > JournalNote::kBeforeBytes) m_tail.erase(0, m_tail.size() - JournalNote::kBeforeBytes);
    return std::nullopt;
}

std::variant<uint64_t, FileError> RecordFile::setAsideTail(uint64_t wholeLength)
{
    const std::optional<uint64_t> size = m_file.size();
    if (!size) return named(m_path, ioError());
    std::optional<uint64_t> tornBefore;
    if (m_found && m_found->tornBefore != JournalNote::kNone && m_found->start == wholeLength &&
        m_found->before == bytesBefore(wholeLength))
        tornBefore = m_found->tornBefore; // a set-aside of this very tail was cut off
    uint64_t moved = 0;
    if (*size > wholeLength) {
        auto r = setAsideNoted(wholeLength, tornBefore);
        if (std::holds_alternative<FileError>(r)) return r;
        moved = std::get<uint64_t>(r);
    }
    if (m_found || m_noteNeeded)
        if (auto err = clearNote()) return *err;
    m_noteNeeded = false;
    m_end = wholeLength;
    m_tail = bytesBefore(wholeLength);
    return moved;
}

std::optional<FileError> RecordFile::startAfresh()
{
    uint64_t n = 1;
    while (somethingAt(numberedPathOf(m_path, n))) ++n;
    const std::filesystem::path to = numberedPathOf(m_path, n);
    m_started = false;
    if (auto err = keepAside(to)) return err;
    m_folderDirty = true;
    m_keptAs = to;
    // A note of the old file's set-aside is no note of the new one's.
    if (m_journal.isOpen() && (m_found || m_journalDamaged))
        if (auto err = writeNote({0, 0, JournalNote::kNone, 0, {}, std::nullopt})) return err;
    m_found.reset();
    m_journalDamaged = false;
    m_noteNeeded = false;
    return startWithoutJournal();
}

void RecordFile::close()
{
    if (m_journal.isOpen() && m_journalWritable && !m_noteNeeded) {
        // Nothing under way: no note for a later run to act on.
        m_journal.close();
        if (!removeRegularFile(journalPathOf(m_path), m_watch)) m_folderDirty = true;
    }
    if (m_folderDirty && !m_path.empty())
        if (syncFolder(folderOf(m_path), m_watch)) { /* a note left over is harmless */
        }
    m_journal.close();
    m_torn.close();
    m_file.close();
    m_found.reset();
    m_keptAs.reset();
    m_writeError.reset();
    m_journalDamaged = false;
    m_journalWritable = false;
    m_noteNeeded = false;
    m_started = false;
    m_folderDirty = false;
    m_end = 0;
    m_sequence = 0;
    m_place.reset();
    m_tail.clear();
}

void RecordFile::discardIfUnused()
{
    if (m_file.isOpen() && m_file.made() && m_file.size() == uint64_t{0}) {
        m_file.close();
        if (removeRegularFile(m_path, m_watch)) { /* an empty file left is harmless */
        }
        m_folderDirty = true;
    }
    close();
}

} // namespace tarvel
