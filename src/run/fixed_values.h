#pragma once
// Fields that are not (only) read from the sheet: fixed values ("D"), counters ("R",
// and "T" when the sheet's field is blank), stop values ("Ş") and constant texts ("H").
// The prompts before the first sheet, the per-sheet rules the reading cycles and the
// validation apply, and the counter step.
#include "common/operator.h"
#include "layout/field_facts.h"
#include "run/program.h"

#include <optional>
#include <string>

namespace tarvel {

// Prompts before the first sheet: asks every "D", "R", "T" and "Ş" field in field
// order (highlighting it on the preview) and sets SabitDeger of "H" fields to Harf.
void DegerleriSor(Program& p, Operator& op);
// After a reader status the operator chose to continue after: every "D" field is
// asked again with its current value as default.
void SabitDegerleriYenidenSor(Program& p, Operator& op);

// Kind "D": cut to n characters, or blanks on the right up to n.
std::string fitFixedValue(const std::string& v, int n);
// Kinds "R" and "T": cut to n characters, or "0"s on the left up to n.
std::string fitCounterValue(const std::string& v, int n);
// The counter step: value + 1 as plain decimal ("0041" -> "42"); a value that is not a
// number (empty, letters) stays as it is and so never advances.
void stepCounter(std::string& ArtanNumara);
// The read-back rule of an existing data file: the leading number of the text + 1
// ("0041" -> "42", a text without a number -> "1").
std::string nextCounterFromRecord(const std::string& value);

// Per-sheet values.
// "D": SabitDeger fitted to the field's width.
std::string fixedFieldValue(const Program& p, int field);
// "R" (and "T" on a blank sheet value): ArtanNumara fitted to the width; the counter
// then steps.
std::string takeCounterValue(Program& p, int field);
// Which of the kinds "D", "R" and "H" a reading cycle fills without decoding marks.
enum class PresetKinds {
    FixedCounterConstant, // USB front face: "D", "R" and "H"
    FixedConstant,        // USB back face: "D" and "H"; an "R" field there is decoded
    Fixed,                // serial link: "D"; "R" and "H" are decoded from their lines
};
// The value of a field whose kind is among those: "D" its fixed value, "R" the counter
// (which then steps), "H" its constant text. Nothing for a field to be decoded.
std::optional<std::string> presetFieldValue(Program& p, int field, PresetKinds kinds);

// "T": the sheet's value is blank when it holds nothing but spaces.
bool isBlankValue(const std::string& v);
// "Ş": both sides trimmed and upper-cased compare equal.
bool matchesStopValue(const std::string& v, const std::string& DurDegeri);
// Field 344 + b holding "E" stands for the fields 24 + b, 32 + b, ..., 336 + b: the
// record blanks them and the validation lets them through. Whether field is one of
// them, for the first `groups` of the six groups b = 0 ... 5.
bool standsForE(const Program& p, int field, int groups);

} // namespace tarvel
