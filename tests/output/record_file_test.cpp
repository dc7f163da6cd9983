// Record files as a run cut off (killed, or by a power cut) leaves them: the note beside
// the file decides what is an unfinished record (set aside into NAME.torn, the file cut
// back) and what is not ours to cut. Each case builds the file and its note as a cut at
// that moment would.
#include "output/record_file.h"
#include "support/files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>

namespace tarvel {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempFolder;
using test::writeFile;

const std::string kWhole = "AAAA\r\nBBBB\r\n"; // 12 bytes of whole records

// What recovering the claimed file did, as text, so that a failure shows all of it.
std::string recoveryText(uint64_t moved, bool noteUnfit)
{
    return "moved " + std::to_string(moved) + (noteUnfit ? ", the note did not fit" : "");
}
std::string recoveryOf(RecordFile& f)
{
    const auto r = f.recoverTornRecord();
    if (const auto* err = std::get_if<FileError>(&r)) return "failed: " + err->description;
    const auto& done = std::get<RecordFile::Recovery>(r);
    return recoveryText(done.moved, done.noteUnfit);
}

FileIdentity identityOf(const fs::path& file)
{
    OsFile f;
    EXPECT_FALSE(f.open(file, OsFile::Access::Read, OsFile::Create::No));
    return f.identity().value_or(FileIdentity{});
}

// A note as the first version wrote it: the file by its volume and index.
std::string versionOneNote(FileIdentity id, uint64_t start, uint64_t length, uint64_t tornBefore)
{
    char numbers[128];
    std::snprintf(numbers, sizeof numbers,
                  "%020" PRIu64 " %020" PRIu64 " %020" PRIu64 " %020" PRIu64 " %020" PRIu64 " ", id.volume, id.index,
                  start, length, tornBefore);
    const std::string text = std::string("tarvel-journal 1 ") + numbers;
    uint64_t h = 14695981039346656037ull;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    char sum[17];
    std::snprintf(sum, sizeof sum, "%016" PRIx64, h);
    return text + sum + "\r\n";
}

// A note of this version for a record at start: the bytes before it taken from `file`.
JournalNote noteAt(const std::string& file, uint64_t start, uint64_t length, uint64_t tornBefore = JournalNote::kNone)
{
    const uint64_t from = start > JournalNote::kBeforeBytes ? start - JournalNote::kBeforeBytes : 0;
    return {start, length, tornBefore, 0, file.substr(from, start - from), std::nullopt};
}

struct RecoveryCase {
    const char* name;
    std::string file;       // the data file's bytes
    std::string note;       // the note's text, "" for none
    std::string tornBefore; // NAME.torn before
    std::string fileAfter;
    std::string tornAfter;
    uint64_t moved;
    bool unfit; // reported: the note does not fit the file
};

TEST(RecordFileRecovery, OnlyAnUnfinishedRecordOfOurOwnIsSetAside)
{
    const auto none = JournalNote::kNone;
    const std::string torn = kWhole + "CCC";
    const std::string note = journalText(noteAt(torn, 12, 6));
    // The same record noted in another file of the same length: other bytes before it.
    const std::string otherFile = "AAAA\r\nBBBX\r\nCCC";
    const RecoveryCase cases[] = {
        {"unfinished record", torn, note, "", kWhole, "CCC", 3, false},
        {"appended after earlier tails", torn, note, "XY", kWhole, "XYCCC", 3, false},
        // A set-aside cut off after copying part of the tail: the copy goes, the tail once.
        {"set-aside cut short", torn, journalText(noteAt(torn, 12, 3, 2)), "XYCC", kWhole, "XYCCC", 3, false},
        {"set-aside cut short after the copy", torn, journalText(noteAt(torn, 12, 3, 2)), "XYCCC", kWhole, "XYCCC", 3,
         false},
        {"set-aside cut short after the cut", kWhole, journalText(noteAt(torn, 12, 3, 2)), "XYCCC", kWhole, "XYCCC", 0,
         false},
        {"record written whole", kWhole + "CCCC\r\n", note, "", kWhole + "CCCC\r\n", "", 0, false},
        {"nothing of the record written", kWhole, note, "", kWhole, "", 0, false},
        {"no record under way", torn, journalText(noteAt(torn, 15, 0)), "", torn, "", 0, false},
        {"no note", torn, "", "", torn, "", 0, false},
        // Notes that do not fit: reported, and only bytes after the last CR LF go.
        {"note of another file", torn, journalText(noteAt(otherFile, 12, 6)), "", kWhole, "CCC", 3, true},
        {"damaged note", torn, "tarvel-journal 2 garbage\r\n", "", kWhole, "CCC", 3, true},
        {"damaged note, whole records", kWhole, "tarvel-journal 2 garbage\r\n", "", kWhole, "", 0, false},
        {"added to by another program", kWhole + "CCCC\r\nDD", note, "", kWhole + "CCCC\r\n", "DD", 2, true},
        {"shortened to whole lines", "AAAA\r\n", note, "", "AAAA\r\n", "", 0, true},
        {"shortened inside a line", "AAAA\r\nBB", note, "", "AAAA\r\n", "BB", 2, true},
        {"a line cut inside its CR LF", kWhole + "CC\r", note, "", kWhole, "CC\r", 3, false},
        {"note of another file, CR LF last", "ZZZZ\r\nYYYY\r\n", note, "", "ZZZZ\r\nYYYY\r\n", "", 0, true},
        {"version 1 note of another file", torn, versionOneNote({1, 2}, 12, 6, none), "", kWhole, "CCC", 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const fs::path data = dir / "EXAM.dat";
        writeFile(data, c.file);
        if (!c.tornBefore.empty()) writeFile(tornPathOf(data), c.tornBefore);
        if (!c.note.empty()) writeFile(journalPathOf(data), c.note);

        RecordFile f;
        ASSERT_FALSE(f.claim(data));
        ASSERT_TRUE(f.exists());
        EXPECT_EQ(recoveryOf(f), recoveryText(c.moved, c.unfit));
        EXPECT_EQ(readFile(data), c.fileAfter);
        EXPECT_EQ(readFile(tornPathOf(data)), c.tornAfter);
        f.close();
        EXPECT_FALSE(fs::exists(journalPathOf(data))) << "a served note stays";
    }
}

TEST(RecordFileRecovery, VersionOneNotesOfTheFileItselfAreStillRead)
{
    TempFolder dir;
    const fs::path data = dir / "EXAM.dat";
    writeFile(data, kWhole + "CCC");
    writeFile(tornPathOf(data), "XYCC");
    writeFile(journalPathOf(data), versionOneNote(identityOf(data), 12, 6, 2));
    RecordFile f;
    ASSERT_FALSE(f.claim(data));
    EXPECT_EQ(recoveryOf(f), recoveryText(3, false));
    EXPECT_EQ(readFile(data), kWhole);
    EXPECT_EQ(readFile(tornPathOf(data)), "XYCCC");
}

// A folder copied (a backup restored, a folder moved to another disk) gives every file
// a new identity: the note still finds its record by what the copy keeps.
TEST(RecordFileRecovery, ANoteFindsItsRecordInACopiedFolder)
{
    TempFolder dir;
    const fs::path original = dir / "first";
    fs::create_directory(original);
    RecordFile writer;
    ASSERT_FALSE(writer.claim(original / "EXAM.dat"));
    ASSERT_FALSE(writer.start());
    ASSERT_FALSE(writer.writeLine("AAAA"));
    ASSERT_FALSE(writer.writeLine("BBBB"));
    ASSERT_FALSE(writer.writeLine(std::string(50, 'C')));
    // Cut off inside the third record: its note stays, 20 of its bytes are there.
    const std::string note = readFile(journalPathOf(original / "EXAM.dat"));
    writer.file().truncate(12 + 20);
    const std::string bytes = readFile(original / "EXAM.dat");
    writer.close();
    writeFile(journalPathOf(original / "EXAM.dat"), note);

    fs::copy(original, dir / "copy", fs::copy_options::recursive);
    const fs::path data = dir / "copy" / "EXAM.dat";
    ASSERT_NE(identityOf(data), identityOf(original / "EXAM.dat"));
    RecordFile f;
    ASSERT_FALSE(f.claim(data));
    EXPECT_EQ(recoveryOf(f), recoveryText(20, false));
    EXPECT_EQ(readFile(data), kWhole);
    EXPECT_EQ(readFile(tornPathOf(data)), bytes.substr(12));
}

TEST(RecordFileRecovery, ATornFileThatCannotBeWrittenLeavesTheRecordInPlace)
{
    TempFolder dir;
    const fs::path data = dir / "EXAM.dat";
    writeFile(data, kWhole + "CCC");
    writeFile(journalPathOf(data), journalText(noteAt(kWhole, 12, 6)));
    fs::create_directory(tornPathOf(data));
    RecordFile f;
    const auto refused = f.claim(data);
    ASSERT_TRUE(refused.has_value()) << "a folder in the torn file's place";
    EXPECT_EQ(refused->file, tornPathOf(data));
    EXPECT_EQ(refused->error.fault, FileFault::NotRegular);
    fs::remove(tornPathOf(data));
    fs::create_directory(dir / "elsewhere");
    std::error_code linked;
    fs::create_symlink(dir / "elsewhere" / "torn", tornPathOf(data), linked);
    if (!linked) { // (a system without symbolic links has none to plant)
        ASSERT_TRUE(f.claim(data).has_value()) << "a link in the torn file's place";
        fs::remove(tornPathOf(data));
    }

    // The torn file cannot be made: the folder may not be written.
    RecordFile g;
    ASSERT_FALSE(g.claim(data));
    fs::permissions(dir.path(), fs::perms::owner_write, fs::perm_options::remove);
    auto r = g.recoverTornRecord();
    fs::permissions(dir.path(), fs::perms::owner_write, fs::perm_options::add);
    if (std::holds_alternative<RecordFile::Recovery>(r)) GTEST_SKIP() << "permissions are not enforced here";
    EXPECT_NE(std::get<FileError>(r).description.find("EXAM.dat.torn"), std::string::npos);
    EXPECT_EQ(readFile(data), kWhole + "CCC");
    g.close();
    EXPECT_TRUE(fs::exists(journalPathOf(data))) << "the note must stay for the next attempt";
}

TEST(RecordFile, EachRecordIsNotedOnTheDeviceBeforeItIsWrittenAndTheNoteGoesAtAWholeEnd)
{
    TempFolder dir;
    const fs::path data = dir / "EXAM.dat";
    writeFile(data, kWhole);
    RecordFile f;
    ASSERT_FALSE(f.claim(data));
    ASSERT_FALSE(f.start());
    ASSERT_FALSE(f.writeLine("CCCCCC"));
    const auto stored = latestNote(readFile(journalPathOf(data)));
    ASSERT_TRUE(stored);
    const auto note = &stored->note;
    EXPECT_EQ(note->start, 12u);
    EXPECT_EQ(note->length, 8u);
    EXPECT_EQ(note->before, kWhole);
    EXPECT_EQ(note->tornBefore, JournalNote::kNone);
    EXPECT_FALSE(note->file);

    // A second claim on the same file, as a second run in this process would make, and
    // one on its note or torn file, as a run whose data file is one of them would.
    for (const fs::path& other : {data, journalPathOf(data)}) {
        RecordFile second;
        const auto held = second.claim(other);
        ASSERT_TRUE(held.has_value()) << other;
        EXPECT_EQ(held->error.fault, FileFault::InUse);
    }

    f.close();
    EXPECT_EQ(readFile(data), kWhole + "CCCCCC\r\n");
    EXPECT_FALSE(fs::exists(journalPathOf(data)));
    RecordFile second;
    EXPECT_FALSE(second.claim(data)) << "the lock outlived the run";
}

TEST(RecordFile, NotesOfTheTwoVersionsReadBackAsWritten)
{
    const JournalNote notes[] = {
        {0, 0, JournalNote::kNone, 0, "", std::nullopt},
        {12, 8, 3, 0, std::string("A\0\xFF\r\n", 5), std::nullopt},
        {UINT64_MAX - 1, 1, JournalNote::kNone, 7, std::string(32, 'x'), std::nullopt},
    };
    for (const JournalNote& n : notes) {
        EXPECT_EQ(parseJournal(journalText(n)), n);
        EXPECT_EQ(journalText(n).size(), journalText(notes[0]).size()) << "rewritten in place, one length";
    }
    JournalNote longer = notes[2];
    longer.before = std::string(40, 'y') + std::string(32, 'x');
    EXPECT_EQ(parseJournal(journalText(longer)), notes[2]) << "only the last bytes before are kept";
    const auto v1 = parseJournal(versionOneNote({5, 6}, 12, 8, JournalNote::kNone));
    ASSERT_TRUE(v1);
    EXPECT_EQ(v1->file, (FileIdentity{5, 6}));
    EXPECT_EQ(v1->start, 12u);
    std::string damaged = journalText(notes[1]);
    damaged[30] = '9';
    EXPECT_FALSE(parseJournal(damaged));

    // A note file: the later of its two notes counts; one cut short while it was
    // written leaves the one before it.
    const std::string first = journalText(notes[1], 9), second = journalText(notes[2], 10);
    ASSERT_EQ(first.size(), journalNoteLength());
    EXPECT_EQ(latestNote(first + second)->note, notes[2]);
    EXPECT_EQ(latestNote(first + second)->place, 1u);
    EXPECT_EQ(latestNote(first + second.substr(0, 90))->note, notes[1]);
    EXPECT_EQ(latestNote(first + std::string(second.size(), '\0'))->note, notes[1]);
    EXPECT_EQ(latestNote(journalText(notes[0], 11) + second)->note, notes[0]);
    EXPECT_EQ(latestNote(versionOneNote({5, 6}, 12, 8, 3))->note.tornBefore, 3u);
    EXPECT_FALSE(latestNote(damaged + damaged));
}

// The capture's torn tail: noted before it is moved, so that a set-aside cut off after
// the copy and done again by the next run leaves it in NAME.torn once.
TEST(RecordFile, ATailSetAsideTwiceIsKeptOnce)
{
    TempFolder dir;
    const fs::path cap = dir / "EXAM.dat.cap";
    const std::string whole(100, 'W');
    writeFile(cap, whole + "tail");
    writeFile(tornPathOf(cap), "old");
    {
        RecordFile f;
        ASSERT_FALSE(f.claim(cap));
        ASSERT_FALSE(f.startWithoutJournal());
        auto moved = f.setAsideTail(100);
        ASSERT_TRUE(std::holds_alternative<uint64_t>(moved));
        EXPECT_EQ(std::get<uint64_t>(moved), 4u);
    }
    EXPECT_EQ(readFile(cap), whole);
    EXPECT_EQ(readFile(tornPathOf(cap)), "oldtail");
    EXPECT_FALSE(fs::exists(journalPathOf(cap)));

    // Cut off after the copy, before the cut: the note names the length before.
    writeFile(cap, whole + "tail");
    writeFile(journalPathOf(cap), journalText(noteAt(whole, 100, 4, 3)));
    RecordFile f;
    ASSERT_FALSE(f.claim(cap));
    ASSERT_FALSE(f.startWithoutJournal());
    auto moved = f.setAsideTail(100);
    ASSERT_TRUE(std::holds_alternative<uint64_t>(moved));
    f.close();
    EXPECT_EQ(readFile(cap), whole);
    EXPECT_EQ(readFile(tornPathOf(cap)), "oldtail");
    EXPECT_FALSE(fs::exists(journalPathOf(cap)));
}

TEST(RecordFile, KeptAsideByRenameWhileHeld)
{
    TempFolder dir;
    const fs::path data = dir / "EXAM.dat";
    writeFile(data, kWhole);
    writeFile(numberedPathOf(data, 1), "someone's");
    RecordFile f;
    ASSERT_FALSE(f.claim(data));
    const auto taken = f.keepAside(numberedPathOf(data, 1));
    ASSERT_TRUE(taken.has_value()) << "a file under the new name is never replaced";
    EXPECT_EQ(readFile(numberedPathOf(data, 1)), "someone's");
    ASSERT_FALSE(f.keepAside(numberedPathOf(data, 2)));
    EXPECT_FALSE(f.exists());
    EXPECT_EQ(readFile(numberedPathOf(data, 2)), kWhole);
    ASSERT_FALSE(f.start());
    ASSERT_FALSE(f.writeLine("NEW"));
    f.close();
    EXPECT_EQ(readFile(data), "NEW\r\n");
    EXPECT_EQ(readFile(numberedPathOf(data, 2)), kWhole);
}

} // namespace
} // namespace tarvel
