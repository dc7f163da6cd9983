#pragma once
// The checks of one decoded sheet: numeric conversions, the separator between
// characters, the checks by field kind with the operator's questions and corrections,
// counters when blank, stop values, and the marking checks of a second output tray.
#include "common/operator.h"
#include "run/program.h"

#include <string>

namespace tarvel {

enum class SheetVerdict {
    Completed, // every field handled; KagitGecerli says data file or error file
    Faulty,    // the operator confirmed the sheet as faulty: error file at once
    Dropped,   // No to a kind "B" range question: no record anywhere, not counted
};

// Runs the checks over fields 1..AlanSayisi in order. Sets KagitGecerli,
// HataliPencereler and GrupBayraklari; may set DurIstegi.
SheetVerdict validateSheet(Program& p, Operator& op);

// The group of a field: a letter "A".."Z" as second character of AlanTuru gives its
// code (65..90), a digit its value, anything else 0.
int fieldGroup(const Layout& layout, int field);
// AlanEtiketi followed by " Arka Yüz" or " Ön Yüz".
std::string faceLabel(const Layout& layout, int field);
// A typed value brought to width: padded with blanks on the right or cut.
std::string fitTypedValue(const std::string& v, int width);

// Kind "N": bits (first weighing 1) to three decimal digits.
std::string bitsToThreeDigits(const std::string& v);
// Kind "İ" (and "I" with Dizilis "Y"): groups of four, weights 8,4,2,1 when
// highFirst, 1,2,4,8 otherwise; each group's sum in decimal, joined.
std::string fourBitGroups(const std::string& v, bool highFirst);
// Kind "I" with Dizilis "D": four rows of width characters, row weights 1,2,4,8.
std::string fourBitRows(const std::string& v, int width);

} // namespace tarvel
