#pragma once
// The words of the levels report, in Turkish and in English (UTF-8): the terminal
// tables and the page say the same things.
#include <string_view>

namespace tarvel {

struct LevelsTexts {
    std::string_view lang;
    std::string_view title;
    std::string_view capture;
    std::string_view layout;
    std::string_view threshold;
    std::string_view capOff;
    std::string_view capOn; // followed by the cap
    std::string_view connection;
    std::string_view usb, sr410, fieldLine;
    std::string_view sheets;      // records in the capture
    std::string_view withLevels;  // of them with levels
    std::string_view timingLines; // read with other timing lines (left out of the what-if)
    std::string_view cutShort;    // serial replies cut short
    std::string_view damaged;     // the capture is damaged from sheet
    std::string_view serialNote;
    std::string_view levelsTitle;
    std::string_view level, count;
    std::string_view logScale;
    std::string_view suggested; // Otsu's threshold
    std::string_view noSuggestion;
    std::string_view gap; // between the clusters
    std::string_view layoutGap;
    std::string_view marked, unmarked;
    std::string_view fieldsTitle;
    std::string_view field, name, positions, meanMarked, nearThreshold, erasures, changed;
    std::string_view doubtfulTitle;
    std::string_view doubtfulNote; // listed: the first N
    std::string_view sheet, key, place, levelsCol, what;
    std::string_view nearKind, erasureKind;
    std::string_view linePos, groupPos; // place formats: line/column, group/position
    std::string_view driftTitle;
    std::string_view sheetsCol;
    std::string_view slope; // per 1000 sheets
    std::string_view whatIfTitle;
    std::string_view whatIfNote;
    std::string_view valuesCol;
    std::string_view suggestedMark;
    std::string_view none;
};

const LevelsTexts& levelsTexts(bool english);

} // namespace tarvel
