/*
 * Builds the levels report of a capture by reading it twice with CaptureReader. run sets up one
 * FieldLevels per read field and the key field. The first pass then feeds each sheet's levels into
 * the histograms, the doubtful list, two slope accumulators and a DriftSeries that halves its
 * resolution to stay under a point limit. From the batch histogram it takes Otsu's threshold and
 * the cluster gaps, and whatIf reopens the file to count what nearby thresholds would decode
 * differently. m_marks points at a CapturedMarks on run's stack, so levelsOf, keyValue and whatIf
 * are only usable while run is running.
 */
#include "levels/levels_report.h"

#include "common/numbers.h"
#include "common/textutil.h"
#include "layout/field_facts.h"

#include <algorithm>
#include <cmath>

namespace tarvel {

namespace {

// The name as written in the layout: the loader pads every name and adds ": ".
std::string fieldName(const Layout& layout, int field)
{
    std::string name = layout.AlanAdi[field];
    // The ": " suffix is cut only when present, then trimRight removes the padding, so "Ad     : "
    // becomes "Ad".
    if (name.size() >= 2 && name.compare(name.size() - 2, 2, ": ") == 0) name.resize(name.size() - 2);
    return trimRight(name);
}

// Out-of-range levels still land in an end bin of the histogram: -4 goes to 0 and 300 goes to 255.
int clampLevel(int v) { return v < 0 ? 0 : (v >= kLevelCount ? kLevelCount - 1 : v); }

// Least squares of y over x, fed one point at a time.
struct Slope {
    // Running sums for slope = (n·Σxy − Σx·Σy) / (n·Σxx − Σx²); for points (1,10) and (2,12) that
    // is (68−66)/(10−9) = 2.
    double n = 0, sx = 0, sy = 0, sxy = 0, sxx = 0;
    void add(double x, double y)
    {
        n += 1;
        sx += x;
        sy += y;
        sxy += x * y;
        sxx += x * x;
    }
    double value() const
    {
        const double d = n * sxx - sx * sx;
        // With fewer than two points, or all x equal, the denominator is zero and the slope is
        // reported as 0 rather than NaN.
        return n >= 2 && d != 0 ? (n * sxy - sx * sy) / d : 0;
    }
};

// The drift along the batch in at most `limit` points: when a new point would pass
// the limit, neighbours are merged pairwise and each point covers twice the sheets.
class DriftSeries {
public:
    // A limit below 2 is raised to 2.
    explicit DriftSeries(int limit) : m_limit(std::max(limit, 2)) {}
    void add(const DriftPoint& sheet)
    {
        // A new point starts only when the last one already holds m_width sheets; otherwise the
        // sheet is folded into the last point.
        if (m_points.empty() || m_inLast >= m_width) {
            m_points.push_back(sheet);
            m_inLast = 1;
        } else {
            merge(m_points.back(), sheet);
            ++m_inLast;
        }
        // Example with limit 2: sheets 1, 2 and 3 make three points of width 1. Merging gives
        // [1–2] and [3] with width 2, and since the count was odd m_inLast stays 1, so sheet 4
        // joins [3].
        if (static_cast<int>(m_points.size()) <= m_limit) return;
        std::vector<DriftPoint> merged;
        for (size_t k = 0; k < m_points.size(); k += 2) {
            merged.push_back(m_points[k]);
            if (k + 1 < m_points.size()) merge(merged.back(), m_points[k + 1]);
        }
        // Every point but the last held m_width sheets; the last one merged may hold
        // fewer than the new width and goes on filling.
        if (m_points.size() % 2 == 0) m_inLast += m_width;
        m_width *= 2;
        m_points = std::move(merged);
    }
    std::vector<DriftPoint> take() { return std::move(m_points); }

private:
    // Keeps the earlier point's firstSheet and adds sums and counts rather than means, so merged
    // means stay exact weighted means.
    static void merge(DriftPoint& into, const DriftPoint& p)
    {
        into.lastSheet = p.lastSheet;
        into.markedSum += p.markedSum;
        into.unmarkedSum += p.unmarkedSum;
        into.marked += p.marked;
        into.unmarked += p.unmarked;
    }
    int m_limit;
    int64_t m_width = 1, m_inLast = 0;
    std::vector<DriftPoint> m_points;
};

// The darkest two marked levels of one single-answer unit.
struct TopTwo {
    int level = -1, secondLevel = -1;
    Place place, second;
    bool seen = false;
    void see(int v, Place p)
    {
        // Comparisons are strict, so a second level equal to the darkest fills the second slot:
        // 120 then 120 gives level 120 and secondLevel 120.
        if (v > level) {
            secondLevel = level;
            second = place;
            level = v;
            place = p;
        } else if (v > secondLevel) {
            secondLevel = v;
            second = p;
        }
    }
};

class Builder {
public:
    Builder(const Layout& layout, const DecodeContext& ctx, const LevelsOptions& options, LevelsReport& r)
        : m_layout(layout), m_options(options), m_r(r)
    {
        // m_base decodes at the layout's own threshold; alternative thresholds are derived from
        // the same ctx in whatIf.
        m_base.t = thresholdValue(layout.KoyulukEsigi);
        m_base.ctx = ctx;
        m_base.ctx.KoyulukEsigi = layout.KoyulukEsigi;
    }

