#pragma once
// The vocabulary the decoders share: prepared alphabets, choice indexes, the scan of
// one axis, the single-answer rule, the density cap, level texts and reversal.
// Internal to the decoders.
#include "decode/alphabets.h"
#include "decode/decoders.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvel::rules {

// ---- alphabets ----------------------------------------------------------------------

// A field's alphabet after preparation, without copying it: the base text (the
// field's own, a default or a substitute), whether its spaces read as "-", whether it
// is read back to front.
class Alphabet {
public:
    Alphabet(std::string_view base, bool spaceToDash, bool reversed)
        : m_base(base), m_dash(spaceToDash), m_reversed(reversed)
    {
    }
    // Character k (from 1); false when k lies outside, which gives the empty text.
    bool at(int64_t k, char& out) const
    {
        if (k < 1 || k > static_cast<int64_t>(m_base.size())) return false;
        const size_t i = m_reversed ? m_base.size() - static_cast<size_t>(k) : static_cast<size_t>(k - 1);
        out = m_base[i];
        if (m_dash && out == ' ') out = '-';
        return true;
    }
    void append(std::string& text, int64_t k) const
    {
        char c;
        if (at(k, c)) text += c;
    }
    std::string_view base() const { return m_base; }

private:
    std::string_view m_base;
    bool m_dash;
    bool m_reversed;
};

enum class DefaultWhen { SingleSpace, EmptyOrSingleSpace };

struct AlphabetPrep {
    bool spaceToDash = false;
    DefaultWhen defaultWhen = DefaultWhen::SingleSpace;
    std::string_view defaultAlphabet; // empty: the single space stays
    std::string_view labelSubstitute;
};

inline bool hasLabels(std::string_view harf) { return std::find(harf.begin(), harf.end(), '~') != harf.end(); }

// The steps in their order: space to dash, default, labels, reversal.
inline Alphabet prepare(std::string_view harf, const AlphabetPrep& prep, bool reverse)
{
    std::string_view base = harf;
    bool dash = prep.spaceToDash && harf.size() > 1;
    const bool wantsDefault = harf == " " || (prep.defaultWhen == DefaultWhen::EmptyOrSingleSpace && harf.empty());
    if (wantsDefault && !prep.defaultAlphabet.empty()) {
        base = prep.defaultAlphabet;
        dash = false;
    }
    if (hasLabels(base)) {
        base = prep.labelSubstitute;
        dash = false;
    }
    return Alphabet(base, dash, reverse);
}

// ---- reversal -----------------------------------------------------------------------

struct Direction {
    bool reversedLayout; // OkumaYonu is "T"
    bool doubleSided;    // double-sided paper
    char digit;          // '1', '2', '3', or 0 for anything else
};

inline Direction direction(const DecodeContext& ctx, std::string_view digit)
{
    const char d = digit.size() == 1 && digit[0] >= '1' && digit[0] <= '3' ? digit[0] : 0;
    return {ctx.OkumaYonu == "T", ctx.CiftYuzluKagit, d};
}

// Double-sided with one of `dbl`, single-sided with one of `sgl`, both on reversed layouts.
inline bool byPaper(const Direction& d, std::string_view dbl, std::string_view sgl)
{
    if (!d.reversedLayout || d.digit == 0) return false;
    return (d.doubleSided ? dbl : sgl).find(d.digit) != std::string_view::npos;
}
inline bool eitherPaper(const Direction& d, std::string_view digits)
{
    return d.reversedLayout && d.digit != 0 && digits.find(d.digit) != std::string_view::npos;
}

inline void reverse(std::string& text) { std::reverse(text.begin(), text.end()); }

// ---- choice index -------------------------------------------------------------------

// num / den rounded to the nearest whole number, halves to the even one (den > 0).
inline int64_t roundDivEven(int64_t num, int64_t den)
{
    int64_t q = num / den;
    int64_t r = num % den;
    if (r < 0) {
        r += den;
        --q;
    }
    if (2 * r > den || (2 * r == den && (q & 1) != 0)) ++q;
    return q;
}

inline int step(int16_t araligi) { return araligi < 1 ? 1 : araligi; }

// ---- scans --------------------------------------------------------------------------

