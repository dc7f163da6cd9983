// The Windows file calls: folders and device names refused, and a run's hold on its
// data file that lets others read it but not write it.
#include "platform/os_file.h"
#include "support/files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

// Windows treats these reserved names as devices, the extension in nul.txt included. Each must be
// refused as NotRegular, like the folder.
TEST(OsFileWindows, FoldersAndDeviceNamesAreRefused)
{
    test::TempFolder dir;
    std::filesystem::create_directory(dir / "folder");
    for (const char* name : {"folder", "COM1", "nul.txt", "CON"}) {
        SCOPED_TRACE(name);
        OsFile f;
        auto err = f.open(dir / name, OsFile::Access::Read, OsFile::Create::No);
        ASSERT_TRUE(err.has_value());
        EXPECT_EQ(err->fault, FileFault::NotRegular);
    }
}

TEST(OsFileWindows, AFileHeldForWritingCanBeReadButNotWrittenByAnother)
{
    test::TempFolder dir;
    const auto path = dir / "EXAM.dat";
    OsFile run;
    ASSERT_FALSE(run.open(path, OsFile::Access::ReadAppend, OsFile::Create::IfMissing));
    EXPECT_FALSE(run.tryLock());
    ASSERT_FALSE(run.appendWhole("A\r\n"));
    ASSERT_FALSE(run.appendWhole("B\r\n"));

    OsFile second;
    // While the run holds the file open, a second open that could write is turned away with InUse.
    auto err = second.open(path, OsFile::Access::ReadAppend, OsFile::Create::No);
    ASSERT_TRUE(err.has_value());
    EXPECT_EQ(err->fault, FileFault::InUse);

    OsFile reader;
    // Opening only to read is still allowed. The 8-byte buffer takes all 6 bytes of "A\r\nB\r\n",
    // and readAt returns how many it read.
    ASSERT_FALSE(reader.open(path, OsFile::Access::Read, OsFile::Create::No));
    char buffer[8] = {};
    auto got = reader.readAt(0, buffer, sizeof buffer);
    ASSERT_TRUE(std::holds_alternative<size_t>(got));
    EXPECT_EQ(std::string(buffer, std::get<size_t>(got)), "A\r\nB\r\n");
    reader.close();

    // Truncating to 3 keeps only "A\r\n", and size is read through the same holder.
    ASSERT_FALSE(run.truncate(3));
    EXPECT_EQ(run.size(), 3u);
    run.close();
    // Once the run closes its file, the same second object can open it to write.
    EXPECT_FALSE(second.open(path, OsFile::Access::ReadAppend, OsFile::Create::No)) << "free again";
}

TEST(OsFileWindows, WholeFilesAreReadBoundedAndReplacedInOneMove)
{
    test::TempFolder dir;
    const auto path = dir / "sekonic.ini";
    // The second replacement's bytes must win. The 5-byte result is then read whole with a bound
    // of 100 and is TooLarge with a bound of 2.
    ASSERT_FALSE(replaceWholeFile(path, " 2 \r\n"));
    ASSERT_FALSE(replaceWholeFile(path, " 0 \r\n"));
    auto bytes = readWholeFile(path, 100);
    ASSERT_TRUE(std::holds_alternative<std::string>(bytes));
    EXPECT_EQ(std::get<std::string>(bytes), " 0 \r\n");
    auto big = readWholeFile(path, 2);
    ASSERT_TRUE(std::holds_alternative<FileError>(big));
    EXPECT_EQ(std::get<FileError>(big).fault, FileFault::TooLarge);
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    // One entry means the replacement left no extra file behind.
    EXPECT_EQ(files, 1u) << "no temporary file left";
    EXPECT_FALSE(removeRegularFile(path));
    EXPECT_FALSE(std::filesystem::exists(path));
    // Removing a file that is already gone must still report no error.
    EXPECT_FALSE(removeRegularFile(path)) << "a missing file is no error";
}

} // namespace
} // namespace tarvel
