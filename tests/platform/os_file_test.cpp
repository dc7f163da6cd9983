// The operating system's file calls: only regular files are opened (a folder or a named
// pipe is refused at once, never waited on), the run's exclusive lock, bounded
// whole-file reads and whole-file replacement.
#include "platform/os_file.h"
#include "support/files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarvel {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempFolder;
using test::writeFile;

// The named pipe has no writer, so a plain blocking open of it for reading would hang. A test run
// that finishes shows that every open here fails before it blocks.
TEST(OsFile, FoldersAndPipesAreRefusedWithoutWaiting)
{
    TempFolder dir;
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    for (const char* name : {"folder", "pipe"}) {
        SCOPED_TRACE(name);
        const fs::path path = dir / name;
        // Three accesses times two create modes gives six opens per name, twelve in all. IfMissing
        // must not turn an existing folder or pipe into a file.
        for (auto access : {OsFile::Access::Read, OsFile::Access::ReadAppend, OsFile::Access::ReadWrite}) {
            for (auto create : {OsFile::Create::No, OsFile::Create::IfMissing}) {
                OsFile f;
                const auto err = f.open(path, access, create);
                ASSERT_TRUE(err.has_value());
                EXPECT_EQ(err->fault, FileFault::NotRegular);
                EXPECT_FALSE(f.isOpen());
            }
        }
        // The whole-file helpers must report the same NotRegular fault. The 1000-byte bound plays
        // no part in the refusal.
        auto read = readWholeFile(path, 1000);
        ASSERT_TRUE(std::holds_alternative<FileError>(read));
        EXPECT_EQ(std::get<FileError>(read).fault, FileFault::NotRegular);
        const auto replaced = replaceWholeFile(path, "x");
        ASSERT_TRUE(replaced.has_value());
        EXPECT_EQ(replaced->fault, FileFault::NotRegular);
        // Removal is expected to fail as well, and the checks after the loop confirm that both
        // entries still exist.
        EXPECT_TRUE(removeRegularFile(path).has_value());
    }
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));

    // A missing path opened with Create::No must give Missing, not NotRegular, so the two faults
    // stay apart.
    OsFile f;
    const auto missing = f.open(dir / "none", OsFile::Access::Read, OsFile::Create::No);
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->fault, FileFault::Missing);
}

TEST(OsFile, TheLockHoldsAgainstEveryOtherOpenOfTheFile)
{
    TempFolder dir;
    const fs::path path = dir / "EXAM.dat";
    OsFile first, second;
    ASSERT_FALSE(first.open(path, OsFile::Access::ReadAppend, OsFile::Create::IfMissing));
    // open and tryLock return a value that is false when there is no error. So ASSERT_FALSE here
    // means the call succeeded.
    ASSERT_FALSE(first.tryLock());
    // Another open in the same process, through another name of the same file.
    ASSERT_EQ(::symlink(path.c_str(), (dir / "link").c_str()), 0);
    // The second open goes through a symlink in the same process. A lock that the same process
    // could take twice would let this tryLock succeed instead of giving InUse.
    ASSERT_FALSE(second.open(dir / "link", OsFile::Access::Read, OsFile::Create::No));
    const auto held = second.tryLock();
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(held->fault, FileFault::InUse);

    // Another process.
    const pid_t pid = ::fork();
    // In the child, exit status 2 means the open failed, 0 means the lock was refused with InUse,
    // and 1 means anything else. _exit leaves without running the copied test state's teardown.
    if (pid == 0) {
        OsFile f;
        if (f.open(path, OsFile::Access::ReadAppend, OsFile::Create::No)) ::_exit(2);
        const auto err = f.tryLock();
        ::_exit(err && err->fault == FileFault::InUse ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another process took the lock";

    // Closing the first holder must release the lock, so the second object, still open, can now
    // take it.
    first.close();
    EXPECT_FALSE(second.tryLock()) << "the lock outlived its file";
}

// A 100-byte file read with a bound of 100 comes back whole. With a bound of 99 it is TooLarge,
// and a bound of 0 still reads an empty file.
TEST(OsFile, WholeFileReadsAreBounded)
{
    TempFolder dir;
    writeFile(dir / "f", std::string(100, 'x'));
    auto atBound = readWholeFile(dir / "f", 100);
    ASSERT_TRUE(std::holds_alternative<std::string>(atBound));
    EXPECT_EQ(std::get<std::string>(atBound), std::string(100, 'x'));
    auto beyond = readWholeFile(dir / "f", 99);
    ASSERT_TRUE(std::holds_alternative<FileError>(beyond));
    EXPECT_EQ(std::get<FileError>(beyond).fault, FileFault::TooLarge);
    writeFile(dir / "empty", "");
    auto empty = readWholeFile(dir / "empty", 0);
    ASSERT_TRUE(std::holds_alternative<std::string>(empty));
    EXPECT_EQ(std::get<std::string>(empty), "");
}

// Replacing must overwrite an existing file and also create a missing one. Exactly two entries
// afterwards means nothing else is left in the folder.
TEST(OsFile, ReplacingAFileLeavesNothingElseBehind)
{
    TempFolder dir;
    writeFile(dir / "sekonic.ini", "old");
    ASSERT_FALSE(replaceWholeFile(dir / "sekonic.ini", "new"));
    EXPECT_EQ(readFile(dir / "sekonic.ini"), "new");
    ASSERT_FALSE(replaceWholeFile(dir / "made.ini", "made"));
    EXPECT_EQ(readFile(dir / "made.ini"), "made");
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 2u);
    // A missing parent folder gives an error.
    EXPECT_TRUE(replaceWholeFile(dir / "no-such-folder" / "x", "x").has_value());
}

} // namespace
} // namespace tarvel
