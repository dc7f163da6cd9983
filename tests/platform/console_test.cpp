// The console's text: UTF-8 and the UTF-16 of the wide console calls, and lines read
// from an answers file or a pipe.
#include "platform/console.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tarvel {
namespace {

TEST(ConsoleText, Utf8AndUtf16RoundTrip)
{
    const struct {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},       {"Oturum adı", u"Oturum adı"},         {"ŞUBAT ığüİ çöĞ", u"ŞUBAT ığüİ çöĞ"},
        {"€ ‰", u"€ ‰"}, {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"}, // beyond the basic plane: a surrogate pair
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8);
    }
}

TEST(ConsoleText, MalformedTextBecomesReplacementCharacters)
{
    EXPECT_EQ(utf8ToUtf16("a\xFE"
                          "b"),
              u"a\xFFFD"
              "b");                                                // a Windows-1254 ş is no UTF-8
    EXPECT_EQ(utf8ToUtf16("\xC5"), u"\xFFFD");                     // cut short
    EXPECT_EQ(utf8ToUtf16("\xED\xA0\x80"), u"\xFFFD\xFFFD\xFFFD"); // an encoded surrogate
    EXPECT_EQ(utf16ToUtf8(u"a\xD800"), "a\xEF\xBF\xBD");           // a lone high surrogate at the end
    EXPECT_EQ(utf16ToUtf8(u"\xDC00z"), "\xEF\xBF\xBDz");           // a lone low surrogate
}

TEST(StreamLineInput, LinesWithoutTheirEndsAndWithoutAByteOrderMark)
{
    std::istringstream in(
        "\xEF\xBB\xBF"
        "ŞUBAT\r\n\r\n\xEF\xBB\xBF"
        "x\nlast");
    StreamLineInput lines(in);
    EXPECT_FALSE(lines.interactive());
    EXPECT_EQ(lines.readLine(), "ŞUBAT");
    EXPECT_EQ(lines.readLine(), "");
    EXPECT_EQ(lines.readLine(),
              "\xEF\xBB\xBF"
              "x"); // only the file's first bytes are a mark
    EXPECT_EQ(lines.readLine(), "last");
    EXPECT_EQ(lines.readLine(), std::nullopt);
}

} // namespace
} // namespace tarvel
