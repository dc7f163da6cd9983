// Record files as a killed run leaves them: the note beside the file decides what is an
// unfinished record (set aside into NAME.torn, the file cut back) and what is not ours
// to cut. Each case builds the file and its note as a kill at that moment would.
#include "output/record_file.h"
#include "support/files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempFolder;
using test::writeFile;

const std::string kWhole = "AAAA\r\nBBBB\r\n"; // 12 bytes of whole records

FileIdentity identityOf(const fs::path& file)
{
    OsFile f;
    EXPECT_FALSE(f.open(file, OsFile::Access::Read, OsFile::Create::No));
    return f.identity().value_or(FileIdentity{});
}

struct RecoveryCase {
    const char* name;
    std::string file;                // the data file's bytes
    std::optional<JournalNote> note; // the note's file identity is filled in
    bool foreignNote;                // the note names another file
    std::string noteText;            // written as it stands instead of `note`, when not empty
    std::string tornBefore;
    std::string fileAfter;
    std::string tornAfter;
    uint64_t moved;
};

TEST(RecordFileRecovery, OnlyAnUnfinishedRecordOfOurOwnIsSetAside)
{
    const auto none = JournalNote::kNone;
    const RecoveryCase cases[] = {
        {"unfinished record", kWhole + "CCC", JournalNote{{}, 12, 6, none}, false, "", "", kWhole, "CCC", 3},
        {"appended after earlier tails", kWhole + "CCC", JournalNote{{}, 12, 6, none}, false, "", "XY", kWhole, "XYCCC",
         3},
        // A set-aside killed after copying part of the tail: the copy goes, the tail once.
        {"set-aside cut short", kWhole + "CCC", JournalNote{{}, 12, 6, 2}, false, "", "XYCC", kWhole, "XYCCC", 3},
        {"set-aside cut short after the copy", kWhole + "CCC", JournalNote{{}, 12, 6, 2}, false, "", "XYCCC", kWhole,
         "XYCCC", 3},
        {"record written whole", kWhole + "CCCC\r\n", JournalNote{{}, 12, 6, none}, false, "", "", kWhole + "CCCC\r\n",
         "", 0},
        {"nothing of the record written", kWhole, JournalNote{{}, 12, 6, none}, false, "", "", kWhole, "", 0},
        {"no note", kWhole + "CCC", std::nullopt, false, "", "", kWhole + "CCC", "", 0},
        {"note of another file", kWhole + "CCC", JournalNote{{}, 12, 6, none}, true, "", "", kWhole + "CCC", "", 0},
        {"damaged note", kWhole + "CCC", std::nullopt, false, "tarvel-journal 1 garbage\r\n", "", kWhole + "CCC", "",
         0},
        {"added to by another program", kWhole + "CCCC\r\nDD", JournalNote{{}, 12, 6, none}, false, "", "",
         kWhole + "CCCC\r\nDD", "", 0},
        {"shortened since", "AAAA", JournalNote{{}, 12, 6, none}, false, "", "", "AAAA", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const fs::path data = dir / "EXAM.dat";
        writeFile(data, c.file);
        if (!c.tornBefore.empty()) writeFile(tornPathOf(data), c.tornBefore);
        if (c.note) {
            JournalNote note = *c.note;
            note.file = identityOf(data);
            if (c.foreignNote) note.file.index += 1;
            writeFile(journalPathOf(data), journalText(note));
            EXPECT_EQ(parseJournal(journalText(note)), note);
        }
        if (!c.noteText.empty()) writeFile(journalPathOf(data), c.noteText);

        RecordFile f;
        ASSERT_FALSE(f.claim(data));
        ASSERT_TRUE(f.exists());
        auto moved = f.recoverTornRecord();
        ASSERT_TRUE(std::holds_alternative<uint64_t>(moved));
        EXPECT_EQ(std::get<uint64_t>(moved), c.moved);
        EXPECT_EQ(readFile(data), c.fileAfter);
        EXPECT_EQ(readFile(tornPathOf(data)), c.tornAfter);
        EXPECT_FALSE(fs::exists(journalPathOf(data))) << "a served note stays";
    }
}

TEST(RecordFileRecovery, ATornFileThatCannotBeWrittenLeavesTheRecordInPlace)
{
    TempFolder dir;
    const fs::path data = dir / "EXAM.dat";
    writeFile(data, kWhole + "CCC");
    writeFile(journalPathOf(data), journalText({identityOf(data), 12, 6, JournalNote::kNone}));
    fs::create_directory(tornPathOf(data));
    RecordFile f;
    ASSERT_FALSE(f.claim(data));
    auto r = f.recoverTornRecord();
    ASSERT_TRUE(std::holds_alternative<FileError>(r));
    EXPECT_NE(std::get<FileError>(r).description.find("EXAM.dat.torn"), std::string::npos);
    EXPECT_EQ(readFile(data), kWhole + "CCC");
    EXPECT_TRUE(fs::exists(journalPathOf(data))) << "the note must stay for the next attempt";
}

TEST(RecordFile, EachRecordIsNotedBeforeItIsWrittenAndTheNoteGoesAtAWholeEnd)
{
    TempFolder dir;
    const fs::path data = dir / "EXAM.dat";
    writeFile(data, kWhole);
    RecordFile f;
    ASSERT_FALSE(f.claim(data));
    ASSERT_FALSE(f.start(RecordFile::Mode::Append));
    auto note = parseJournal(readFile(journalPathOf(data)));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->start, 12u);
    EXPECT_EQ(note->length, 0u);
    ASSERT_FALSE(f.writeLine("CCCCCC"));
    note = parseJournal(readFile(journalPathOf(data)));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->file, identityOf(data));
    EXPECT_EQ(note->start, 12u);
    EXPECT_EQ(note->length, 8u);
    EXPECT_EQ(note->tornBefore, JournalNote::kNone);

    // A second claim on the same file, as a second run in this process would make.
    RecordFile second;
    const auto held = second.claim(data);
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(held->fault, FileFault::InUse);

    f.close();
    EXPECT_EQ(readFile(data), kWhole + "CCCCCC\r\n");
    EXPECT_FALSE(fs::exists(journalPathOf(data)));
    EXPECT_FALSE(second.claim(data)) << "the lock outlived the run";
}

} // namespace
} // namespace tarvel