    bool run(const std::filesystem::path& path, std::string& why)
    {
        CaptureReader reader;
        if (const std::optional<FileError> err = reader.open(path)) {
            why = err->description;
            return false;
        }
        m_r.capture = path;
        m_r.head = reader.head();
        // The paper side comes from the capture head and overrides whatever ctx held.
        m_base.ctx.CiftYuzluKagit = m_r.head.doubleSidedSheet;
        m_r.threshold = m_base.t;
        m_r.thresholdText = m_layout.KoyulukEsigi;
        m_r.capOn = m_base.ctx.KoyulukKullan == 1;
        m_r.cap = m_base.ctx.KoyulukSiniri;

        // marks must outlive both passes; whatIf reuses it through m_marks.
        CapturedMarks marks(m_r.head, m_layout);
        m_marks = &marks;
        m_r.form = marks.form();
        m_fields = readFields(m_layout, marks, m_r.head);
        for (const ReadField& f : m_fields) {
            FieldLevels fl;
            fl.field = f.field;
            fl.tip = f.tip;
            fl.name = fieldName(m_layout, f.field);
            m_r.fields.push_back(fl);
        }
        // findKey looks the key up among m_fields, so it must run after readFields.
        findKey();

        // First the levels, then, once the batch has suggested its threshold, what
        // each threshold would change: a second pass, so that nothing of a sheet has to
        // be kept.
        DriftSeries drift(m_options.driftPoints);
        CaptureSheet sheet;
        for (;;) {
            const CaptureReader::Next n = reader.nextSheet(sheet);
            if (n == CaptureReader::Next::End) break;
            if (n == CaptureReader::Next::Damaged) {
                m_r.damaged = true;
                // damagedAt is the record after the last one read; sheets beyond the damage are
                // not counted.
                m_r.damagedAt = reader.sheets() + 1;
                break;
            }
            ++m_r.sheets;
            const CapturedMarks::Taken taken = marks.take(sheet);
            // NoLevels and CutShort sheets count in sheets but not in sheetsWithLevels;
            // TimingLines sheets are still measured.
            if (taken == CapturedMarks::Taken::NoLevels) continue;
            if (taken == CapturedMarks::Taken::CutShort) {
                ++m_r.cutShort;
                continue;
            }
            if (taken == CapturedMarks::Taken::TimingLines) ++m_r.timingLines;
            ++m_r.sheetsWithLevels;
            DriftPoint p = levelsOf(reader.sheets());
            // The slopes are fitted on each sheet's own means, before any drift merging; a sheet
            // without marked levels adds no point to the marked slope.
            if (p.marked) m_markedSlope.add(static_cast<double>(p.firstSheet), p.markedMean());
            if (p.unmarked) m_unmarkedSlope.add(static_cast<double>(p.firstSheet), p.unmarkedMean());
            drift.add(p);
        }
        m_r.drift = drift.take();
        m_r.markedSlope = m_markedSlope.value();
        m_r.unmarkedSlope = m_unmarkedSlope.value();
        m_r.suggested = otsuThreshold(m_r.batch);
        // Without a suggested threshold there is no gap, while layoutGap is still computed.
        if (m_r.suggested) m_r.gap = clusterGap(m_r.batch, *m_r.suggested);
        m_r.layoutGap = clusterGap(m_r.batch, m_r.threshold);

        whatIf(path);
        return true;
    }

private:
    void findKey()
    {
        m_keyIndex = -1;
        const int k = m_options.keyField;
        // Only 1..AlanSayisi names a key; anything else leaves keyField 0 and no key text.
        if (k < 1 || k > m_layout.AlanSayisi) return;
        m_r.keyField = k;
        m_r.keyName = fieldName(m_layout, k);
        for (size_t n = 0; n < m_fields.size(); ++n)
            if (m_fields[n].field == k) m_keyIndex = static_cast<int>(n);
        // A field that is not among the read fields can still serve as key when its kind is 'A',
        // read as barcode text.
        m_keyBarcode = m_keyIndex < 0 && kindLetter(m_layout, k) == 'A';
    }

