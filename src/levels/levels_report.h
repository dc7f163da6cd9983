#pragma once
// The levels report of a capture: how dark the marks of a batch were, which of them lie
// so near the threshold that a sheet may have been read otherwise, how the darkness
// moved along the batch, and what another threshold would change. Built in one pass
// over the capture, a sheet at a time: what it keeps does not grow with the batch.
#include "decode/decoders.h"
#include "layout/layout.h"
#include "levels/captured_marks.h"
#include "levels/field_reading.h"
#include "readers/capture_file.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tarvel {

inline constexpr int kLevelCount = 256;
using Histogram = std::array<int64_t, kLevelCount>;

// Otsu's threshold of a histogram: the k whose split into levels <= k and > k leaves the
// largest variance between the two classes; when several do (an empty gap between the
// clusters), the middle one. Nothing when the levels are all one.
std::optional<int> otsuThreshold(const Histogram& h);
// The gap between the clusters a threshold splits: the lightest level above it less the
// darkest level at or below it, among levels that occur. Nothing when a side is empty.
std::optional<int> clusterGap(const Histogram& h, int threshold);

struct LevelsOptions {
    // The field whose value names a sheet in the doubtful list (0: none).
    int keyField = 0;
    // At most this many doubtful marks are listed; all are counted.
    size_t listLimit = 500;
    // The drift keeps at most this many points, each the mean of a run of sheets.
    int driftPoints = 200;
};

struct DoubtfulMark {
    enum class Kind { NearThreshold, Erasure };
    Kind kind = Kind::NearThreshold;
    int64_t sheet = 0; // place in the capture, from 1
    std::string key;   // the key field's value (Windows-1254), decoded at the threshold
    int field = 0;
    Place place; // NearThreshold: the position; Erasure: the darkest one
    int level = 0;
    Place second; // Erasure: the second-darkest marked position
    int secondLevel = 0;
};

struct FieldLevels {
    int field = 0;
    char tip = 0;
    std::string name; // AlanAdi without its padding, Windows-1254
    Histogram histogram{};
    int64_t nearThreshold = 0;
    int64_t erasures = 0;
    int64_t changed = 0; // values the suggested threshold would read otherwise
};

// The mean marked and unmarked level of a run of sheets along the batch.
struct DriftPoint {
    int64_t firstSheet = 0, lastSheet = 0;
    double markedSum = 0, unmarkedSum = 0;
    int64_t marked = 0, unmarked = 0;
    double markedMean() const { return marked ? markedSum / static_cast<double>(marked) : 0; }
    double unmarkedMean() const { return unmarked ? unmarkedSum / static_cast<double>(unmarked) : 0; }
};

struct WhatIf {
    int threshold = 0;
    bool suggested = false;
    int64_t sheets = 0; // sheets with at least one value read otherwise
    int64_t values = 0; // field values read otherwise
};

struct LevelsReport {
    // What it was made from.
    std::filesystem::path capture;
    std::string layoutName; // UTF-8
    CaptureHead head;
    MarkForm form = MarkForm::UsbBuffer;
    int threshold = 0;         // the layout's, as the USB and SR-410 decoders read it
    std::string thresholdText; // KoyulukEsigi
    bool capOn = false;
    int cap = 0;
    int keyField = 0;
    std::string keyName; // the key field's name, Windows-1254
    bool fieldLines() const { return form == MarkForm::FieldLine; }

    // The sheets.
    int64_t sheets = 0; // records in the capture
    int64_t sheetsWithLevels = 0;
    int64_t timingLines = 0; // read with other timing lines than the layout's
    int64_t cutShort = 0;    // serial replies cut short
    bool damaged = false;    // the capture ends in damage
    int64_t damagedAt = 0;   // the sheet where it begins

    Histogram batch{};
    std::vector<FieldLevels> fields;
    std::optional<int> suggested;
    std::optional<int> gap;       // at the suggested threshold
    std::optional<int> layoutGap; // at the layout's threshold

    std::vector<DoubtfulMark> doubtful; // the first listLimit
    int64_t nearThreshold = 0, erasures = 0;

    std::vector<DriftPoint> drift;
    // Least-squares slopes of the per-sheet means, in levels per sheet.
    double markedSlope = 0, unmarkedSlope = 0;

    std::vector<WhatIf> whatIf; // t-3..t+3 without t, then the suggested one when it is not among them
};

// Builds the report of the capture at path with a loaded layout. ctx holds the layout
// header values and the density cap of the settings; its paper side is taken from the
// capture. False, with the reason (Windows-1254), when the file is not a capture.
bool buildLevelsReport(const std::filesystem::path& path, const Layout& layout, const DecodeContext& ctx,
                       const LevelsOptions& options, LevelsReport& report, std::string& why);

} // namespace tarvel
