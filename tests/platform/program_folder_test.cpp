/*
 * Checks how defaultProgramFolder chooses the program folder from the folder holding the program.
 * A folder with its own sekonic.ini is used as it stands, and so is a plain folder with nothing
 * laid out beside it. A bin folder with share/tarvel/demo beside it gets a per-user folder under
 * XDG_DATA_HOME, or under HOME/.local/share when that variable is empty. The first call fills that
 * folder from the demo, and later calls leave it alone. ScopedEnv points these variables at
 * temporary paths for one test and puts the old values back afterwards.
 */
#include "platform/program_folder.h"
#include "support/env.h"
#include "support/files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace tarvel::test {
namespace {

namespace fs = std::filesystem;

// Sets a variable for one test and puts the old value back.
class ScopedEnv {
public:
    // The old value is kept before the new one is set, so the destructor can restore it, or unset
    // the variable if it had no value before.
    ScopedEnv(std::string name, const std::string& value) : m_name(std::move(name))
    {
        if (const char* old = std::getenv(m_name.c_str())) m_old = old;
        setEnv(m_name, value);
    }
    // A variable that was set to an empty string still counts as set, so it is restored as empty
    // rather than removed.
    ~ScopedEnv() { m_old ? setEnv(m_name, *m_old) : unsetEnv(m_name); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// PREFIX/bin with PREFIX/share/tarvel/demo beside it, as the Debian package lays it out.
struct Installed : ::testing::Test {
    TempFolder tmp;
    fs::path bin = tmp / "usr/bin";
    fs::path demo = tmp / "usr/share/tarvel/demo";
    fs::path data = tmp / "home/.local/share";
    // This is declared after data because members are built in declaration order, and
    // data.string() must already hold its path.
    ScopedEnv xdg{"XDG_DATA_HOME", data.string()};

    // The demo holds two files meant for the user folder (the settings and a .fmt layout) and two
    // meant to stay behind (a deck and a .so file).
    void SetUp() override
    {
        fs::create_directories(bin);
        fs::create_directories(demo);
        writeFile(demo / "sekonic.ini", " 2 \r\n");
        writeFile(demo / "SINAV.fmt", "layout\r\n");
        writeFile(demo / "sinav.deck", "sheet\n");
        writeFile(demo / "libOMRAPI.so", "library");
    }
};

TEST_F(Installed, FirstStartMakesTheUserFolderWithTheSettingsAndLayouts)
{
    const fs::path folder = defaultProgramFolder(bin);
    EXPECT_EQ(folder, data / "tarvel");
    EXPECT_EQ(readFile(folder / "sekonic.ini"), " 2 \r\n");
    EXPECT_EQ(readFile(folder / "SINAV.fmt"), "layout\r\n");
    // The decks and the simulated library stay with the demo.
    EXPECT_FALSE(fs::exists(folder / "sinav.deck"));
    EXPECT_FALSE(fs::exists(folder / "libOMRAPI.so"));
}

// The second call must return the same folder without copying from the demo again: the edited
// settings survive, and the deleted layout is not brought back.
TEST_F(Installed, LaterStartsKeepWhatTheUserChanged)
{
    const fs::path folder = defaultProgramFolder(bin);
    writeFile(folder / "sekonic.ini", " 0 \r\n");
    fs::remove(folder / "SINAV.fmt");
    EXPECT_EQ(defaultProgramFolder(bin), folder);
    EXPECT_EQ(readFile(folder / "sekonic.ini"), " 0 \r\n");
    EXPECT_FALSE(fs::exists(folder / "SINAV.fmt"));
}

TEST_F(Installed, WithoutXdgDataHomeTheFolderIsUnderHome)
{
    // An empty XDG_DATA_HOME is treated as unset. The inner ScopedEnv restores the fixture's value
    // when this test ends.
    ScopedEnv noXdg{"XDG_DATA_HOME", ""};
    ScopedEnv home{"HOME", (tmp / "someone").string()};
    EXPECT_EQ(defaultProgramFolder(bin), tmp / "someone/.local/share/tarvel");
    EXPECT_TRUE(fs::exists(tmp / "someone/.local/share/tarvel/sekonic.ini"));
}

TEST_F(Installed, AFolderWithItsOwnSettingsFileStaysTheProgramFolder)
{
    // An empty settings file is enough for bin to count as the program folder, and no user folder
    // is made at all.
    writeFile(bin / "sekonic.ini", "");
    EXPECT_EQ(defaultProgramFolder(bin), bin);
    EXPECT_FALSE(fs::exists(data / "tarvel"));
}

// With no share/tarvel/demo beside it, the folder given is returned unchanged.
TEST(ProgramFolder, AFolderOfItsOwnIsTheProgramFolder)
{
    TempFolder tmp;
    EXPECT_EQ(defaultProgramFolder(tmp.path()), tmp.path());
}

} // namespace
} // namespace tarvel::test
