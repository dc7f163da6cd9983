#pragma once
// The built-in alphabets, as Windows-1254 bytes. The k-th character (from 1) is the
// answer of the k-th choice position.
#include "common/cp1254.h"

#include <string_view>

namespace tarvel::alphabet {

inline constexpr std::string_view kFiveChoices = "ABCDE";

// A to Z without Q, W, X, with Ç Ğ İ Ö Ş Ü in their Turkish places.
inline constexpr std::string_view kLetters29 = "ABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZ"_cp;

inline constexpr std::string_view kDigits = "0123456789";

// The substitute alphabet of label lists: its k-th character stands for the k-th
// label. It begins with the 29 letters, so both substitutes agree on the first 29.
inline constexpr std::string_view kChars80 =
    "ABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZ"
    "abcçdefgğhıijklmnoöprsştuüvyz"
    "1234567890!'#+%&/()=-_"_cp;

static_assert(kFiveChoices.size() == 5);
static_assert(kLetters29.size() == 29);
static_assert(kDigits.size() == 10);
static_assert(kChars80.size() == 80);
static_assert(kChars80.substr(0, 29) == kLetters29);

// At most this many labels in one field's list.
inline constexpr int kMaxLabels = 80;

} // namespace tarvel::alphabet
