#pragma once
// Every reading of a number from a text goes through here, so the rules live in one
// place: the leading numeric part of a text, halves rounded to the even neighbour,
// hexadecimal texts, and the 16- and 32-bit limits of the tables.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

// The leading numeric part of a text: blanks (spaces, tabs, line feeds, CRs) skipped
// anywhere before and between the digits, an optional sign, digits, an optional
// decimal point with digits, an optional exponent. "&H" followed by hexadecimal digits
// (and "&O" octal) reads as that number. A text without a numeric start is 0.
double leadingNumber(std::string_view text);

// The whole text, surrounding blanks removed, is one number (decimal or "&H" hex);
// otherwise nothing. Used where a conversion may fail and the caller keeps the old
// value (a counter that holds letters, a settings line that is no number).
std::optional<double> wholeNumber(std::string_view text);

// Rounded to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
double roundHalfEven(double value);

// A count or width read from a number: rounded as above, 0 when it is not positive (or
// no number at all), and at most cap. The cap is the caller's: what its count may take
// without harm (a decoder's slots, a typed value's width, a record's width).
int64_t cappedCount(double value, int64_t cap);

// The rounded value when it fits; nothing when it does not, so the caller can keep
// the slot as it was.
std::optional<int16_t> toInt16(double value);
std::optional<int32_t> toInt32(double value);

// "integer" of a text: leading numeric part, rounded, must fit in 16 bits.
std::optional<int16_t> textToInt16(std::string_view text);
// "long integer" of a text: the same within 32 bits.
std::optional<int32_t> textToInt32(std::string_view text);

// Upper-case hexadecimal digits of a number, no prefix (12 -> "C", -1 -> "FFFFFFFF").
std::string hexText(int64_t value);
// The value of "&H" followed by the text, read as hexadecimal; nothing when the text
// holds no hexadecimal digits at its start or the value does not fit in 32 bits.
// Values of four digits or fewer read as signed 16-bit as the "&H" notation does.
std::optional<int32_t> hexValue(std::string_view text);

// The layout's threshold as the 16-bit number t that the USB and SR-410 decoders compare
// levels with: "&H" followed by KoyulukEsigi, read as above (so "7FFF" is 32767, "8000"
// is -32768, "FFFF" is -1). A value that does not fit 16 bits, or a text without
// hexadecimal digits, does not convert, and t stays 0. Both links read it here.
int16_t thresholdValue(std::string_view KoyulukEsigi);

// One more, staying at the largest value instead of passing it: the run's counters
// (sheets, records, bad sheets, imprint numbers, lines read back) never wrap.
inline void countUp(int32_t& counter)
{
    if (counter < INT32_MAX) ++counter;
}

// Plain decimal text of a whole number, no leading zeros ("0041" + 1 -> "42").
std::string decimalText(int64_t value);
// Decimal text with one leading blank for a positive number, "-" for a negative one:
// the way numbers are printed into message texts (" 7", "-3").
std::string spacedNumber(int64_t value);
// The settings file form of a number: a blank or "-", the digits, a blank (" 1 ").
std::string settingsNumber(int64_t value);

} // namespace tarvel