// Positions first, first + step, ... up to last. Which of them a scan visits is the
// StepPlan's matter: an axis whose every step adds to the text visits those within the
// raw form's room and kOutsideSteps beyond it (addingPlan); an axis inside a
// single-answer unit settles its outside runs in two steps each.
struct Axis {
    int64_t first = 0;
    int64_t stride = 1;
    int64_t count = 0;

    Axis(int64_t p1, int64_t p2, int64_t s) : first(p1), stride(s) { count = p2 >= p1 ? (p2 - p1) / s + 1 : 0; }
    int at(int64_t n) const { return static_cast<int>(first + n * stride); }
};

inline int64_t floorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Calls f(n) for the steps of the axis that matter: every step whose position lies in
// [lo, hi] (the part of the raw form that holds levels), and the first `keepOutside`
// steps of each run outside it. Outside positions all read the same level, so a
// single-answer unit is settled by the first two of a run: the first may take the
// answer, the second then turns it into the error mark or changes nothing, and every
// later one repeats that.
// f(n, held): held tells that the position lies in [lo, hi]. The plan is worked out
// once, so a scan that walks the same axis for every line pays for it once.
class StepPlan {
public:
    StepPlan(const Axis& axis, int64_t lo, int64_t hi, int64_t keepOutside) : m_count(axis.count), m_keep(keepOutside)
    {
        m_lo = std::max<int64_t>(0, -floorDiv(-(lo - axis.first), axis.stride)); // ceil
        m_hi = std::min<int64_t>(axis.count - 1, floorDiv(hi - axis.first, axis.stride));
        if (lo > hi || m_lo > m_hi) {
            m_lo = 0;
            m_hi = -1;
        }
    }
    template <typename F>
    void run(F&& f) const
    {
        if (m_hi < m_lo) {
            for (int64_t n = 0; n < std::min(m_keep, m_count); ++n) f(n, false);
            return;
        }
        for (int64_t n = 0; n < std::min(m_keep, m_lo); ++n) f(n, false);
        for (int64_t n = m_lo; n <= m_hi; ++n) f(n, true);
        for (int64_t n = m_hi + 1; n < std::min(m_hi + 1 + m_keep, m_count); ++n) f(n, false);
    }

private:
    int64_t m_count, m_keep, m_lo = 0, m_hi = -1;
};

template <typename F>
void forEachStep(const Axis& axis, int64_t lo, int64_t hi, int64_t keepOutside, F&& f)
{
    StepPlan(axis, lo, hi, keepOutside).run(f);
}

inline constexpr int64_t kAll = INT64_MAX / 4;

// The steps of an axis whose every step adds to the text: all within positions
// 1..room, the room the raw form has along that axis, and kOutsideSteps on either side.
inline StepPlan addingPlan(const Axis& axis, int room) { return StepPlan(axis, 1, room, kOutsideSteps); }
// The most steps addingPlan visits: room for the text up front.
inline size_t addingSteps(const Axis& axis, int room)
{
    return static_cast<size_t>(std::min<int64_t>(axis.count, int64_t{room} + 2 * kOutsideSteps));
}

// ---- density cap --------------------------------------------------------------------

enum class Cap { None, Before, After };

struct NumericCap {
    bool on;
    int limit;
    explicit NumericCap(const DecodeContext& ctx) : on(ctx.KoyulukKullan == 1), limit(ctx.KoyulukSiniri) {}
    int operator()(int v) const { return on && v >= limit ? limit : v; }
};

// ---- single-answer rule -------------------------------------------------------------

// One unit: best starts at the threshold, the answer at the blank mark.
struct SingleAnswer {
    enum State { Blank, Error, Choice };
    int best;
    State state = Blank;
    int64_t k = 0;

    explicit SingleAnswer(int threshold) : best(threshold) {}
    // A position that passed the threshold test, with its (possibly capped) level.
    void see(int v, int64_t choice)
    {
        if (v > best) {
            best = v;
            state = Choice;
            k = choice;
        } else if (v == best) {
            state = Error;
        }
    }
};

inline void appendMark(std::string& out, const std::string& mark)
{
    if (mark.size() == 1) out.push_back(mark[0]);
    else out += mark;
}

// The unit's text: the blank mark, the error mark or character k of the alphabet.
template <typename S>
inline void emit(std::string& out, const S& unit, const DecodeContext& ctx, const Alphabet& alpha)
{
    switch (unit.state) {
    case S::Blank: appendMark(out, ctx.BosIsareti); break;
    case S::Error: appendMark(out, ctx.HataIsareti); break;
    case S::Choice: alpha.append(out, unit.k); break;
    }
}

