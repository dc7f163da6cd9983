// Decoders of the SR-410 mark table.
#include "decode/decoders.h"
#include "decode/rules.h"

namespace tarvel {

using namespace rules;

namespace {

// Alphabet preparation for the answer decoders: a single-space alphabet becomes the five-choice
// default, and any alphabet holding '~' labels becomes the 29 letters; spaces never turn into
// dashes.
constexpr AlphabetPrep kPrep{false, DefaultWhen::SingleSpace, alphabet::kFiveChoices, alphabet::kLetters29};
// Same as kPrep except that the single-space default is the 29 letters.
constexpr AlphabetPrep kHrPrep{false, DefaultWhen::SingleSpace, alphabet::kLetters29, alphabet::kLetters29};

} // namespace

std::string SR410_Ts_Coz(const DecodeContext& ctx, const IsaretTablosu& marks, int16_t x1, int16_t x2, int16_t y1,
                         int16_t y2, int16_t t, std::string_view Cozx, std::string_view YonuX, int16_t Araligi)
{
    const Direction dir = direction(ctx, YonuX);
    // On a reversed layout, digit 1 or 3 reverses the alphabet on double-sided paper and digit 2
    // on single-sided; 3 on single-sided paper reverses neither the alphabet nor the text.
    const Alphabet alpha = prepare(Cozx, kPrep, byPaper(dir, "13", "2"));
    std::string out = singlePerLine(ctx, marks, x1, x2, y1, y2, t, alpha, 1, step(Araligi), Cap::Before);
    // Digits 1 and 2 reverse the text on either paper, so digit 1 double-sided reverses both
    // alphabet and text.
    if (eitherPaper(dir, "12")) reverse(out);
    return out;
}

std::string SR410_Hr_Coz(const DecodeContext& ctx, const IsaretTablosu& marks, int16_t x1, int16_t x2, int16_t y1,
                         int16_t y2, int16_t t, std::string_view Cozx, std::string_view YonuX, int16_t Araligi)
{
    const Direction dir = direction(ctx, YonuX);
    const Alphabet alpha = prepare(Cozx, kHrPrep, byPaper(dir, "1", "2"));
    // With Cap::After the raw level must pass the threshold before capping, so two marks both
    // above the limit tie and give the error mark.
    std::string out = singlePerColumn(ctx, marks, x1, x2, y1, y2, t, alpha, 1, step(Araligi), Cap::After);
    if (byPaper(dir, "13", "2")) reverse(out);
    return out;
}

std::string SR410_Ts_Coz_Coklu(const DecodeContext& ctx, const IsaretTablosu& marks, int16_t x1, int16_t x2, int16_t y1,
                               int16_t y2, int16_t t, std::string_view Cozx, std::string_view YonuX, int16_t Araligi)
{
    const Direction dir = direction(ctx, YonuX);
    const Alphabet alpha = prepare(Cozx, kPrep, byPaper(dir, "1", "2"));
    std::string out = multiPerLine(ctx, marks, x1, x2, y1, y2, t, alpha, step(Araligi), Cap::None, {});
    if (eitherPaper(dir, "2")) reverse(out);
    // Padding comes after reversal, so the added spaces always trail the text.
    padMulti(out, x1, x2, y1, y2);
    return out;
}

std::string SR410_Hr_Coz_Coklu(const DecodeContext& ctx, const IsaretTablosu& marks, int16_t x1, int16_t x2, int16_t y1,
                               int16_t y2, int16_t t, std::string_view Cozx, std::string_view YonuX)
{
    const Direction dir = direction(ctx, YonuX);
    const Alphabet alpha = prepare(Cozx, kPrep, byPaper(dir, "1", "2"));
    // Each column's text starts with the blank mark, as this reader's records expect.
    std::string out = multiPerColumn(ctx, marks, x1, x2, y1, y2, t, alpha, Cap::After, ctx.BosIsareti);
    if (eitherPaper(dir, "2")) reverse(out);
    padMulti(out, x1, x2, y1, y2);
    return out;
}

} // namespace tarvel
