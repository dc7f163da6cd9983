/*
 * Asks the operator for the fields that are not read from marks, then fits, steps and picks their
 * values for each sheet. DegerleriSor picks a prompt from kPrompts by kind letter. It stores each
 * answer in SabitDeger, ArtanNumara or DurDegeri of p.tables. The per-sheet functions later read
 * those tables, fit each value to the field's width and step counters after use.
 */
#include "run/fixed_values.h"

#include "common/cp1254.h"
#include "common/numbers.h"
#include "common/textutil.h"
#include "layout/layout_loader.h"

#include <algorithm>
#include <cmath>

namespace tarvel {

namespace {

constexpr Rgb kPromptColour{16, 4, 230};

struct PromptTexts {
    char kind;
    const char* afterLabel;
    const char* afterNumber;
};

// " alanını giriniz (...)" after a label; ". değeri giriniz (...)" after a field number.
constexpr PromptTexts kPrompts[] = {
    {'D', " alanını giriniz (Sabit değer)"_cp, ". değeri giriniz (Sabit değer)"_cp},
    {'R', " alanını giriniz (Artan numaralar)"_cp, ". değeri giriniz (Artan numaralar)"_cp},
    {'T', " alanını giriniz (Boş ise artan numaralar)"_cp, ". değeri giriniz (Boş ise artan numaralar)"_cp},
    {kKindStop, " alanını giriniz (Boş ise artan numaralar)"_cp, ". değeri giriniz (Boş ise artan numaralar)"_cp},
};
static_assert(std::size(kPrompts) == 4);

// This is a linear search of kPrompts. It gives nullptr for a kind with no prompt, such as "H",
// which DegerleriSor handles on its own.
const PromptTexts* promptFor(char kind)
{
    for (const auto& p : kPrompts)
        if (p.kind == kind) return &p;
    return nullptr;
}

} // namespace

void DegerleriSor(Program& p, Operator& op)
{
    const Layout& L = p.layout;
    for (int i = 1; i <= L.AlanSayisi; ++i) {
        const char k = kindLetter(L, i);
        if (const PromptTexts* texts = promptFor(k)) {
            plotField(L, i, kPromptColour, op);
            const std::string& label = L.AlanEtiketi[i];
            // A label of one blank means the field has none, so the prompt names the field number
            // instead. Only an "R" field offers its current counter as the default; every other
            // field starts empty.
            const std::string prompt = label == " " ? spacedNumber(i) + texts->afterNumber : label + texts->afterLabel;
            const std::string def = k == 'R' ? p.tables.ArtanNumara[i] : std::string();
            std::string answer = op.inputBox(prompt, std::string(), def);
            switch (k) {
            case 'D': p.tables.SabitDeger.set(i, answer); break;
            case 'R':
            case 'T': p.tables.ArtanNumara.set(i, answer); break;
            // kKindStop is the only kind left that has a prompt, so its answer is the stop value.
            default: p.tables.DurDegeri.set(i, answer); break;
            }
        } else if (k == 'H') {
            p.tables.SabitDeger.set(i, L.Harf[i]);
        }
    }
}

void SabitDegerleriYenidenSor(Program& p, Operator& op)
{
    const Layout& L = p.layout;
    for (int i = 1; i <= L.AlanSayisi; ++i) {
        if (kindLetter(L, i) != 'D') continue;
        plotField(L, i, kPromptColour, op);
        p.tables.SabitDeger.set(
            i, op.inputBox(spacedNumber(i) + ". değeri giriniz"_cp, std::string(), p.tables.SabitDeger[i]));
    }
}

std::string fitFixedValue(const std::string& v, int n)
{
    // A negative width counts as zero, so the result is empty. For example, ("AB", 4) gives "AB  "
    // and ("ABCDE", 3) gives "ABC".
    if (n < 0) n = 0;
    const auto w = static_cast<size_t>(n);
    if (v.size() > w) return v.substr(0, w);
    return v + std::string(w - v.size(), ' ');
}

std::string fitCounterValue(const std::string& v, int n)
{
    if (n < 0) n = 0;
    const auto w = static_cast<size_t>(n);
    if (v.size() > w) return v.substr(0, w);
    // For example, ("41", 4) gives "0041". A value that is too long keeps its first n characters,
    // so ("12345", 3) gives "123".
    return std::string(w - v.size(), '0') + v;
}

void stepCounter(std::string& ArtanNumara)
{
    const std::optional<double> v = wholeNumber(ArtanNumara);
    if (!v) return;
    const std::optional<int32_t> n = toInt32(*v);
    // A value out of int32 range, or already at INT32_MAX, stays as it is. The sum is made in 64
    // bits.
    if (!n || *n == INT32_MAX) return;
    ArtanNumara = decimalText(static_cast<int64_t>(*n) + 1);
}

std::string nextCounterFromRecord(const std::string& value)
{
    const double v = roundHalfEven(leadingNumber(value)) + 1;
    // A value that is not finite or is past 9e15 restarts the counter at "1". Below that bound the
    // double still turns exactly into int64.
    if (!std::isfinite(v) || std::fabs(v) > 9e15) return "1";
    return decimalText(static_cast<int64_t>(v));
}

std::string fixedFieldValue(const Program& p, int field)
{
    return fitFixedValue(p.tables.SabitDeger[field], fieldWidth(p.layout, field));
}

std::string takeCounterValue(Program& p, int field)
{
    // The value is taken before the step, so this sheet gets "0041" and the stored counter becomes
    // "42" for the next one.
    std::string v = fitCounterValue(p.tables.ArtanNumara[field], fieldWidth(p.layout, field));
    stepCounter(p.tables.ArtanNumara.at(field));
    return v;
}

std::optional<std::string> presetFieldValue(Program& p, int field, PresetKinds kinds)
{
    switch (kindLetter(p.layout, field)) {
    case 'D': return fixedFieldValue(p, field);
    case 'R':
        // Outside the USB front face an "R" field falls through to nullopt and is decoded from its
        // marks.
        if (kinds != PresetKinds::FixedCounterConstant) break;
        return takeCounterValue(p, field);
    case 'H':
        if (kinds == PresetKinds::Fixed) break;
        // The constant text is returned without fitting it to the field's width.
        return p.tables.SabitDeger[field];
    default: break;
    }
    return std::nullopt;
}

bool isBlankValue(const std::string& v) { return trim(v).empty(); }

bool standsForE(const Program& p, int field, int groups)
{
    // b is the field's place within its row of eight. For example, field 33 gives b = 1 and stands
    // for E only when groups is above 1 and field 345 holds "E". With the six groups used, b of 6
    // or 7 never qualifies.
    if (field < 24 || field > 341) return false;
    const int b = (field - 24) % 8;
    return b < groups && field <= 336 + b && p.tables.AlanDegeri[344 + b] == "E";
}

bool matchesStopValue(const std::string& v, const std::string& DurDegeri)
{
    return upper(trim(v)) == upper(trim(DurDegeri));
}

} // namespace tarvel