    const std::string& keyValue()
    {
        // The key is decoded at most once per sheet, and only when a doubtful mark is actually
        // stored; levelsOf resets m_keyKnown for each sheet.
        if (!m_keyKnown) {
            m_keyKnown = true;
            if (m_keyIndex >= 0)
                m_key = decodeField(m_layout, *m_marks, m_fields[static_cast<size_t>(m_keyIndex)], m_base);
            else if (m_keyBarcode) m_key = m_marks->barcodeText(fieldWidth(m_layout, m_options.keyField));
        }
        return m_key;
    }

    void note(DoubtfulMark d)
    {
        // Past listLimit marks are no longer stored and the key is not decoded, though callers
        // have already counted them.
        if (m_r.doubtful.size() >= m_options.listLimit) return;
        d.key = keyValue();
        m_r.doubtful.push_back(std::move(d));
    }

    // One sheet's levels into the histograms and the doubtful list; its means.
    DriftPoint levelsOf(int64_t sheetNo)
    {
        m_keyKnown = false;
        m_key.clear();
        DriftPoint sheet;
        sheet.firstSheet = sheet.lastSheet = sheetNo;
        const int t = m_base.t;
        for (size_t n = 0; n < m_fields.size(); ++n) {
            const ReadField& rf = m_fields[n];
            FieldLevels& fl = m_r.fields[n];
            m_units.clear();
            forEachLevel(m_layout, *m_marks, rf, [&](int unit, Place place, int v) {
                // Only the histogram uses the clamped value; the threshold comparisons below use
                // the raw level.
                const int h = clampLevel(v);
                ++fl.histogram[static_cast<size_t>(h)];
                ++m_r.batch[static_cast<size_t>(h)];
                // A level equal to t counts as unmarked: marked means strictly darker than t.
                if (v > t) {
                    sheet.markedSum += v;
                    ++sheet.marked;
                } else {
                    sheet.unmarkedSum += v;
                    ++sheet.unmarked;
                }
                // Near means within one of t: with t = 128, the levels 127, 128 and 129 are
                // doubtful.
                if (v >= t - 1 && v <= t + 1) {
                    ++fl.nearThreshold;
                    ++m_r.nearThreshold;
                    DoubtfulMark d;
                    d.sheet = sheetNo;
                    d.field = rf.field;
                    d.place = place;
                    d.level = v;
                    note(std::move(d));
                }
                // Only marked positions with a unit index in single-answer fields feed TopTwo;
                // m_units is cleared per field and grows to the largest unit seen.
                if (rf.single && v > t && unit >= 0) {
                    if (static_cast<size_t>(unit) >= m_units.size()) m_units.resize(static_cast<size_t>(unit) + 1);
                    m_units[static_cast<size_t>(unit)].see(v, place);
                }
            });
            for (const TopTwo& u : m_units) {
                // A unit is an erasure when its two darkest marked levels differ by at most 1: 140
                // and 139 are flagged, while 140 and 138 are not.
                if (u.secondLevel < 0 || u.level - u.secondLevel > 1) continue;
                ++fl.erasures;
                ++m_r.erasures;
                DoubtfulMark d;
                d.kind = DoubtfulMark::Kind::Erasure;
                d.sheet = sheetNo;
                d.field = rf.field;
                d.place = u.place;
                d.level = u.level;
                d.second = u.second;
                d.secondLevel = u.secondLevel;
                note(std::move(d));
            }
        }
        return sheet;
    }

