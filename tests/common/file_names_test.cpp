// System names and their Windows-1254 texts: the one place where a name becomes a text
// and a text a name, the fallback to a name an older program wrote, and the program's
// upper-casing of names.
#include "common/file_names.h"
#include "support/files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

using namespace tarvel;
namespace fs = std::filesystem;

TEST(FileNames, NamesAndTheirTexts)
{
    struct Case {
        const char* name;     // bytes on disk
        const char* text;     // Windows-1254
        const char* shown;    // UTF-8
    } cases[] = {
        {"EXAM.dat", "EXAM.dat", "EXAM.dat"},
        {"s\xC4\xB1nav1.dat", "s\xFDnav1.dat", "s\xC4\xB1nav1.dat"},       // UTF-8 name
        {"s\xFDnav1.dat", "s\xFDnav1.dat", "s\xC4\xB1nav1.dat"},           // older program's bytes
        {"\xE6\x97\xA5\xE6\x9C\xAC.dat", "??.dat", "\xE6\x97\xA5\xE6\x9C\xAC.dat"}, // beyond the code page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nameText(fs::path(c.name)), c.text);
        EXPECT_EQ(nameUtf8(fs::path(c.name)), c.shown);
    }
    EXPECT_EQ(textName("\xD6\xD0RENC\xDD").string(), "\xC3\x96\xC4\x9ERENC\xC4\xB0");
    EXPECT_EQ(utf8Name("a/b\xC3\xBC").string(), "a/b\xC3\xBC");
}

TEST(FileNames, Windows1254FormOfAName)
{
    EXPECT_EQ(cp1254Form("s\xC4\xB1nav1.dat").string(), "s\xFDnav1.dat");
    EXPECT_TRUE(cp1254Form("EXAM.dat").empty()) << "no other name";
    EXPECT_TRUE(cp1254Form("\xE6\x97\xA5.dat").empty()) << "cannot be held";
    EXPECT_TRUE(cp1254Form("s\xFDnav1.dat").empty()) << "already old";
}

TEST(FileNames, ExistingNameFallsBackToTheOldFormOnlyWhenItExists)
{
    test::TempFolder tmp;
    const fs::path dir = tmp.path() / "Masa\xC3\xBCst\xC3\xBC"; // a folder named today
    fs::create_directories(dir);
    const fs::path given = dir / "s\xC4\xB1nav1.dat";
    EXPECT_EQ(existingName(given), given) << "neither exists: the name given";
    test::writeFile(dir / "s\xFDnav1.dat", "A\r\n");
    EXPECT_EQ(existingName(given), dir / "s\xFDnav1.dat");
    test::writeFile(given, "");
    EXPECT_EQ(existingName(given), given) << "the name itself first";

    // A whole path written by an older program.
    const fs::path oldDir = tmp.path() / "Masa\xFCst\xFC";
    fs::create_directories(oldDir);
    test::writeFile(oldDir / "\xF6\xF0renci.dat", "");
    EXPECT_EQ(existingName(dir / "\xC3\xB6\xC4\x9Frenci.dat"), oldDir / "\xF6\xF0renci.dat");
}

TEST(FileNames, UpperCasedByTheProgramsRule)
{
    EXPECT_EQ(upperNameUtf8("form1.fmt"), "FORM1.FMT");
    EXPECT_EQ(upperNameUtf8("\xC3\xB6\xC4\x9Frenci"), "\xC3\x96\xC4\x9ERENCI");  // öğrenci -> ÖĞRENCI
    EXPECT_EQ(upperNameUtf8("s\xC4\xB1nav"), "SINAV");                          // ı -> I
    EXPECT_EQ(upperNameUtf8("\xC4\xB0z"), "\xC4\xB0Z");                          // İ stays
    EXPECT_EQ(upperNameUtf8("\xE6\x97\xA5x"), "\xE6\x97\xA5X");                  // kept as it is
    EXPECT_EQ(upperNameUtf8("a\xFF" "b"), "A\xFF" "B");                          // a broken byte is kept
}
