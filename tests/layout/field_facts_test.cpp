// What a layout says about its fields: the width of a field's place in a record, and
// the values that fill that place when nothing was read.
#include "layout/field_facts.h"

#include "layout/layout_loader.h"
#include "support/scripted_operator.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvel {
namespace {

TEST(FieldFacts, RecordWidthIsTheRoundedLeadingNumberOfKayitUzunlugu)
{
    Layout l;
    struct Case {
        const char* KayitUzunlugu;
        size_t width;
    } cases[] = {
        {"4", 4}, {"3X", 3}, {" 7", 7}, {"2.5", 2}, {"3.5", 4},
        {"", 0},  {"0", 0},  {"-3", 0}, {"X", 0},   {"1e12", 1000000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.KayitUzunlugu);
        l.KayitUzunlugu.set(1, c.KayitUzunlugu);
        EXPECT_EQ(recordWidth(l, 1), c.width);
    }
}

// The value written for a field that has nothing read takes exactly the place the
// read-back gives the field; the field's own width does not count.
TEST(FieldFacts, UnmarkedAndUndecodedValuesTakeTheRecordWidth)
{
    Layout l;
    l.BosIsareti = "-";
    l.HataIsareti = "#";
    l.AlanUzunlugu.set(1, 2);
    struct Case {
        std::string KayitUzunlugu;
        std::string unmarked, undecoded;
    } cases[] = {
        {.KayitUzunlugu = "4", .unmarked = "----", .undecoded = "####"},
        {.KayitUzunlugu = "3X", .unmarked = "---", .undecoded = "###"},
        {.KayitUzunlugu = "2.5", .unmarked = "--", .undecoded = "##"},
        {.KayitUzunlugu = "", .unmarked = "", .undecoded = ""},
        {.KayitUzunlugu = "0", .unmarked = "", .undecoded = ""},
        {.KayitUzunlugu = "-1", .unmarked = "", .undecoded = ""},
        {.KayitUzunlugu = "1001", .unmarked = std::string(1001, '-'), .undecoded = std::string(1001, '#')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.KayitUzunlugu);
        l.KayitUzunlugu.set(1, c.KayitUzunlugu);
        EXPECT_EQ(unmarkedFieldValue(l, 1), c.unmarked);
        EXPECT_EQ(undecodedValue(l, 1), c.undecoded);
    }
    // Without marks of its own a layout fills with blanks and with "*".
    l.BosIsareti.clear();
    l.HataIsareti.clear();
    l.KayitUzunlugu.set(1, "3");
    EXPECT_EQ(unmarkedFieldValue(l, 1), "   ");
    EXPECT_EQ(undecodedValue(l, 1), "***");
}

// A box-shaped "M" field whose right edge lies left of its left one: the loader gives
// it a field width of 1 and a record width of 0, and the value that stands for it in a
// record is as wide as the place the read-back gives it.
TEST(FieldFacts, LoadedBoxWithNoColumnsTakesNoPlaceInARecord)
{
    test::TempFolder dir;
    ScriptedOperator op;
    Layout l;
    const auto file = dir.write("form.fmt", "13=48=3====\r\n05=04=07=09=0=K=ABC=M=KUTU=\r\n");
    ASSERT_EQ(FmtYukle(file, l, op, {}), LoadResult::Loaded);
    EXPECT_EQ(fieldWidth(l, 1), 1);
    EXPECT_EQ(recordWidth(l, 1), 0u);
    EXPECT_EQ(unmarkedFieldValue(l, 1).size(), recordWidth(l, 1));
}

} // namespace
} // namespace tarvel