    void whatIf(const std::filesystem::path& path)
    {
        const int t = m_base.t;
        std::vector<Threshold> alts;
        // Up to six neighbours within 0..255: with t = 1 they are 0, 2, 3 and 4.
        for (int d = -3; d <= 3; ++d)
            if (d != 0 && t + d >= 0 && t + d < kLevelCount) alts.push_back(thresholdOf(m_base.ctx, t + d));
        // The suggested threshold is added only when it differs from t and is not already a
        // neighbour, so no threshold is decoded twice.
        const bool suggestedApart =
            m_r.suggested && *m_r.suggested != t &&
            std::none_of(alts.begin(), alts.end(), [&](const Threshold& a) { return a.t == *m_r.suggested; });
        if (suggestedApart) alts.push_back(thresholdOf(m_base.ctx, *m_r.suggested));
        if (alts.empty()) return;
        for (const Threshold& a : alts) {
            WhatIf w;
            w.threshold = a.t;
            w.suggested = m_r.suggested && a.t == *m_r.suggested;
            m_r.whatIf.push_back(w);
        }

        // A field needs decoding again only when one of its levels lies between the two
        // thresholds (both included): every comparison of the decoder with the
        // threshold then comes out as before.
        const int baseScale = thresholdScale(m_r.form, m_base);
        // thresholdScale puts each threshold on the scale the form's levels use; each mask is the
        // span between the base and the alternative on that scale.
        std::vector<LevelSet> masks;
        std::vector<bool> everyField;
        for (const Threshold& a : alts) {
            const int s = thresholdScale(m_r.form, a);
            const int lo = std::min(baseScale, s), hi = std::max(baseScale, s);
            masks.push_back(LevelSet::range(lo, hi));
            // A span that leaves 0..255 cannot be tested against a level set, so every field is
            // decoded for that alternative.
            everyField.push_back(lo < 0 || hi >= kLevelCount);
        }

        CaptureReader reader;
        // If the reopen fails, whatIf keeps its entries with zero counts.
        if (reader.open(path)) return;
        CapturedMarks& marks = *m_marks;
        CaptureSheet sheet;
        std::vector<bool> differs(alts.size());
        std::string base;
        // Damage or the end of the file stops this pass.
        while (reader.nextSheet(sheet) == CaptureReader::Next::Sheet) {
            // Sheets the reading did not decode as read stay out: the timing-line
            // question, a reply cut short.
            if (marks.take(sheet) != CapturedMarks::Taken::Levels) continue;
            std::fill(differs.begin(), differs.end(), false);
            for (size_t n = 0; n < m_fields.size(); ++n) {
                const ReadField& rf = m_fields[n];
                const LevelSet levels = comparableLevels(m_layout, marks, rf, m_base.ctx);
                bool decoded = false;
                for (size_t k = 0; k < alts.size(); ++k) {
                    if (!everyField[k] && !levels.meets(masks[k])) continue;
                    // The base value is decoded at most once per field and sheet, and only when
                    // some alternative needs a comparison.
                    if (!decoded) {
                        base = decodeField(m_layout, marks, rf, m_base);
                        decoded = true;
                    }
                    if (decodeField(m_layout, marks, rf, alts[k]) == base) continue;
                    ++m_r.whatIf[k].values;
                    differs[k] = true;
                    // The per-field changed count tracks only the suggested threshold.
                    if (m_r.whatIf[k].suggested) ++m_r.fields[n].changed;
                }
            }
            // A sheet counts once per alternative, however many of its fields differ.
            for (size_t k = 0; k < alts.size(); ++k)
                if (differs[k]) ++m_r.whatIf[k].sheets;
        }
    }

