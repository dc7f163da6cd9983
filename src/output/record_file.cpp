#include "output/record_file.h"

#include <array>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

namespace tarvel {
namespace {

constexpr std::string_view kJournalHead = "tarvel-journal 1 ";
// Head, five numbers of 20 digits and a check sum of 16 hexadecimal digits, each
// followed by one blank but the last, which is followed by CR LF.
constexpr size_t kJournalNumbers = 5;
constexpr size_t kJournalLength = kJournalHead.size() + kJournalNumbers * 21 + 16 + 2;
constexpr size_t kCopyBlock = size_t{1} << 20;

uint64_t checkSum(std::string_view text)
{
    uint64_t h = 14695981039346656037ull; // FNV-1a
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

std::optional<uint64_t> digits(std::string_view text)
{
    if (text.empty()) return std::nullopt;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const uint64_t d = static_cast<uint64_t>(c - '0');
        if (v > (UINT64_MAX - d) / 10) return std::nullopt;
        v = v * 10 + d;
    }
    return v;
}

FileError named(const std::filesystem::path& path, FileError err)
{
    err.description = path.filename().string() + ": " + err.description;
    return err;
}

} // namespace

std::filesystem::path journalPathOf(const std::filesystem::path& file)
{
    std::filesystem::path p = file;
    p += ".jrn";
    return p;
}

std::filesystem::path tornPathOf(const std::filesystem::path& file)
{
    std::filesystem::path p = file;
    p += ".torn";
    return p;
}

std::string journalText(const JournalNote& note)
{
    std::array<char, kJournalLength + 1> buf{};
    const int n = std::snprintf(buf.data(), buf.size(),
                                "%020" PRIu64 " %020" PRIu64 " %020" PRIu64 " %020" PRIu64 " %020" PRIu64 " ",
                                note.file.volume, note.file.index, note.start, note.length, note.tornBefore);
    std::string text = std::string(kJournalHead) + std::string(buf.data(), static_cast<size_t>(n));
    std::snprintf(buf.data(), buf.size(), "%016" PRIx64 "\r\n", checkSum(text));
    return text + buf.data();
}

std::optional<JournalNote> parseJournal(std::string_view text)
{
    if (text.size() != kJournalLength || text.substr(0, kJournalHead.size()) != kJournalHead) return std::nullopt;
    if (text.substr(kJournalLength - 2) != "\r\n") return std::nullopt;
    const std::string_view body = text.substr(0, kJournalLength - 18);
    std::array<char, 17> sum{};
    std::snprintf(sum.data(), sum.size(), "%016" PRIx64, checkSum(body));
    if (text.substr(kJournalLength - 18, 16) != std::string_view(sum.data(), 16)) return std::nullopt;
    std::array<uint64_t, kJournalNumbers> v{};
    std::string_view rest = body.substr(kJournalHead.size());
    for (uint64_t& value : v) {
        if (rest.size() < 21 || rest[20] != ' ') return std::nullopt;
        const auto d = digits(rest.substr(0, 20));
        if (!d) return std::nullopt;
        value = *d;
        rest.remove_prefix(21);
    }
    return JournalNote{{v[0], v[1]}, v[2], v[3], v[4]};
}

std::variant<uint64_t, FileError> tornLengthOf(const std::filesystem::path& file)
{
    const std::filesystem::path tornPath = tornPathOf(file);
    OsFile torn;
    if (auto err = torn.open(tornPath, OsFile::Access::Read, OsFile::Create::No))
        return err->fault == FileFault::Missing ? std::variant<uint64_t, FileError>(uint64_t{0})
                                                : named(tornPath, *err);
    if (auto size = torn.size()) return *size;
    return named(tornPath, {FileFault::Other, std::strerror(EIO)});
}

std::variant<uint64_t, FileError> setAsideTornTail(OsFile& file, uint64_t wholeLength,
                                                   std::optional<uint64_t> tornLengthBefore)
{
    const std::optional<uint64_t> size = file.size();
    if (!size) return FileError{FileFault::Other, std::strerror(EIO)};
    if (*size <= wholeLength) return uint64_t{0};

    const std::filesystem::path tornPath = tornPathOf(file.path());
    OsFile torn;
    if (auto err = torn.open(tornPath, OsFile::Access::ReadAppend, OsFile::Create::IfMissing))
        return named(tornPath, *err);
    std::optional<uint64_t> tornBefore = torn.size();
    if (!tornBefore) return named(tornPath, {FileFault::Other, std::strerror(EIO)});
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
    if (auto err = torn.flush()) return fail(tornPath, *err);
    if (auto err = file.truncate(wholeLength)) return named(file.path(), *err);
    return *size - wholeLength;
}

std::optional<FileError> RecordFile::claim(const std::filesystem::path& path)
{
    close();
    m_path = path;
    auto err = m_file.open(path, OsFile::Access::ReadAppend, OsFile::Create::No);
    if (err && err->fault == FileFault::Missing) return std::nullopt;
    // NotRegular, or (Windows) another run holding the file open for writing.
    if (err && (err->fault == FileFault::NotRegular || err->fault == FileFault::InUse)) return err;
    m_existed = true;
    if (err) {
        // There, but not to be written (no permission, a read-only device): it is still
        // read back, and start() reports the failure as opening it always did.
        m_writeError = err;
        if (m_file.open(path, OsFile::Access::Read, OsFile::Create::No)) return std::nullopt;
    }
    // Only another holder refuses the run; a file system that has no locks leaves the
    // run unguarded, as it always was.
    if (auto lock = m_file.tryLock(); lock && lock->fault == FileFault::InUse) {
        m_file.close();
        m_existed = false;
        return lock;
    }
    return std::nullopt;
}

std::variant<uint64_t, FileError> RecordFile::recoverTornRecord()
{
    if (!m_existed || m_writeError || !m_file.isOpen()) return uint64_t{0};
    const std::filesystem::path journalPath = journalPathOf(m_path);
    OsFile journal;
    if (journal.open(journalPath, OsFile::Access::ReadWrite, OsFile::Create::No))
        return uint64_t{0}; // no note of ours: never cut
    std::array<char, kJournalLength + 1> text{};
    const auto got = journal.readAt(0, text.data(), text.size());
    const size_t n = std::holds_alternative<size_t>(got) ? std::get<size_t>(got) : 0;
    std::optional<JournalNote> note = parseJournal(std::string_view(text.data(), n));
    const std::optional<FileIdentity> id = m_file.identity();
    const std::optional<uint64_t> size = m_file.size();
    uint64_t moved = 0;
    // A note for another file (the file was replaced since) or a file changed outside
    // the note's span (shortened, or added to by another program) is not acted on.
    if (note && id && size && note->file == *id && note->start < *size && *size < note->start + note->length) {
        if (note->tornBefore == JournalNote::kNone) {
            // Noted before the first attempt, so that a kill during the set-aside does
            // not leave the tail in NAME.torn twice.
            const auto tornLength = tornLengthOf(m_path);
            if (auto* err = std::get_if<FileError>(&tornLength)) return *err;
            note->tornBefore = std::get<uint64_t>(tornLength);
            if (auto err = journal.writeAt(0, journalText(*note))) return named(journalPath, *err);
        }
        auto r = setAsideTornTail(m_file, note->start, note->tornBefore);
        if (auto* err = std::get_if<FileError>(&r)) return *err;
        moved = std::get<uint64_t>(r);
    }
    journal.close();
    // The note has served: left behind it could later cut what another program adds.
    if (removeRegularFile(journalPath)) { /* start() rewrites it or says why it cannot */
    }
    return moved;
}

std::optional<FileError> RecordFile::writeNote(uint64_t start, uint64_t length)
{
    if (auto err = m_journal.writeAt(0, journalText({m_identity, start, length})))
        return named(journalPathOf(m_path), *err);
    return std::nullopt;
}

std::filesystem::path keptAsidePathOf(const std::filesystem::path& file)
{
    std::error_code ec;
    for (int n = 1;; ++n) {
        std::filesystem::path candidate = file;
        candidate += "." + std::to_string(n);
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) return candidate;
    }
}

