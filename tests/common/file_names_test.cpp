// System names and their Windows-1254 texts: the one place where a name becomes a text
// and a text a name, the fallback to a name an older program wrote, and the program's
// upper-casing of names.
#include "common/cp1254.h"
#include "common/file_names.h"
#include "support/files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace tarvel;
namespace fs = std::filesystem;

TEST(FileNames, NamesAndTheirTexts)
{
    if constexpr (std::is_same_v<fs::path::value_type, wchar_t>)
        GTEST_SKIP() << "names written as bytes on disk: Windows names are wide characters";
    struct Case {
        const char* name;  // bytes on disk
        const char* text;  // Windows-1254
        const char* shown; // UTF-8
    } cases[] = {
        {.name = "EXAM.dat", .text = "EXAM.dat", .shown = "EXAM.dat"},
        {.name = "sınav1.dat", .text = "sınav1.dat"_cp, .shown = "sınav1.dat"},    // UTF-8 name
        {.name = "sınav1.dat"_cp, .text = "sınav1.dat"_cp, .shown = "sınav1.dat"}, // older program's bytes
        {.name = "日本.dat", .text = "??.dat", .shown = "日本.dat"},               // beyond the code page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nameText(fs::path(c.name)), c.text);
        EXPECT_EQ(nameUtf8(fs::path(c.name)), c.shown);
    }
    EXPECT_EQ(textName("ÖĞRENCİ"_cp).string(), "ÖĞRENCİ");
    EXPECT_EQ(utf8Name("a/bü").string(), "a/bü");
}

TEST(FileNames, Windows1254FormOfAName)
{
    if constexpr (std::is_same_v<fs::path::value_type, wchar_t>)
        GTEST_SKIP() << "names written as bytes on disk: Windows names are wide characters";
    EXPECT_EQ(cp1254Form("sınav1.dat").string(), "sınav1.dat"_cp);
    EXPECT_TRUE(cp1254Form("EXAM.dat").empty()) << "no other name";
    EXPECT_TRUE(cp1254Form("日.dat").empty()) << "cannot be held";
    EXPECT_TRUE(cp1254Form("sınav1.dat"_cp).empty()) << "already old";
}

TEST(FileNames, ExistingNameFallsBackToTheOldFormOnlyWhenItExists)
{
    if constexpr (std::is_same_v<fs::path::value_type, wchar_t>)
        GTEST_SKIP() << "names written as bytes on disk: Windows names are wide characters";
    test::TempFolder tmp;
    const fs::path dir = tmp.path() / "Masaüstü"; // a folder named today
    fs::create_directories(dir);
    const fs::path given = dir / "sınav1.dat";
    EXPECT_EQ(existingName(given), given) << "neither exists: the name given";
    test::writeFile(dir / "sınav1.dat"_cp, "A\r\n");
    EXPECT_EQ(existingName(given), dir / "sınav1.dat"_cp);
    test::writeFile(given, "");
    EXPECT_EQ(existingName(given), given) << "the name itself first";

    // A whole path written by an older program.
    const fs::path oldDir = tmp.path() / "Masaüstü"_cp;
    fs::create_directories(oldDir);
    test::writeFile(oldDir / "öğrenci.dat"_cp, "");
    EXPECT_EQ(existingName(dir / "öğrenci.dat"), oldDir / "öğrenci.dat"_cp);
}

TEST(FileNames, UpperCasedByTheProgramsRule)
{
    EXPECT_EQ(upperNameUtf8("form1.fmt"), "FORM1.FMT");
    EXPECT_EQ(upperNameUtf8("öğrenci"), "ÖĞRENCI"); // i becomes I
    EXPECT_EQ(upperNameUtf8("sınav"), "SINAV");     // ı -> I
    EXPECT_EQ(upperNameUtf8("İz"), "İZ");           // İ stays
    EXPECT_EQ(upperNameUtf8("日x"), "日X");         // kept as it is
    EXPECT_EQ(upperNameUtf8("a\xFF"
                            "b"),
              "A\xFF"
              "B"); // a broken byte is kept
}