// Single-answer scan of one position with the cap applied as the decoder says.
inline void scanSingle(SingleAnswer& unit, int v, int t, Cap cap, const NumericCap& capOf, int64_t k)
{
    if (cap == Cap::Before) v = capOf(v);
    if (v <= t) return;
    if (cap == Cap::After) v = capOf(v);
    unit.see(v, k);
}

// ---- level texts (field-line form) --------------------------------------------------

// Level characters are code - 48 as hexadecimal text, "F" above 15. A character
// below "0" would be a negative level; it reads "0", the lightest text, so it never
// counts as a mark.
inline std::string_view levelText(char l)
{
    static constexpr std::string_view kHex = "0123456789ABCDEF";
    const int v = static_cast<unsigned char>(l) - 48;
    if (v < 0) return kHex.substr(0, 1);
    if (v > 15) return kHex.substr(15, 1);
    return kHex.substr(static_cast<size_t>(v), 1);
}

// Texts compared by character code from the first character on, a text that is the
// beginning of a longer one being the smaller: <0, 0, >0. The texts here are one or a
// few characters, so an inline loop beats the library comparison.
inline int compareText(std::string_view a, std::string_view b)
{
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}
inline bool textAbove(std::string_view a, std::string_view b) { return compareText(a, b) > 0; }

// The field-line single-answer rule on level texts, in both forms: with the cap off
// the common rule; with it on, every later marked position spoils a taken answer
// unless it is darker than all before it.
struct TextAnswer {
    enum State { Blank, Error, Choice };
    std::string_view best;
    State state = Blank;
    int64_t k = 0;

    explicit TextAnswer(std::string_view startBest) : best(startBest) {}

    void see(std::string_view v, int64_t choice, std::string_view threshold, bool capOn, std::string_view capText)
    {
        if (!capOn) {
            if (!textAbove(v, threshold)) return;
            const int c = compareText(v, best);
            if (c > 0) {
                best = v;
                state = Choice;
                k = choice;
            } else if (c == 0) {
                state = Error;
            }
            return;
        }
        if (compareText(v, capText) >= 0) v = capText;
        if (textAbove(v, threshold) && textAbove(best, threshold)) state = Error;
        if (textAbove(v, best)) {
            best = v;
            state = Choice;
            k = choice;
        }
    }
};

} // namespace tarvel::rules

// ---- scans shared by the USB buffer and the SR-410 table ----------------------------

