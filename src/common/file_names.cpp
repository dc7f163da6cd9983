#include "common/file_names.h"

#include "common/text1254.h"
#include "common/textutil.h"

#include <system_error>
#include <type_traits>

namespace tarvel {

namespace fs = std::filesystem;

namespace {

// Names are bytes on POSIX systems, wide characters on Windows.
constexpr bool kByteNames = std::is_same_v<fs::path::value_type, char>;

// The name's bytes as the system holds them; on Windows its UTF-8 form.
std::string nameBytes(const fs::path& name)
{
    if constexpr (kByteNames) {
        return name.string(); // the native bytes themselves on these systems
    } else {
        const std::u8string u = name.u8string();
        return std::string(u.begin(), u.end());
    }
}

} // namespace

std::string nameText(const fs::path& name)
{
    const std::string bytes = nameBytes(name);
    return isValidUtf8(bytes) ? utf8ToCp1254(bytes) : bytes;
}

std::string nameUtf8(const fs::path& name)
{
    const std::string bytes = nameBytes(name);
    return isValidUtf8(bytes) ? bytes : cp1254ToUtf8(bytes);
}

fs::path textName(std::string_view cp1254) { return utf8Name(cp1254ToUtf8(cp1254)); }

fs::path utf8Name(std::string_view utf8)
{
    if constexpr (kByteNames) return fs::path(std::string(utf8));
    else return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

fs::path cp1254Form(const fs::path& name)
{
    // Wide names hold every character: an old program's bytes arrive already converted.
    if constexpr (!kByteNames) return {};
    const std::string bytes = nameBytes(name);
    if (!isValidUtf8(bytes)) return {};
    std::string out;
    out.reserve(bytes.size());
    bool changed = false;
    size_t i = 0;
    while (i < bytes.size()) {
        char32_t cp = 0;
        nextCodePoint(bytes, i, cp);
        const char b = unicodeToCp1254(cp);
        if (b == '?' && cp != U'?') return {};
        changed = changed || cp >= 0x80;
        out += b;
    }
    return changed ? fs::path(out) : fs::path();
}

fs::path existingName(const fs::path& name)
{
    std::error_code ec;
    if (fs::exists(name, ec)) return name;
    // The file itself may be old in a folder named today, or the whole path old.
    const fs::path oldFile = cp1254Form(name.filename());
    if (!oldFile.empty() && fs::exists(name.parent_path() / oldFile, ec)) return name.parent_path() / oldFile;
    const fs::path old = cp1254Form(name);
    if (!old.empty() && fs::exists(old, ec)) return old;
    return name;
}

std::string upperNameUtf8(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const size_t start = i;
        char32_t cp = 0;
        if (!nextCodePoint(utf8, i, cp)) {
            out += utf8[start];
            continue;
        }
        const char b = unicodeToCp1254(cp);
        if (b == '?' && cp != U'?') {
            out.append(utf8.substr(start, i - start));
            continue;
        }
        appendUtf8(out, cp1254ToUnicode(static_cast<unsigned char>(upperChar(b))));
    }
    return out;
}

} // namespace tarvel