    const Layout& m_layout;
    const LevelsOptions& m_options;
    LevelsReport& m_r;
    Threshold m_base;
    CapturedMarks* m_marks = nullptr;
    std::vector<ReadField> m_fields;
    std::vector<TopTwo> m_units;
    Slope m_markedSlope, m_unmarkedSlope;
    int m_keyIndex = -1;
    bool m_keyBarcode = false;
    bool m_keyKnown = false;
    std::string m_key;
};

} // namespace

std::optional<int> otsuThreshold(const Histogram& h)
{
    double total = 0, sum = 0;
    int lo = -1, hi = -1;
    for (int v = 0; v < kLevelCount; ++v) {
        const auto c = static_cast<double>(h[static_cast<size_t>(v)]);
        if (c == 0) continue;
        if (lo < 0) lo = v;
        hi = v;
        total += c;
        sum += c * v;
    }
    // No occurring level, or only one, leaves nothing to split.
    if (lo < 0 || lo == hi) return std::nullopt;
    double w0 = 0, s0 = 0, best = -1;
    int first = lo, last = lo;
    bool onPlateau = false;
    // k stops before hi, so both classes always hold weight and neither mean divides by zero.
    for (int k = lo; k < hi; ++k) {
        const auto c = static_cast<double>(h[static_cast<size_t>(k)]);
        w0 += c;
        s0 += c * k;
        const double w1 = total - w0;
        const double d = s0 / w0 - (sum - s0) / w1;
        const double between = w0 * w1 * d * d;
        // Empty bins between the clusters repeat the same split exactly. With counts only at 10
        // and 20, k = 10..19 tie, first is 10 and last is 19, and the result is 14.
        if (between > best) {
            best = between;
            first = last = k;
            onPlateau = true;
        } else if (between == best && onPlateau) {
            last = k;
        } else {
            // An equal value that comes after a lower one does not extend the earlier plateau.
            onPlateau = false;
        }
    }
    return (first + last) / 2;
}

std::optional<int> clusterGap(const Histogram& h, int threshold)
{
    int darkestBelow = -1, lightestAbove = -1;
    for (int v = 0; v < kLevelCount; ++v) {
        if (h[static_cast<size_t>(v)] == 0) continue;
        // The darkest level at or below the threshold is the last one met; the lightest above it
        // is the first. Levels 10 and 20 at threshold 14 give 10.
        if (v <= threshold) darkestBelow = v;
        else if (lightestAbove < 0) lightestAbove = v;
    }
    if (darkestBelow < 0 || lightestAbove < 0) return std::nullopt;
    return lightestAbove - darkestBelow;
}

bool buildLevelsReport(const std::filesystem::path& path, const Layout& layout, const DecodeContext& ctx,
                       const LevelsOptions& options, LevelsReport& report, std::string& why)
{
    // The report is cleared first, so nothing from an earlier build survives into counters that
    // the Builder only increments.
    report = LevelsReport{};
    Builder b(layout, ctx, options, report);
    return b.run(path, why);
}

} // namespace tarvel