namespace tarvel::rules {

inline int lastLine(const IsaretTamponu& m) { return m.lineCount(); }
inline int lastColumn(const IsaretTamponu&) { return IsaretTamponu::kColumns; }
inline int lastLine(const IsaretTablosu&) { return IsaretTablosu::kLines; }
inline int lastColumn(const IsaretTablosu&) { return IsaretTablosu::kPositions; }
// The room of the raw form: lines and columns it can hold, delivered or not.
inline int roomLines(const IsaretTamponu&) { return IsaretTamponu::kMaxLines; }
inline int roomLines(const IsaretTablosu&) { return IsaretTablosu::kLines; }

// One answer per reading line (ByLine) or per column. ByLine: lines from x1 by
// outerStep, within each the columns y1..y2 by s, choice 1 + (y - y1)/s. Per column:
// columns from y1 by outerStep, within each the lines x1..x2 by s, choice
// 1 + (x - x1)/s.
template <bool ByLine, typename Form>
std::string singleAnswers(const DecodeContext& ctx, const Form& form, int x1, int x2, int y1, int y2, int t,
                          const Alphabet& alpha, int outerStep, int s, Cap cap)
{
    const NumericCap capOf(ctx);
    const Axis outer = ByLine ? Axis(x1, x2, outerStep) : Axis(y1, y2, outerStep);
    const Axis inner = ByLine ? Axis(y1, y2, s) : Axis(x1, x2, s);
    const int outerLast = ByLine ? lastLine(form) : lastColumn(form);
    const int innerLast = ByLine ? lastColumn(form) : lastLine(form);
    const int outerRoom = ByLine ? roomLines(form) : lastColumn(form);
    std::string out;
    out.reserve(addingSteps(outer, outerRoom) * std::max<size_t>(1, ctx.BosIsareti.size()));
    const StepPlan heldPlan(inner, 1, innerLast, 2);
    const StepPlan outsidePlan(inner, 1, 0, 2);
    addingPlan(outer, outerRoom).run([&](int64_t no, bool) {
        const int o = outer.at(no);
        const bool outerHeld = o >= 1 && o <= outerLast;
        SingleAnswer unit(t);
        (outerHeld ? heldPlan : outsidePlan).run([&](int64_t ni, bool held) {
            const int i = inner.at(ni);
            const int level = held ? (ByLine ? form.heldLevel(o, i) : form.heldLevel(i, o)) : 0;
            scanSingle(unit, level, t, cap, capOf, 1 + ni);
        });
        emit(out, unit, ctx, alpha);
    });
    return out;
}

template <typename Form>
std::string singlePerLine(const DecodeContext& ctx, const Form& form, int x1, int x2, int y1, int y2, int t,
                          const Alphabet& alpha, int lineStep, int s, Cap cap)
{
    return singleAnswers<true>(ctx, form, x1, x2, y1, y2, t, alpha, lineStep, s, cap);
}

template <typename Form>
std::string singlePerColumn(const DecodeContext& ctx, const Form& form, int x1, int x2, int y1, int y2, int t,
                            const Alphabet& alpha, int columnStep, int s, Cap cap)
{
    return singleAnswers<false>(ctx, form, x1, x2, y1, y2, t, alpha, columnStep, s, cap);
}

inline bool markedMulti(int v, int t, Cap cap, const NumericCap& capOf)
{
    if (cap == Cap::Before) v = capOf(v);
    if (v <= t) return false;
    if (cap == Cap::After) v = capOf(v);
    return v > t;
}

// Several answers per reading line: lines x1..x2 by 1, columns y1..y2 by s; one
// character per position. A window of one column numbers its choices down the lines.
template <typename Form>
std::string multiPerLine(const DecodeContext& ctx, const Form& form, int x1, int x2, int y1, int y2, int t,
                         const Alphabet& alpha, int s, Cap cap, std::string_view unitStart)
{
    const NumericCap capOf(ctx);
    const Axis lines(x1, x2, 1);
    const Axis cols(y1, y2, s);
    const StepPlan colPlan = addingPlan(cols, lastColumn(form));
    std::string out;
    out.reserve(addingSteps(lines, roomLines(form)) * (addingSteps(cols, lastColumn(form)) + unitStart.size()));
    addingPlan(lines, roomLines(form)).run([&](int64_t nx, bool) {
        const int x = lines.at(nx);
        out += unitStart;
        colPlan.run([&](int64_t ny, bool) {
            if (markedMulti(form.level(x, cols.at(ny)), t, cap, capOf))
                alpha.append(out, y1 == y2 ? roundDivEven(s + nx, s) : 1 + ny);
            else out += ' ';
        });
    });
    return out;
}

// Several answers per column: columns y1..y2 by 1, lines x1..x2 by 1.
template <typename Form>
std::string multiPerColumn(const DecodeContext& ctx, const Form& form, int x1, int x2, int y1, int y2, int t,
                           const Alphabet& alpha, Cap cap, std::string_view unitStart)
{
    const NumericCap capOf(ctx);
    const Axis cols(y1, y2, 1);
    const Axis lines(x1, x2, 1);
    const StepPlan linePlan = addingPlan(lines, roomLines(form));
    std::string out;
    out.reserve(addingSteps(cols, lastColumn(form)) * (addingSteps(lines, roomLines(form)) + unitStart.size()));
    addingPlan(cols, lastColumn(form)).run([&](int64_t ny, bool) {
        const int y = cols.at(ny);
        out += unitStart;
        linePlan.run([&](int64_t nx, bool) {
            if (markedMulti(form.level(lines.at(nx), y), t, cap, capOf)) alpha.append(out, 1 + nx);
            else out += ' ';
        });
    });
    return out;
}

// Multiple-answer results are padded with spaces to the window's width N: its line
// span for a one-column window, its column span otherwise.
inline void padMulti(std::string& out, int x1, int x2, int y1, int y2)
{
    const int64_t n = y1 == y2 ? int64_t{x2} - x1 : int64_t{y2} - y1;
    if (static_cast<int64_t>(out.size()) < n) out.append(static_cast<size_t>(n) - out.size(), ' ');
}

} // namespace tarvel::rules