std::variant<std::optional<std::filesystem::path>, FileError> RecordFile::keepAside()
{
    if (!m_existed || !m_file.isOpen() || m_file.size().value_or(0) == 0) return std::nullopt;
    // A copy, not a rename: the file itself stays open and locked for this run.
    OsFile copy;
    std::filesystem::path to;
    for (;;) {
        to = keptAsidePathOf(m_path);
        auto err = copy.open(to, OsFile::Access::ReadAppend, OsFile::Create::New);
        if (!err) break;
        if (err->fault != FileFault::Exists) return named(to, *err);
    }
    // A copy that cannot be made whole is not left behind as if it were one.
    const auto failed = [&](const std::filesystem::path& which, const FileError& err) {
        copy.close();
        if (removeRegularFile(to)) { /* the error below says enough */
        }
        return named(which, err);
    };
    std::vector<char> block(kCopyBlock);
    for (uint64_t at = 0;;) {
        const auto read = m_file.readAt(at, block.data(), block.size());
        if (const auto* err = std::get_if<FileError>(&read)) return failed(m_path, *err);
        const size_t got = std::get<size_t>(read);
        if (got == 0) break;
        if (auto err = copy.appendWhole(std::string_view(block.data(), got))) return failed(to, *err);
        at += got;
    }
    if (auto err = copy.flush()) return failed(to, *err);
    return std::optional<std::filesystem::path>(to);
}

std::optional<FileError> RecordFile::start(Mode mode)
{
    if (m_writeError) return m_writeError;
    if (!m_file.isOpen()) {
        if (auto err = m_file.open(m_path, OsFile::Access::ReadAppend, OsFile::Create::IfMissing)) return err;
        if (auto lock = m_file.tryLock(); lock && lock->fault == FileFault::InUse) {
            m_file.close();
            return lock;
        }
    } else if (mode == Mode::Replace) {
        if (auto err = m_file.truncate(0)) return err;
    }
    const std::filesystem::path journal = journalPathOf(m_path);
    if (auto err = m_journal.open(journal, OsFile::Access::ReadWrite, OsFile::Create::IfMissing))
        return named(journal, *err);
    const std::optional<uint64_t> size = m_file.size();
    const std::optional<FileIdentity> id = m_file.identity();
    if (!size || !id) return FileError{FileFault::Other, std::strerror(EIO)};
    m_end = *size;
    m_identity = *id;
    if (auto err = writeNote(m_end, 0)) return err;
    if (auto err = m_journal.truncate(kJournalLength)) return named(journal, *err);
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
    // The note goes first: a kill from here on leaves either nothing of the record or
    // a note that tells the next run where its unfinished bytes begin.
    if (auto err = writeNote(at, out.size())) return err;
    if (auto err = m_file.appendWhole(out)) return err;
    m_end = at + out.size();
    return std::nullopt;
}

void RecordFile::close()
{
    if (m_started && m_file.size() == m_end) {
        // Every record is whole: nothing for a later run to set aside.
        m_journal.close();
        if (removeRegularFile(journalPathOf(m_path))) { /* a stale note is harmless */
        }
    }
    m_journal.close();
    m_file.close();
    m_writeError.reset();
    m_existed = false;
    m_started = false;
    m_end = 0;
}

} // namespace tarvel
