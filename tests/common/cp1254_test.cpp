#include "common/cp1254.h"
#include "common/text1254.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tarvel {
namespace {

// Every Turkish text of the program is written once, in UTF-8, as a _cp literal, which
// converts while compiling and stops the build on a text it cannot convert: a program
// that builds is the check that every one of its texts converts. The assertions below
// show the literal's bytes and what it refuses.

// A text the compile-time conversion refuses; the _cp literal stops the build on it.
constexpr bool refused(std::string_view utf8)
{
    char out[16]{};
    return !utf8ToCp1254Exact(utf8, out).has_value();
}

static_assert(std::string_view("Lütfen yazınız"_cp) == "L\xFCtfen yaz\xFDn\xFDz");
static_assert(std::string_view("İŞĞÇÖÜışğçöü€"_cp) == "\xDD\xDE\xD0\xC7\xD6\xDC\xFD\xFE\xF0\xE7\xF6\xFC\x80");
static_assert(std::string_view(""_cp).empty());
static_assert(std::string_view("?"_cp) == "?");
static_assert("Ş"_cp[0] == '\xDE' && "Ş"_cp[1] == '\0');
static_assert(refused("a\xE2\x82\xB9z")); // rupee sign, outside the code page
static_assert(refused("a\xC3"));          // cut sequence
static_assert(refused("\xC0\x80"));       // overlong
static_assert(!refused("plain text?"));

// The compile-time conversion and the run-time one read the code page alike: every
// character of it comes back as its own byte.
TEST(Cp1254Literal, EveryCharacterOfTheCodePageConverts)
{
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const std::string one(1, static_cast<char>(b));
        const std::string utf8 = cp1254ToUtf8(one);
        char out[4]{};
        const auto n = utf8ToCp1254Exact(utf8, out);
        ASSERT_TRUE(n.has_value());
        EXPECT_EQ(std::string(out, *n), one);
    }
}

} // namespace
} // namespace tarvel
