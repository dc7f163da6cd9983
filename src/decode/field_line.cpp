// Decoders of the serial field line. Levels, threshold and cap are compared as
// hexadecimal texts here, character code by character code.
#include "common/numbers.h"
#include "decode/decoders.h"
#include "decode/rules.h"

#include <vector>

namespace tarvel {

using namespace rules;

namespace {

constexpr AlphabetPrep kTsPrep{false, DefaultWhen::SingleSpace, alphabet::kFiveChoices, alphabet::kLetters29};

// Kr_Coz and Hr_Coz take their default by the field's kind: "H" the letters, "R"
// the digits; any other kind keeps the single space.
AlphabetPrep prepByTip(std::string_view Tip)
{
    std::string_view def;
    if (Tip == "H") def = alphabet::kLetters29;
    if (Tip == "R") def = alphabet::kDigits;
    return {false, DefaultWhen::SingleSpace, def, alphabet::kLetters29};
}

struct TextCap {
    bool on;
    std::string text;
    explicit TextCap(const DecodeContext& ctx) : on(ctx.KoyulukKullan == 1), text(on ? hexText(ctx.KoyulukSiniri) : "")
    {
    }
};

// The field length Uz1 read as a number; a field never gets more than kMaxFieldSlots
// slots (a real one has at most a two-digit length).
int64_t slotCount(std::string_view Uz1) { return cappedCount(leadingNumber(Uz1), kMaxFieldSlots); }

std::string_view firstChar(std::string_view s) { return s.substr(0, 1); }

} // namespace

std::string Ts_Coz(const DecodeContext& ctx, std::string_view gelen, std::string_view SIK, std::string_view Tersmi)
{
    const Direction dir = direction(ctx, Tersmi);
    const Alphabet alpha = prepare(SIK, kTsPrep, byPaper(dir, "1", "2"));
    const TextCap cap(ctx);
    const std::string_view threshold = ctx.KoyulukEsigi;
    std::string out;
    FieldLine(gelen).forEachGroup([&](std::string_view group) {
        TextAnswer unit(threshold);
        FieldLine::forEachPair(group, [&](FieldLine::Pair p) {
            // A position below 1 names no choice; it is passed over as the box and
            // column decoders do.
            if (p.position < 1) return;
            unit.see(levelText(p.level), p.position, threshold, cap.on, cap.text);
        });
        emit(out, unit, ctx, alpha);
    });
    if (eitherPaper(dir, "2")) reverse(out);
    return out;
}

std::string Ts_Coz_Coklu(const DecodeContext& ctx, std::string_view gelen, std::string_view SIK,
                         std::string_view Tersmi)
{
    const Direction dir = direction(ctx, Tersmi);
    const Alphabet alpha = prepare(SIK, kTsPrep, byPaper(dir, "1", "2"));
    const std::string_view threshold = ctx.KoyulukEsigi;
    std::string out;
    FieldLine(gelen).forEachGroup([&](std::string_view group) {
        FieldLine::forEachPair(group, [&](FieldLine::Pair p) {
            if (textAbove(levelText(p.level), threshold)) alpha.append(out, p.position);
            else out += ' ';
        });
    });
    if (eitherPaper(dir, "2")) reverse(out);
    return out;
}

std::string Kr_Coz(const DecodeContext& ctx, std::string_view Uz1, std::string_view Tip, std::string_view gelen,
                   std::string_view Harf, std::string_view Tersmi)
{
    const Direction dir = direction(ctx, Tersmi);
    const Alphabet alpha = prepare(Harf, prepByTip(Tip), byPaper(dir, "1", "2"));
    const TextCap cap(ctx);
    const std::string_view threshold = ctx.KoyulukEsigi;
    TextAnswer unit(firstChar(threshold));
    // The whole line is one unit: "/" is not a separator here.
    FieldLine::forEachPair(gelen, [&](FieldLine::Pair p) {
        if (p.position < 1) return;
        unit.see(levelText(p.level), p.position, threshold, cap.on, cap.text);
    });
    std::string out;
    if (unit.state == TextAnswer::Blank) {
        for (int64_t i = slotCount(Uz1); i > 0; --i) out += ctx.BosIsareti;
    } else {
        emit(out, unit, ctx, alpha);
    }
    if (out.empty()) out.push_back(' ');
    if (byPaper(dir, "3", "2")) reverse(out);
    return out;
}

std::string Hr_Coz(const DecodeContext& ctx, std::string_view Uz1, std::string_view Tip, std::string_view gelen,
                   std::string_view Harf, std::string_view Tersmi)
{
    const Direction dir = direction(ctx, Tersmi);
    const Alphabet alpha = prepare(Harf, prepByTip(Tip), byPaper(dir, "1", "2"));
    const TextCap cap(ctx);
    const std::string_view threshold = ctx.KoyulukEsigi;
    std::vector<TextAnswer> slots(static_cast<size_t>(slotCount(Uz1)), TextAnswer(firstChar(threshold)));
    int64_t g = 0;
    FieldLine(gelen).forEachGroup([&](std::string_view group) {
        ++g;
        FieldLine::forEachPair(group, [&](FieldLine::Pair p) {
            const std::string_view v = levelText(p.level);
            // A position beyond the field's length has no slot; the field keeps its
            // length.
            if (p.position < 1 || p.position > static_cast<int64_t>(slots.size()) || !textAbove(v, threshold)) return;
            slots[static_cast<size_t>(p.position - 1)].see(v, g, threshold, cap.on, cap.text);
        });
    });
    std::string out;
    for (const TextAnswer& slot : slots) emit(out, slot, ctx, alpha);
    if (byPaper(dir, "3", "2")) reverse(out);
    return out;
}

} // namespace tarvel
