#pragma once
// What a layout says about one of its fields, asked alike by the reading cycles, the
// validation, the output files and the display: its kind letter, its width on the
// sheet, its width in a record, and the values that stand in a record for a field that
// has nothing read.
#include "common/cp1254.h"
#include "layout/layout.h"

#include <cstddef>
#include <string>

namespace tarvel {

// Kind letters that are not ASCII, as their Windows-1254 bytes.
inline constexpr char kKindStop = "Ş"_cp[0];
inline constexpr char kKindDottedI = "İ"_cp[0];
inline constexpr char kKindCedilla = "Ç"_cp[0];

// The field's kind letter: the first character of AlanTuru, upper-cased; '\0' when
// AlanTuru is empty.
char kindLetter(const Layout& layout, int field);
// AlanUzunlugu as a character count (rounded, never negative).
int fieldWidth(const Layout& layout, int field);
// The field's place in a record: KayitUzunlugu's leading number, rounded; 0 when there
// is none or it is not positive. Records are written and split again by this width.
size_t recordWidth(const Layout& layout, int field);

// A field with no decoder on the link reads as unmarked, never as the previous sheet's
// value: BosIsareti repeated to its record width.
std::string unmarkedFieldValue(const Layout& layout, int field);
// A field of a sheet sent to the error file before its fields were decoded: HataIsareti
// repeated to its record width.
std::string undecodedValue(const Layout& layout, int field);

} // namespace tarvel
