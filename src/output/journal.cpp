/*
 * Writes and reads journal notes as fixed-length text lines closed by a check sum. journalText
 * always writes version 2: five 20-digit numbers, up to kBeforeBytes bytes in hexadecimal, and an
 * FNV-1a sum over everything before the sum. parseJournal can also read the older version 1. A
 * note is accepted only when its length, head, CR LF end, sum and every field check out, so a torn
 * or altered note reads as nothing. latestNote examines a file holding a version 1 note or two
 * version 2 slots and keeps the note with the highest number.
 */
#include "output/journal.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>

namespace tarvel {
namespace {

// Version 1: head, five numbers of 20 digits (volume, index, start, length, torn
// length before) and a check sum of 16 hexadecimal digits, each followed by one blank
// but the last, which is followed by CR LF.
constexpr std::string_view kHead1 = "tarvel-journal 1 ";
constexpr size_t kNumbers1 = 5;
// 17 bytes for the head, 105 for the numbers with their blanks, 16 for the sum and 2 for CR LF:
// 140 bytes in all.
constexpr size_t kLength1 = kHead1.size() + kNumbers1 * 21 + 16 + 2;
// Version 2: head, five numbers of 20 digits (start, length, torn length before, keep
// as, the note's number), the count of bytes before in two digits, those bytes in
// hexadecimal padded with '-' to kBeforeBytes, and the check sum.
constexpr std::string_view kHead2 = "tarvel-journal 2 ";
constexpr size_t kNumbers2 = 5;
constexpr size_t kBeforeField = JournalNote::kBeforeBytes * 2;
// The same 17 + 105 bytes, then the two-digit count with its blank (3), the hexadecimal field, its
// blank, the sum and CR LF. journalNoteLength hands this length out.
constexpr size_t kLength2 = kHead2.size() + kNumbers2 * 21 + 3 + kBeforeField + 1 + 16 + 2;

uint64_t checkSum(std::string_view text)
{
    // The 64-bit FNV-1a offset basis and prime. Each byte is taken as unsigned, so bytes above 127
    // give the same sum whether or not char is signed.
    uint64_t h = 14695981039346656037ull; // FNV-1a
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

std::string sumText(std::string_view body)
{
    // Room for 16 digits plus snprintf's terminating zero. The digits are lower-case and
    // zero-padded, the form checkedBody compares against.
    std::array<char, 17> sum{};
    std::snprintf(sum.data(), sum.size(), "%016" PRIx64, checkSum(body));
    return std::string(sum.data(), 16);
}

std::optional<uint64_t> digits(std::string_view text)
{
    if (text.empty()) return std::nullopt;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const uint64_t d = static_cast<uint64_t>(c - '0');
        // Rejects a value before it would pass UINT64_MAX and wrap. For example, twenty nines is
        // above 18446744073709551615, so it gives nothing.
        if (v > (UINT64_MAX - d) / 10) return std::nullopt;
        v = v * 10 + d;
    }
    return v;
}

// Lower-case only, as journalText writes; an upper-case digit makes the note invalid.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The body before the check sum of a note of the given length and head, when its sum
// and its end are right.
std::optional<std::string_view> checkedBody(std::string_view text, std::string_view head, size_t length)
{
    if (text.size() != length || text.substr(0, head.size()) != head) return std::nullopt;
    if (text.substr(length - 2) != "\r\n") return std::nullopt;
    // The sum covers everything before it, the head and the blank after the last field included.
    // The last 18 bytes are the sum and CR LF.
    const std::string_view body = text.substr(0, length - 18);
    if (text.substr(length - 18, 16) != sumText(body)) return std::nullopt;
    return body.substr(head.size());
}

// Takes `count` numbers of 20 digits, each followed by a blank.
template <size_t N>
bool takeNumbers(std::string_view& rest, std::array<uint64_t, N>& v)
{
    for (uint64_t& value : v) {
        // Each number is exactly 20 digits followed by a blank. rest is moved past it, so the
        // caller sees what follows the numbers.
        if (rest.size() < 21 || rest[20] != ' ') return false;
        const auto d = digits(rest.substr(0, 20));
        if (!d) return false;
        value = *d;
        rest.remove_prefix(21);
    }
    return true;
}

std::optional<JournalNote> parseVersion1(std::string_view text)
{
    auto rest = checkedBody(text, kHead1, kLength1);
    if (!rest) return std::nullopt;
    std::array<uint64_t, kNumbers1> v{};
    if (!takeNumbers(*rest, v)) return std::nullopt;
    JournalNote note;
    // Version 1's first two numbers name the file. Version 1 carries no keep-as value, note number
    // or bytes before.
    note.file = FileIdentity{v[0], v[1]};
    note.start = v[2];
    note.length = v[3];
    note.tornBefore = v[4];
    return note;
}

std::optional<StoredNote> parseVersion2(std::string_view text)
{
    auto rest = checkedBody(text, kHead2, kLength2);
    if (!rest) return std::nullopt;
    std::array<uint64_t, kNumbers2> v{};
    if (!takeNumbers(*rest, v) || rest->size() != 3 + kBeforeField + 1) return std::nullopt;
    const auto count = digits(rest->substr(0, 2));
    // The count may not exceed kBeforeBytes, and the blanks must stand right after the count and
    // at the field's end.
    if (!count || *count > JournalNote::kBeforeBytes || (*rest)[2] != ' ' || rest->back() != ' ') return std::nullopt;
    const std::string_view hex = rest->substr(3, kBeforeField);
    // The fifth number becomes the note's sequence. place is left at 0 for latestNote to set.
    StoredNote stored{{v[0], v[1], v[2], v[3], {}, std::nullopt}, v[4], 0};
    JournalNote& note = stored.note;
    // The first count byte pairs are decoded, and every pair after them must be "--". For example,
    // a count of 2 means four hex digits followed by dashes to the field's end.
    for (size_t i = 0; i < kBeforeField; i += 2) {
        if (i < *count * 2) {
            const int hi = hexDigit(hex[i]), lo = hexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            note.before.push_back(static_cast<char>(hi * 16 + lo));
        } else if (hex[i] != '-' || hex[i + 1] != '-') {
            return std::nullopt;
        }
    }
    return stored;
}

} // namespace

std::string journalText(const JournalNote& note, uint64_t sequence)
{
    // Only the last kBeforeBytes bytes are kept: with three bytes more than that, the first three
    // are dropped.
    const std::string_view before =
        std::string_view(note.before)
            .substr(note.before.size() > JournalNote::kBeforeBytes ? note.before.size() - JournalNote::kBeforeBytes
                                                                   : 0);
    std::array<char, 160> buf{};
    const int n = std::snprintf(buf.data(), buf.size(),
                                "%020" PRIu64 " %020" PRIu64 " %020" PRIu64 " %020" PRIu64 " %020" PRIu64 " %02zu ",
                                note.start, note.length, note.tornBefore, note.keepAs, sequence, before.size());
    std::string text = std::string(kHead2) + std::string(buf.data(), static_cast<size_t>(n));
    static constexpr char kHex[] = "0123456789abcdef";
    for (char c : before) {
        text.push_back(kHex[static_cast<unsigned char>(c) >> 4]);
        text.push_back(kHex[static_cast<unsigned char>(c) & 15]);
    }
    text.append(kBeforeField - before.size() * 2, '-');
    text.push_back(' ');
    // The sum covers the head, the numbers, the hex field and the final blank, which is exactly
    // what checkedBody recomputes.
    return text + sumText(text) + "\r\n";
}

std::optional<JournalNote> parseJournal(std::string_view text)
{
    if (text.starts_with(kHead1)) return parseVersion1(text);
    // A version 2 note is returned without its number; latestNote is the caller that keeps it.
    if (auto stored = parseVersion2(text)) return stored->note;
    return std::nullopt;
}

size_t journalNoteLength() { return kLength2; }

std::optional<StoredNote> latestNote(std::string_view file)
{
    std::optional<StoredNote> latest;
    // A version 1 note at the start counts as number 0 in place 0. A version 2 slot replaces it
    // only if its number is higher.
    if (file.starts_with(kHead1))
        if (auto v1 = parseVersion1(file.substr(0, std::min(file.size(), kLength1)))) latest = StoredNote{*v1, 0, 0};
    for (size_t place = 0; place < 2; ++place) {
        // Two version 2 slots are checked, at offset 0 and at kLength2. A slot cut short fails the
        // length check in parseVersion2, so the other slot's note stands. When two numbers are
        // equal, the earlier place is kept.
        if (file.size() < place * kLength2) break;
        auto stored = parseVersion2(file.substr(place * kLength2, kLength2));
        if (stored && (!latest || stored->sequence > latest->sequence)) {
            latest = stored;
            latest->place = place;
        }
    }
    return latest;
}

} // namespace tarvel
