// Decoders of the USB mark buffer.
#include "decode/decoders.h"
#include "decode/rules.h"

namespace tarvel {

using namespace rules;

namespace {

constexpr AlphabetPrep kKutuPrep{true, DefaultWhen::SingleSpace, alphabet::kFiveChoices, alphabet::kChars80};
constexpr AlphabetPrep kKutuIkiliPrep{false, DefaultWhen::SingleSpace, alphabet::kFiveChoices, alphabet::kChars80};
// An empty alphabet asks these two for their default; a single space does too, as it
// does for every other decoder (left alone it would give a blank-looking choice 1 and
// nothing for the rest).
constexpr AlphabetPrep kTsPrep{true, DefaultWhen::EmptyOrSingleSpace, alphabet::kFiveChoices, alphabet::kLetters29};
constexpr AlphabetPrep kHrPrep{true, DefaultWhen::EmptyOrSingleSpace, alphabet::kLetters29, alphabet::kLetters29};
constexpr AlphabetPrep kCokluPrep{false, DefaultWhen::SingleSpace, alphabet::kFiveChoices, alphabet::kLetters29};

// The box scan: lines x1..x2 by 1, columns y1..y2 by s, the whole window numbered with
// a line's columns first: k = 1 + (y - y1)/s + (x - x1) * (1 + (y2 - y1)/s), which
// need not be whole when s does not divide the window's width.
// With every outside step kept (each adds to the text), the box visits the buffer's
// room and kOutsideSteps beyond it a side; with two kept per run it is scanned whole
// at the cost of its inside positions.
template <typename F>
void scanBox(const IsaretTamponu& marks, int x1, int x2, int y1, int y2, int s, int64_t keepOutside, F&& f)
{
    const Axis lines(x1, x2, 1);
    const Axis cols(y1, y2, s);
    const int64_t perLine = int64_t{s} + y2 - y1; // (1 + (y2 - y1)/s) * s
    if (keepOutside == kAll) {
        const StepPlan colPlan = addingPlan(cols, IsaretTamponu::kColumns);
        addingPlan(lines, IsaretTamponu::kMaxLines).run([&](int64_t nx, bool) {
            colPlan.run([&](int64_t ny, bool) {
                f(marks.level(lines.at(nx), cols.at(ny)), roundDivEven(s + ny * s + nx * perLine, s));
            });
        });
        return;
    }
    forEachStep(lines, 1, marks.lineCount(), keepOutside, [&](int64_t nx, bool lineHeld) {
        const int x = lines.at(nx);
        forEachStep(cols, 1, lineHeld ? IsaretTamponu::kColumns : 0, keepOutside, [&](int64_t ny, bool held) {
            f(held ? marks.heldLevel(x, cols.at(ny)) : 0, roundDivEven(s + ny * s + nx * perLine, s));
        });
    });
}

} // namespace

std::string USB_Kutu_Coz(const DecodeContext& ctx, const IsaretTamponu& marks, int16_t x1, int16_t x2, int16_t y1,
                         int16_t y2, int16_t t, std::string_view Cozx, std::string_view YonuX, int16_t Araligi)
{
    const Direction dir = direction(ctx, YonuX);
    const Alphabet alpha = prepare(Cozx, kKutuPrep, byPaper(dir, "13", "2"));
    const NumericCap capOf(ctx);
    SingleAnswer unit(t);
    scanBox(marks, x1, x2, y1, y2, step(Araligi), 2,
            [&](int v, int64_t k) { scanSingle(unit, v, t, Cap::Before, capOf, k); });
    std::string out;
    emit(out, unit, ctx, alpha);
    if (eitherPaper(dir, "12")) reverse(out);
    return out;
}

std::string USB_Kutu_CozIkili(const DecodeContext& ctx, const IsaretTamponu& marks, int16_t x1, int16_t x2, int16_t y1,
                              int16_t y2, int16_t t, std::string_view Cozx, std::string_view YonuX, int16_t Araligi,
                              int16_t Uzunluklar)
{
    const Direction dir = direction(ctx, YonuX);
    const Alphabet alpha = prepare(Cozx, kKutuIkiliPrep, byPaper(dir, "13", "2"));
    const NumericCap capOf(ctx);
    const int64_t width = Uzunluklar;
    std::string text;
    // Outside the buffer every level reads 0: those positions add nothing unless 0
    // (capped) reaches the threshold. The scan stops as soon as the text is too long,
    // since the result is then settled.
    const int64_t keepOutside = capOf(0) >= t ? kAll : 0;
    bool tooLong = width < 0;
    if (!tooLong) {
        scanBox(marks, x1, x2, y1, y2, step(Araligi), keepOutside, [&](int v, int64_t k) {
            if (tooLong) return;
            v = capOf(v);
            if (v > t) alpha.append(text, k);
            else if (v == t) text += ' ';
            tooLong = static_cast<int64_t>(text.size()) > width;
        });
    }
    std::string out;
    if (tooLong) {
        for (int64_t i = 0; i < width; ++i) out += ctx.HataIsareti;
    } else {
        out = std::move(text);
        out.append(static_cast<size_t>(width) - out.size(), ' ');
    }
    if (eitherPaper(dir, "12")) reverse(out);
    return out;
}

std::string USB_Ts_Coz(const DecodeContext& ctx, const IsaretTamponu& marks, int16_t x1, int16_t x2, int16_t y1,
                       int16_t y2, int16_t t, std::string_view Cozx, std::string_view YonuX, int16_t Araligi)
{
    const Direction dir = direction(ctx, YonuX);
    const bool reverseAlphabet = byPaper(dir, "13", "2") || (!dir.reversedLayout && dir.digit == '3');
    const Alphabet alpha = prepare(Cozx, kTsPrep, reverseAlphabet);
    const int s = step(Araligi);
    std::string out = singlePerLine(ctx, marks, x1, x2, y1, y2, t, alpha, s, s, Cap::Before);
    if (eitherPaper(dir, "12")) reverse(out);
    return out;
}

std::string USB_Hr_Coz(const DecodeContext& ctx, const IsaretTamponu& marks, int16_t x1, int16_t x2, int16_t y1,
                       int16_t y2, int16_t t, std::string_view Cozx, std::string_view YonuX, int16_t Araligi)
{
    const Direction dir = direction(ctx, YonuX);
    // A label list keeps its order on single-sided paper: the labels name the choices
    // as printed.
    const bool reverseAlphabet = byPaper(dir, "1", hasLabels(Cozx) ? "" : "2");
    const Alphabet alpha = prepare(Cozx, kHrPrep, reverseAlphabet);
    const int s = step(Araligi);
    std::string out = singlePerColumn(ctx, marks, x1, x2, y1, y2, t, alpha, s, s, Cap::After);
    if (byPaper(dir, "13", "2") || (!dir.reversedLayout && dir.digit == '3')) reverse(out);
    return out;
}

std::string USB_Ts_Coz_Coklu(const DecodeContext& ctx, const IsaretTamponu& marks, int16_t x1, int16_t x2, int16_t y1,
                             int16_t y2, int16_t t, std::string_view Cozx, std::string_view YonuX, int16_t Araligi)
{
    const Direction dir = direction(ctx, YonuX);
    const Alphabet alpha = prepare(Cozx, kCokluPrep, byPaper(dir, "1", "2"));
    std::string out = multiPerLine(ctx, marks, x1, x2, y1, y2, t, alpha, step(Araligi), Cap::None, {});
    if (eitherPaper(dir, "2")) reverse(out);
    padMulti(out, x1, x2, y1, y2);
    return out;
}

std::string USB_Hr_Coz_Coklu(const DecodeContext& ctx, const IsaretTamponu& marks, int16_t x1, int16_t x2, int16_t y1,
                             int16_t y2, int16_t t, std::string_view Cozx, std::string_view YonuX)
{
    const Direction dir = direction(ctx, YonuX);
    const Alphabet alpha = prepare(Cozx, kCokluPrep, byPaper(dir, "1", hasLabels(Cozx) ? "" : "2"));
    std::string out = multiPerColumn(ctx, marks, x1, x2, y1, y2, t, alpha, Cap::After, {});
    if (eitherPaper(dir, "2")) reverse(out);
    padMulti(out, x1, x2, y1, y2);
    if (out.empty()) out.push_back(' ');
    return out;
}

} // namespace tarvel
