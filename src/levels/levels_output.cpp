/*
 * Renders a LevelsReport in two ways. printLevelsReport writes text tables to a stream, and
 * levelsPage builds one self-contained HTML page with inline SVG charts. Both take their labels
 * from levelsTexts(english), convert the report's code-page-1254 strings (names, keys, threshold
 * text) to UTF-8, and share helpers for the count above the threshold, the mean marked level and
 * the last level shown. The sections are the facts, the batch histogram with threshold and
 * suggestion, field by field, doubtful marks, drift and what-if. The page places what-if before
 * the fields.
 */
#include "levels/levels_output.h"

#include "common/text1254.h"
#include "levels/levels_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace tarvel {

namespace {

// Report names, keys and the threshold text are held in code page 1254; output is UTF-8.
std::string u8(const std::string& cp) { return cp1254ToUtf8(cp); }

// The text with each "{}" replaced by the next argument.
std::string fill(std::string_view format, std::initializer_list<std::string> args)
{
    std::string out;
    auto arg = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{' && i + 1 < format.size() && format[i + 1] == '}' && arg != args.end()) {
            out += *arg++;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

std::string num(int64_t v) { return std::to_string(v); }

std::string fixed(double v, int decimals)
{
    char buf[64];
    // Fixed-point text with the given number of decimals; a 64-byte buffer holds any double
    // printed this way at the decimals used here.
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Zero and positive values get a "+": 0.0123 scaled by 1000 at three decimals prints "+12.300".
std::string signedFixed(double v, int decimals) { return (v >= 0 ? "+" : "") + fixed(v, decimals); }

// Characters, not bytes, for the widths of UTF-8 columns.
size_t width(std::string_view s)
{
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so a two-byte letter
    // such as "ğ" counts as one column.
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Padding never truncates; a longer text just pushes the next column right.
std::string padLeft(const std::string& s, size_t w) { return std::string(w > width(s) ? w - width(s) : 0, ' ') + s; }
std::string padRight(const std::string& s, size_t w) { return s + std::string(w > width(s) ? w - width(s) : 0, ' '); }

std::string placeText(const LevelsReport& r, const LevelsTexts& tx, const Place& p)
{
    // Field-line places read as group and position; the other forms read as line and column.
    return fill(r.fieldLines() ? tx.groupPos : tx.linePos, {num(p.a), num(p.b)});
}

std::string connectionText(const LevelsReport& r, const LevelsTexts& tx)
{
    switch (r.form) {
    case MarkForm::UsbBuffer: return std::string(tx.usb);
    case MarkForm::Sr410Table: return std::string(tx.sr410);
    case MarkForm::FieldLine: break;
    }
    // FieldLine, and any value the switch does not list, get the field-line text.
    return std::string(tx.fieldLine);
}

std::string capText(const LevelsReport& r, const LevelsTexts& tx)
{
    return r.capOn ? std::string(tx.capOn) + " " + num(r.cap) : std::string(tx.capOff);
}

std::string thresholdLine(const LevelsReport& r, const LevelsTexts& tx)
{
    // The threshold number is followed by its hexadecimal text in quotes, then the cap state.
    return std::string(tx.threshold) + " " + num(r.threshold) + " (\"" + u8(r.thresholdText) + "\"), " + capText(r, tx);
}

std::string fieldLabel(const FieldLevels& f) { return num(f.field) + (f.name.empty() ? "" : " " + u8(f.name)); }

const FieldLevels* fieldOf(const LevelsReport& r, int field)
{
    // A linear search; null when a doubtful mark names a field missing from the list, and the
    // callers then print the bare number.
    for (const FieldLevels& f : r.fields)
        if (f.field == field) return &f;
    return nullptr;
}

std::string doubtfulLevels(const DoubtfulMark& d)
{
    // An erasure shows both of its levels, the first and the second.
    return d.kind == DoubtfulMark::Kind::Erasure ? num(d.level) + " / " + num(d.secondLevel) : num(d.level);
}

std::string doubtfulPlaces(const LevelsReport& r, const LevelsTexts& tx, const DoubtfulMark& d)
{
    std::string s = placeText(r, tx, d.place);
    if (d.kind == DoubtfulMark::Kind::Erasure) s += " / " + placeText(r, tx, d.second);
    return s;
}

int64_t marked(const Histogram& h, int t)
{
    int64_t n = 0;
    // Counts levels strictly above t. With t = -1 that is every level; with t at kLevelCount - 1
    // or more it is none.
    for (int v = std::max(t + 1, 0); v < kLevelCount; ++v) n += h[static_cast<size_t>(v)];
    return n;
}

double meanAbove(const Histogram& h, int t)
{
    double sum = 0, n = 0;
    for (int v = std::max(t + 1, 0); v < kLevelCount; ++v) {
        sum += static_cast<double>(h[static_cast<size_t>(v)]) * v;
        n += static_cast<double>(h[static_cast<size_t>(v)]);
    }
    // The mean of the levels above t, weighted by count; 0 when none are marked. Worked: two at 10
    // and two at 12 with t = 9 give 11.
    return n > 0 ? sum / n : 0;
}

int64_t total(const Histogram& h)
{
    int64_t n = 0;
    for (const int64_t c : h) n += c;
    return n;
}

// The last level shown: the darkest that occurs, and past both thresholds.
int lastShown(const Histogram& h, const LevelsReport& r)
{
    // The shown range starts at 0..15 even when no level reaches 15.
    int last = 15;
    for (int v = 0; v < kLevelCount; ++v)
        if (h[static_cast<size_t>(v)]) last = std::max(last, v);
    // The level just past the threshold is shown, so the divider always has a row below it.
    // Worked: darkest level 9 and threshold 20 give 21.
    last = std::max(last, std::min(r.threshold + 1, kLevelCount - 1));
    if (r.suggested) last = std::max(last, *r.suggested + 1);
    // The result never exceeds the last histogram index.
    return std::min(last, kLevelCount - 1);
}

std::string keyHeader(const LevelsReport& r, const LevelsTexts& tx)
{
    // Empty when the report has no key field; the doubtful table then leaves the key column out.
    if (r.keyField == 0) return std::string();
    return r.keyName.empty() ? std::string(tx.key) : u8(r.keyName);
}

} // namespace

void printLevelsReport(std::ostream& out, const LevelsReport& r, bool english)
{
    const LevelsTexts& tx = levelsTexts(english);
    const std::u8string capture = r.capture.u8string();
    out << tx.title << "\n";
    out << tx.capture << ": " << std::string(capture.begin(), capture.end()) << "\n";
    out << tx.layout << ": " << r.layoutName << "; " << thresholdLine(r, tx) << "\n";
    out << tx.connection << ": " << connectionText(r, tx) << "\n";
    out << tx.sheets << ": " << r.sheets << ", " << tx.withLevels << ": " << r.sheetsWithLevels << "\n";
    if (r.timingLines) out << "  " << r.timingLines << " " << tx.timingLines << "\n";
    if (r.cutShort) out << "  " << r.cutShort << " " << tx.cutShort << "\n";
    if (r.damaged) out << tx.damaged << ": " << r.damagedAt << "\n";
    if (r.fieldLines()) out << tx.serialNote << "\n";

    // The batch's histogram, the threshold drawn between its two sides.
    out << "\n" << tx.levelsTitle << "\n";
    const int last = lastShown(r.batch, r);
    // Starting at 1 keeps the logarithm's divisor above zero for an empty histogram.
    int64_t biggest = 1;
    for (int v = 0; v <= last; ++v) biggest = std::max(biggest, r.batch[static_cast<size_t>(v)]);
    out << padLeft(std::string(tx.level), 8) << padLeft(std::string(tx.count), 12) << "\n";
    for (int v = 0; v <= last; ++v) {
        const int64_t c = r.batch[static_cast<size_t>(v)];
        // Length is 40 × log10(1 + c) / log10(1 + biggest). Worked: c = 9 with biggest = 999 gives
        // 40 × 1 / 3 ≈ 13.3, so 13 characters.
        const auto bar = static_cast<size_t>(std::lround(40.0 * std::log10(1.0 + static_cast<double>(c)) /
                                                         std::log10(1.0 + static_cast<double>(biggest))));
        out << padLeft(num(v), 8) << padLeft(num(c), 12) << "  " << std::string(bar, '#') << "\n";
        // The divider follows the threshold's own row, so that level is on the unmarked side,
        // matching marked(), which counts only levels above it.
        if (v == r.threshold) out << "  ---- " << tx.threshold << " " << r.threshold << " ----\n";
    }
    out << "(" << tx.logScale << ")\n";
    if (r.suggested) {
        out << tx.suggested << ": " << *r.suggested;
        // The gap is printed only alongside a suggestion.
        if (r.gap) out << "; " << tx.gap << ": " << *r.gap;
        out << "\n";
    } else {
        out << tx.noSuggestion << "\n";
    }
    if (r.layoutGap) out << tx.layoutGap << ": " << *r.layoutGap << "\n";

    // Field by field.
    out << "\n" << tx.fieldsTitle << "\n";
    out << padRight(std::string(tx.field), 20) << padLeft(std::string(tx.positions), 10)
        << padLeft(std::string(tx.marked), 10) << padLeft(std::string(tx.meanMarked), 15) << padLeft("Otsu", 6)
        << padLeft(std::string(tx.nearThreshold), 13) << padLeft(std::string(tx.erasures), 9)
        << padLeft(std::string(tx.changed), 20) << "\n";
    for (const FieldLevels& f : r.fields) {
        // Otsu's threshold is computed on the field's own histogram; "-" when it gives none.
        const std::optional<int> otsu = otsuThreshold(f.histogram);
        out << padRight(fieldLabel(f), 20) << padLeft(num(total(f.histogram)), 10)
            << padLeft(num(marked(f.histogram, r.threshold)), 10)
            << padLeft(fixed(meanAbove(f.histogram, r.threshold), 1), 15) << padLeft(otsu ? num(*otsu) : "-", 6)
            << padLeft(num(f.nearThreshold), 13) << padLeft(num(f.erasures), 9) << padLeft(num(f.changed), 20) << "\n";
    }
    // Each field's levels as level:count, "|" where the threshold divides them.
    for (const FieldLevels& f : r.fields) {
        out << "  " << fieldLabel(f) << ":";
        bool divided = false;
        for (int v = 0; v < kLevelCount; ++v) {
            // " |" goes in before the first level above the threshold; a threshold at the last
            // level never gets one.
            if (!divided && v > r.threshold) {
                out << " |";
                divided = true;
            }
            // Levels with a zero count are left out.
            if (const int64_t c = f.histogram[static_cast<size_t>(v)]) out << " " << v << ":" << c;
        }
        out << "\n";
    }

    // The doubtful marks.
    out << "\n"
        << tx.doubtfulTitle << ": " << tx.nearThreshold << " " << r.nearThreshold << ", " << tx.erasures << " "
        << r.erasures;
    // The note appears when fewer doubtful marks are listed than were counted.
    if (static_cast<int64_t>(r.doubtful.size()) < r.nearThreshold + r.erasures)
        out << " (" << fill(tx.doubtfulNote, {num(static_cast<int64_t>(r.doubtful.size()))}) << ")";
    out << "\n";
    if (!r.doubtful.empty()) {
        const std::string keyCol = keyHeader(r, tx);
        // The key column appears only when keyHeader returned a heading.
        out << padLeft(std::string(tx.sheet), 8) << (keyCol.empty() ? "" : "  " + padRight(keyCol, 14)) << "  "
            << padRight(std::string(tx.field), 16) << "  " << padRight(std::string(tx.what), 14) << "  "
            << padRight(std::string(tx.place), 36) << "  " << tx.levelsCol << "\n";
        for (const DoubtfulMark& d : r.doubtful) {
            const FieldLevels* f = fieldOf(r, d.field);
            out << padLeft(num(d.sheet), 8) << (keyCol.empty() ? "" : "  " + padRight(u8(d.key), 14)) << "  "
                << padRight(f ? fieldLabel(*f) : num(d.field), 16) << "  "
                << padRight(std::string(d.kind == DoubtfulMark::Kind::Erasure ? tx.erasureKind : tx.nearKind), 14)
                << "  " << padRight(doubtfulPlaces(r, tx, d), 36) << "  " << doubtfulLevels(d) << "\n";
        }
    }

    // The drift.
    out << "\n" << tx.driftTitle << "\n";
    out << padLeft(std::string(tx.sheetsCol), 16) << padLeft(std::string(tx.marked), 12)
        << padLeft(std::string(tx.unmarked), 12) << "\n";
    for (const DriftPoint& p : r.drift) {
        const std::string span =
            p.firstSheet == p.lastSheet ? num(p.firstSheet) : num(p.firstSheet) + "-" + num(p.lastSheet);
        // "-" marks a drift point with no positions on that side.
        out << padLeft(span, 16) << padLeft(p.marked ? fixed(p.markedMean(), 2) : "-", 12)
            << padLeft(p.unmarked ? fixed(p.unmarkedMean(), 2) : "-", 12) << "\n";
    }
    // Both slopes are scaled by 1000 and printed signed with three decimals.
    out << tx.slope << ": " << tx.marked << " " << signedFixed(r.markedSlope * 1000, 3) << ", " << tx.unmarked << " "
        << signedFixed(r.unmarkedSlope * 1000, 3) << "\n";

    // What another threshold would change.
    out << "\n" << tx.whatIfTitle << " (" << tx.whatIfNote << ")\n";
    out << padLeft(std::string(tx.threshold), 8) << padLeft(std::string(tx.sheetsCol), 10)
        << padLeft(std::string(tx.valuesCol), 14) << "\n";
    for (const WhatIf& w : r.whatIf)
        out << padLeft(num(w.threshold), 8) << padLeft(num(w.sheets), 10) << padLeft(num(w.values), 14)
            << (w.suggested ? "  " + std::string(tx.suggestedMark) : std::string()) << "\n";
    // An empty what-if list still gets a line, so the section never ends on a bare header.
    if (r.whatIf.empty()) out << "  " << tx.none << "\n";
}

namespace {

std::string esc(std::string_view s)
{
    // Escapes &, <, > and ", enough for element text and double-quoted attributes; apostrophes
    // pass unchanged.
    std::string out;
    for (const char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// SVG coordinates and sizes are written with one decimal.
std::string px(double v) { return fixed(v, 1); }

// These colours are shared by the charts and by the colour keys beneath them.
constexpr const char* kMarkedColour = "#1f5fa8";
constexpr const char* kUnmarkedColour = "#9aa5b1";
constexpr const char* kThresholdColour = "#c62828";
constexpr const char* kSuggestedColour = "#2e7d32";

// A histogram as bars on a logarithmic scale, marked levels dark, the layout's
// threshold as a red line after its level and the suggested one as a green dashed line.
std::string histogramSvg(const Histogram& h, const LevelsReport& r, int last, double w, double hgt, bool labels,
                         const LevelsTexts& tx)
{
    // Labels need room on the left for counts and at the bottom for levels; without labels the
    // margins are a few pixels.
    const double left = labels ? 40 : 4, bottom = labels ? 22 : 4, top = 6, right = 6;
    const double plotW = w - left - right, plotH = hgt - top - bottom;
    // One bar slot per level 0..last.
    const double bw = plotW / (last + 1);
    int64_t biggest = 1;
    for (int v = 0; v <= last; ++v) biggest = std::max(biggest, h[static_cast<size_t>(v)]);
    // biggest is at least 1, so logMax is positive.
    const double logMax = std::log10(1.0 + static_cast<double>(biggest));
    std::ostringstream s;
    s << "<svg width=\"" << px(w) << "\" height=\"" << px(hgt) << "\" viewBox=\"0 0 " << px(w) << " " << px(hgt)
      << "\" role=\"img\"><title>" << esc(tx.levelsTitle) << "</title>";
    s << "<rect x=\"" << px(left) << "\" y=\"" << px(top) << "\" width=\"" << px(plotW) << "\" height=\"" << px(plotH)
      << "\" fill=\"#fafafa\" stroke=\"#ccc\"/>";
    for (int v = 0; v <= last; ++v) {
        const int64_t c = h[static_cast<size_t>(v)];
        // Empty levels draw no rectangle, which leaves the plot background showing.
        if (!c) continue;
        // A bar with count biggest fills the plot height; a count of 0 never gets here.
        const double bh = plotH * std::log10(1.0 + static_cast<double>(c)) / logMax;
        // The 0.5 offset and the 1-pixel reduction leave a gap between bars, with widths kept at
        // 0.5 or more.
        s << "<rect x=\"" << px(left + v * bw + 0.5) << "\" y=\"" << px(top + plotH - bh) << "\" width=\""
          << px(std::max(bw - 1, 0.5)) << "\" height=\"" << px(bh) << "\" fill=\""
          << (v > r.threshold ? kMarkedColour : kUnmarkedColour) << "\"><title>" << esc(tx.level) << " " << v << ": "
          << c << "</title></rect>";
    }
    auto vline = [&](int after, const char* colour, const char* dash) {
        // The line sits at the right edge of level `after`. -1 puts it before level 0, and a value
        // past last draws nothing.
        if (after < -1 || after > last) return;
        const double x = left + (after + 1) * bw;
        s << "<line x1=\"" << px(x) << "\" y1=\"" << px(top) << "\" x2=\"" << px(x) << "\" y2=\"" << px(top + plotH)
          << "\" stroke=\"" << colour << "\" stroke-width=\"2\"" << dash << "/>";
    };
    vline(r.threshold, kThresholdColour, "");
    if (r.suggested) vline(*r.suggested, kSuggestedColour, " stroke-dasharray=\"4 3\"");
    if (labels) {
        // Labels thin out as the range grows: with last = 40, every fourth level is labelled.
        const int every = last >= 64 ? 16 : last >= 32 ? 4 : last >= 16 ? 2 : 1;
        for (int v = 0; v <= last; v += every)
            s << "<text x=\"" << px(left + (v + 0.5) * bw) << "\" y=\"" << px(hgt - 6)
              << "\" font-size=\"10\" text-anchor=\"middle\">" << v << "</text>";
        // The vertical axis is marked only at its top (the biggest count) and its bottom (0).
        s << "<text x=\"" << px(left - 4) << "\" y=\"" << px(top + 10) << "\" font-size=\"10\" text-anchor=\"end\">"
          << biggest << "</text>";
        s << "<text x=\"" << px(left - 4) << "\" y=\"" << px(top + plotH) << "\" font-size=\"10\" "
          << "text-anchor=\"end\">0</text>";
    }
    s << "</svg>";
    return s.str();
}

// The mean marked and unmarked level along the batch, with the threshold across.
std::string driftSvg(const LevelsReport& r, const LevelsTexts& tx)
{
    const double w = 720, h = 220, left = 40, right = 10, top = 10, bottom = 24;
    const double plotW = w - left - right, plotH = h - top - bottom;
    // The vertical range reaches past the threshold and the highest mean, then rounds up one more.
    // Worked: threshold 7 and highest mean 9.3 give ceil(10.3) = 11.
    double top_ = r.threshold + 1;
    for (const DriftPoint& p : r.drift) top_ = std::max({top_, p.markedMean(), p.unmarkedMean()});
    top_ = std::ceil(top_ + 1);
    const size_t n = r.drift.size();
    // A single point is centred; otherwise the points spread evenly from left to right.
    auto xAt = [&](size_t k) { return left + (n <= 1 ? plotW / 2 : plotW * static_cast<double>(k) / (n - 1)); };
    auto yAt = [&](double v) { return top + plotH - plotH * v / top_; };
    std::ostringstream s;
    s << "<svg width=\"" << px(w) << "\" height=\"" << px(h) << "\" viewBox=\"0 0 " << px(w) << " " << px(h)
      << "\" role=\"img\"><title>" << esc(tx.driftTitle) << "</title>";
    s << "<rect x=\"" << px(left) << "\" y=\"" << px(top) << "\" width=\"" << px(plotW) << "\" height=\"" << px(plotH)
      << "\" fill=\"#fafafa\" stroke=\"#ccc\"/>";
    // The threshold line lies halfway between the threshold level and the next, the boundary
    // between unmarked and marked.
    s << "<line x1=\"" << px(left) << "\" y1=\"" << px(yAt(r.threshold + 0.5)) << "\" x2=\"" << px(left + plotW)
      << "\" y2=\"" << px(yAt(r.threshold + 0.5)) << "\" stroke=\"" << kThresholdColour << "\" stroke-width=\"1.5\"/>";
    auto series = [&](bool markedSide, const char* colour) {
        std::string points;
        for (size_t k = 0; k < n; ++k) {
            const DriftPoint& p = r.drift[k];
            // Points with nothing on this side are skipped, and the polyline joins their
            // neighbours directly.
            if (markedSide ? !p.marked : !p.unmarked) continue;
            points += px(xAt(k)) + "," + px(yAt(markedSide ? p.markedMean() : p.unmarkedMean())) + " ";
        }
        if (points.empty()) return;
        s << "<polyline points=\"" << points << "\" fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"1.5\"/>";
    };
    series(true, kMarkedColour);
    series(false, kUnmarkedColour);
    // The tick step is 16 above 40, 4 above 16, otherwise 2.
    for (int v = 0; v <= static_cast<int>(top_); v += top_ > 40 ? 16 : top_ > 16 ? 4 : 2)
        s << "<text x=\"" << px(left - 4) << "\" y=\"" << px(yAt(v) + 3) << "\" font-size=\"10\" "
          << "text-anchor=\"end\">" << v << "</text>";
    // The first and last sheet numbers go under the ends only when there are drift points.
    if (n) {
        s << "<text x=\"" << px(left) << "\" y=\"" << px(h - 6) << "\" font-size=\"10\">" << r.drift.front().firstSheet
          << "</text>";
        s << "<text x=\"" << px(left + plotW) << "\" y=\"" << px(h - 6) << "\" font-size=\"10\" "
          << "text-anchor=\"end\">" << r.drift.back().lastSheet << "</text>";
    }
    s << "</svg>";
    return s.str();
}

std::string whatIfSvg(const LevelsReport& r, const LevelsTexts& tx)
{
    const double rowH = 22, left = 110, w = 560;
    // Height grows with one row per what-if entry; levelsPage calls this only when the list is not
    // empty.
    const double h = rowH * static_cast<double>(r.whatIf.size()) + 8;
    int64_t biggest = 1;
    for (const WhatIf& x : r.whatIf) biggest = std::max(biggest, x.sheets);
    std::ostringstream s;
    s << "<svg width=\"" << px(w) << "\" height=\"" << px(h) << "\" viewBox=\"0 0 " << px(w) << " " << px(h)
      << "\" role=\"img\"><title>" << esc(tx.whatIfTitle) << "</title>";
    for (size_t k = 0; k < r.whatIf.size(); ++k) {
        const WhatIf& x = r.whatIf[k];
        const double y = 4 + rowH * static_cast<double>(k);
        // Bar widths are relative to the entry with the most sheets, leaving 80 pixels on the
        // right for the count text.
        const double bw = (w - left - 80) * static_cast<double>(x.sheets) / static_cast<double>(biggest);
        s << "<text x=\"" << px(left - 8) << "\" y=\"" << px(y + 15) << "\" font-size=\"12\" text-anchor=\"end\">"
          << esc(tx.threshold) << " " << x.threshold << (x.suggested ? " *" : "") << "</text>";
        // A row with zero sheets still shows a 1-pixel bar.
        s << "<rect x=\"" << px(left) << "\" y=\"" << px(y + 3) << "\" width=\"" << px(std::max(bw, 1.0))
          << "\" height=\"" << px(rowH - 8) << "\" fill=\"" << (x.suggested ? kSuggestedColour : kMarkedColour)
          << "\"/>";
        s << "<text x=\"" << px(left + bw + 6) << "\" y=\"" << px(y + 15) << "\" font-size=\"12\">" << x.sheets
          << "</text>";
    }
    s << "</svg>";
    return s.str();
}

// Inline so the page stands alone; the print rules keep cells, rows and charts from splitting
// across pages.
constexpr const char* kStyle =
    "body{font-family:'Liberation Sans',Arial,sans-serif;margin:24px;color:#222;max-width:1100px}"
    "h1{font-size:22px;margin:0 0 8px}h2{font-size:17px;margin:26px 0 8px;border-bottom:1px solid #ccc}"
    "table{border-collapse:collapse;font-size:12px}td,th{border:1px solid #ddd;padding:2px 6px;text-align:right}"
    "th{background:#f0f0f0}td.l,th.l{text-align:left}p.note{color:#555;font-size:12px}"
    ".facts td{text-align:left;border:none;padding:1px 8px 1px 0}"
    ".grid{display:flex;flex-wrap:wrap;gap:10px}.cell{border:1px solid #e4e4e4;padding:4px;font-size:11px}"
    ".key span{display:inline-block;width:12px;height:12px;margin:0 4px 0 12px;vertical-align:middle}"
    "@media print{body{margin:0;max-width:none}h2{break-after:avoid}.cell,tr,svg{break-inside:avoid}}";

} // namespace

std::string levelsPage(const LevelsReport& r, bool english)
{
    const LevelsTexts& tx = levelsTexts(english);
    // The page shows only the capture's file name, where the text report prints the full path.
    const std::u8string capturePath = r.capture.filename().u8string();
    const std::string captureName(capturePath.begin(), capturePath.end());
    std::ostringstream s;
    s << "<!DOCTYPE html>\n<html lang=\"" << tx.lang << "\"><head><meta charset=\"utf-8\"/><title>" << esc(tx.title)
      << " - " << esc(captureName) << "</title><style>" << kStyle << "</style></head><body>\n";
    s << "<h1>" << esc(tx.title) << "</h1>\n<table class=\"facts\">";
    auto fact = [&](std::string_view k, const std::string& v) {
        s << "<tr><td>" << esc(k) << "</td><td>" << esc(v) << "</td></tr>";
    };
    fact(tx.capture, captureName);
    fact(tx.layout, r.layoutName);
    fact(tx.threshold, thresholdLine(r, tx));
    fact(tx.connection, connectionText(r, tx));
    fact(tx.sheets, num(r.sheets) + ", " + std::string(tx.withLevels) + ": " + num(r.sheetsWithLevels));
    if (r.timingLines) fact(tx.timingLines, num(r.timingLines));
    if (r.cutShort) fact(tx.cutShort, num(r.cutShort));
    if (r.damaged) fact(tx.damaged, num(r.damagedAt));
    s << "</table>\n";
    if (r.fieldLines()) s << "<p class=\"note\">" << esc(tx.serialNote) << "</p>\n";

    s << "<h2>" << esc(tx.levelsTitle) << "</h2>\n";
    // The batch histogram is the one labelled chart, at 720 × 240.
    s << histogramSvg(r.batch, r, lastShown(r.batch, r), 720, 240, true, tx) << "\n";
    s << "<p class=\"key\"><span style=\"background:" << kUnmarkedColour << "\"></span>" << esc(tx.unmarked)
      << "<span style=\"background:" << kMarkedColour << "\"></span>" << esc(tx.marked)
      << "<span style=\"background:" << kThresholdColour << "\"></span>" << esc(tx.threshold) << " " << r.threshold;
    if (r.suggested)
        s << "<span style=\"background:" << kSuggestedColour << "\"></span>" << esc(tx.suggested) << " "
          << *r.suggested;
    s << " (" << esc(tx.logScale) << ")</p>\n<p>";
    if (r.suggested) {
        s << esc(tx.suggested) << ": <b>" << *r.suggested << "</b>";
        if (r.gap) s << "; " << esc(tx.gap) << ": " << *r.gap;
    } else {
        s << esc(tx.noSuggestion);
    }
    if (r.layoutGap) s << "<br/>" << esc(tx.layoutGap) << ": " << *r.layoutGap;
    s << "</p>\n";

    s << "<h2>" << esc(tx.whatIfTitle) << "</h2>\n<p class=\"note\">" << esc(tx.whatIfNote) << "</p>\n";
    if (r.whatIf.empty()) {
        s << "<p>" << esc(tx.none) << "</p>\n";
    } else {
        s << "<table><tr><th>" << esc(tx.threshold) << "</th><th>" << esc(tx.sheetsCol) << "</th><th>"
          << esc(tx.valuesCol) << "</th></tr>";
        for (const WhatIf& w : r.whatIf)
            s << "<tr><td>" << w.threshold << (w.suggested ? " (" + esc(tx.suggestedMark) + ")" : "") << "</td><td>"
              << w.sheets << "</td><td>" << w.values << "</td></tr>";
        s << "</table>\n" << whatIfSvg(r, tx) << "\n";
    }

    s << "<h2>" << esc(tx.fieldsTitle) << "</h2>\n<table><tr><th class=\"l\">" << esc(tx.field) << "</th><th>"
      << esc(tx.positions) << "</th><th>" << esc(tx.marked) << "</th><th>" << esc(tx.meanMarked)
      << "</th><th>Otsu</th><th>" << esc(tx.nearThreshold) << "</th><th>" << esc(tx.erasures) << "</th><th>"
      << esc(tx.changed) << "</th></tr>";
    for (const FieldLevels& f : r.fields) {
        const std::optional<int> otsu = otsuThreshold(f.histogram);
        s << "<tr><td class=\"l\">" << esc(fieldLabel(f)) << "</td><td>" << total(f.histogram) << "</td><td>"
          << marked(f.histogram, r.threshold) << "</td><td>" << fixed(meanAbove(f.histogram, r.threshold), 1)
          << "</td><td>" << (otsu ? num(*otsu) : "-") << "</td><td>" << f.nearThreshold << "</td><td>" << f.erasures
          << "</td><td>" << f.changed << "</td></tr>";
    }
    s << "</table>\n<div class=\"grid\">";
    for (const FieldLevels& f : r.fields)
        s << "<div class=\"cell\">" << esc(fieldLabel(f)) << "<br/>"
          << histogramSvg(f.histogram, r, lastShown(r.batch, r), 170, 70, false, tx) << "</div>";
    s << "</div>\n";

    s << "<h2>" << esc(tx.doubtfulTitle) << "</h2>\n<p>" << esc(tx.nearThreshold) << ": " << r.nearThreshold << ", "
      << esc(tx.erasures) << ": " << r.erasures;
    // The same shortfall note as in the text report, escaped for HTML.
    if (static_cast<int64_t>(r.doubtful.size()) < r.nearThreshold + r.erasures)
        s << " (" << esc(fill(tx.doubtfulNote, {num(static_cast<int64_t>(r.doubtful.size()))})) << ")";
    s << "</p>\n";
    if (!r.doubtful.empty()) {
        const std::string keyCol = keyHeader(r, tx);
        s << "<table><tr><th>" << esc(tx.sheet) << "</th>";
        if (!keyCol.empty()) s << "<th class=\"l\">" << esc(keyCol) << "</th>";
        s << "<th class=\"l\">" << esc(tx.field) << "</th><th class=\"l\">" << esc(tx.what) << "</th><th class=\"l\">"
          << esc(tx.place) << "</th><th>" << esc(tx.levelsCol) << "</th></tr>";
        for (const DoubtfulMark& d : r.doubtful) {
            const FieldLevels* f = fieldOf(r, d.field);
            s << "<tr><td>" << d.sheet << "</td>";
            // The key cell appears only when the header row has the key column, keeping the
            // columns aligned.
            if (!keyCol.empty()) s << "<td class=\"l\">" << esc(u8(d.key)) << "</td>";
            s << "<td class=\"l\">" << esc(f ? fieldLabel(*f) : num(d.field)) << "</td><td class=\"l\">"
              << esc(d.kind == DoubtfulMark::Kind::Erasure ? tx.erasureKind : tx.nearKind) << "</td><td class=\"l\">"
              << esc(doubtfulPlaces(r, tx, d)) << "</td><td>" << esc(doubtfulLevels(d)) << "</td></tr>";
        }
        s << "</table>\n";
    }

    s << "<h2>" << esc(tx.driftTitle) << "</h2>\n" << driftSvg(r, tx) << "\n";
    s << "<p class=\"key\"><span style=\"background:" << kMarkedColour << "\"></span>" << esc(tx.marked)
      << "<span style=\"background:" << kUnmarkedColour << "\"></span>" << esc(tx.unmarked)
      << "<span style=\"background:" << kThresholdColour << "\"></span>" << esc(tx.threshold) << "</p>\n";
    // The slopes use the same 1000 scaling and sign as the text report.
    s << "<p>" << esc(tx.slope) << ": " << esc(tx.marked) << " " << signedFixed(r.markedSlope * 1000, 3) << ", "
      << esc(tx.unmarked) << " " << signedFixed(r.unmarkedSlope * 1000, 3) << "</p>\n";
    s << "</body></html>\n";
    return s.str();
}

} // namespace tarvel
