/*
 * Binds every decoder under test to one Member record, which holds its raw form, its kind, whether
 * its cap follows the threshold test, one or two UnitFn adapters and its Reversal digit sets. Each
 * adapter converts a level list with one of the builders below, then calls the decoder over a
 * one-unit window, with the threshold read from the context. Tests walk members() and select cases
 * by kind, form or name.
 */
#pragma once
// Each decoder seen through one adapter: "decode a field of one unit whose choice i
// (from 1) has level levels[i-1]", so that a rule shared by several decoders is one
// table run against every member that has it. The adapters build the raw form the
// member reads: a line or a column of the USB buffer or the SR-410 table, or a field
// line.
#include "common/numbers.h"
#include "decode/decoders.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel::test {

// Form names the raw input a member reads. Kind decides how the tests read its text back: Single
// gives one answer, Multiple gives one character per choice, and TwoLevel is the box member whose
// answer has a fixed width.
enum class Form { Usb, Sr410, FieldLine };
enum class Kind { Single, Multiple, TwoLevel };

// Which digits reverse, as the decoders' reversal table gives them.
struct Reversal {
    // These digit sets are checked when OkumaYonu is "T": the double set applies on double-sided
    // paper, the single set otherwise.
    std::string_view alphabetDouble, alphabetSingle;
    bool alphabetAlsoUnreversed3; // also when OkumaYonu is not "T" and the digit is "3"
    std::string_view resultDouble, resultSingle;
    bool resultAlsoUnreversed3;
};

using UnitFn = std::function<std::string(const DecodeContext&, const std::vector<int>& levels,
                                         std::string_view alphabet, std::string_view digit)>;

// twoUnits is null for members tested with one unit only; the Reversal test then uses the unit
// itself to show result reversal.
struct Member {
    const char* name;
    Form form;
    Kind kind;
    bool capAfter;   // the numeric cap applied after the threshold test
    UnitFn unit;     // the text of a one-unit field
    UnitFn twoUnits; // a two-unit field: first unit as given, second unit unmarked
                     // (empty for the box members, which have one unit)
    Reversal reversal;
};

// The decoders take the threshold as a number, so every adapter converts the context's text
// through this one call.
inline int16_t threshold(const DecodeContext& ctx) { return thresholdValue(ctx.KoyulukEsigi); }

// Builds one group: choice i+1 as the character '0'+i+1 and its level as '0'+level, then "/". For
// example, levels {0, 9} give "1029/", because unmarked choices still appear, at level 0.
inline std::string fieldLineGroup(const std::vector<int>& levels)
{
    std::string g;
    for (size_t i = 0; i < levels.size(); ++i) {
        g += static_cast<char>(49 + static_cast<int>(i));
        g += static_cast<char>(48 + levels[i]);
    }
    return g + "/";
}

inline IsaretTamponu usbLine(const std::vector<int>& levels, int line = 1)
{
    IsaretTamponu m;
    // A buffer whose line count is not set reads every level as 0, so all lines are opened first.
    m.setLineCount(IsaretTamponu::kMaxLines);
    // Choice i+1 goes to column i+1 of the given line, while usbColumn puts it on line i+1 of one
    // column.
    for (size_t i = 0; i < levels.size(); ++i)
        m.setLevel(line, static_cast<int>(i) + 1, static_cast<uint8_t>(levels[i]));
    return m;
}
inline IsaretTamponu usbColumn(const std::vector<int>& levels, int column = 1)
{
    IsaretTamponu m;
    m.setLineCount(IsaretTamponu::kMaxLines);
    for (size_t i = 0; i < levels.size(); ++i)
        m.setLevel(static_cast<int>(i) + 1, column, static_cast<uint8_t>(levels[i]));
    return m;
}
inline IsaretTablosu srLine(const std::vector<int>& levels, int line = 1)
{
    IsaretTablosu m;
    // The table is zero-based, so the layout line and column are shifted down by one.
    for (size_t i = 0; i < levels.size(); ++i) m.setCell(line - 1, static_cast<int>(i), levels[i]);
    return m;
}
inline IsaretTablosu srColumn(const std::vector<int>& levels, int column = 1)
{
    IsaretTablosu m;
    for (size_t i = 0; i < levels.size(); ++i) m.setCell(static_cast<int>(i), column - 1, levels[i]);
    return m;
}

// The decoders take window bounds and widths as int16_t.
inline int16_t n16(size_t n) { return static_cast<int16_t>(n); }

inline const std::vector<Member>& members()
{
    // kBox reverses the alphabet for "1" or "3" on double-sided paper and for "2" on single-sided
    // paper, and reverses the result for "1" or "2". kPlain uses "1" and "2" for the alphabet and
    // "2" for the result.
    static const Reversal kBox{"13", "2", false, "12", "12", false};
    static const Reversal kPlain{"1", "2", false, "2", "2", false};
    static const std::vector<Member> all = {
        {"USB_Kutu_Coz", Form::Usb, Kind::Single, false,
         [](auto& c, auto& l, auto a, auto d) {
             // Line window 1..1, columns 1..n and step 0, so each level is one choice on a single
             // line.
             return USB_Kutu_Coz(c, usbLine(l), 1, 1, 1, n16(l.size()), threshold(c), a, d, 0);
         },
         nullptr, kBox},
        {"USB_Kutu_CozIkili", Form::Usb, Kind::TwoLevel, false,
         [](auto& c, auto& l, auto a, auto d) {
             // The last argument is the answer width; passing the level count makes one mark read
             // as its letter followed by spaces, four for five levels.
             return USB_Kutu_CozIkili(c, usbLine(l), 1, 1, 1, n16(l.size()), threshold(c), a, d, 0, n16(l.size()));
         },
         nullptr, kBox},
        {"USB_Ts_Coz",
         Form::Usb,
         Kind::Single,
         false,
         [](auto& c, auto& l, auto a, auto d) {
             return USB_Ts_Coz(c, usbLine(l), 1, 1, 1, n16(l.size()), threshold(c), a, d, 0);
         },
         [](auto& c, auto& l, auto a, auto d) {
             return USB_Ts_Coz(c, usbLine(l), 1, 2, 1, n16(l.size()), threshold(c), a, d, 0);
         },
         {"13", "2", true, "12", "12", false}},
        {"USB_Hr_Coz",
         Form::Usb,
         Kind::Single,
         true,
         [](auto& c, auto& l, auto a, auto d) {
             return USB_Hr_Coz(c, usbColumn(l), 1, n16(l.size()), 1, 1, threshold(c), a, d, 0);
         },
         [](auto& c, auto& l, auto a, auto d) {
             return USB_Hr_Coz(c, usbColumn(l), 1, n16(l.size()), 1, 2, threshold(c), a, d, 0);
         },
         {"1", "2", false, "13", "2", true}},
        {"USB_Ts_Coz_Coklu", Form::Usb, Kind::Multiple, false,
         [](auto& c, auto& l, auto a, auto d) {
             return USB_Ts_Coz_Coklu(c, usbLine(l), 1, 1, 1, n16(l.size()), threshold(c), a, d, 0);
         },
         nullptr, kPlain},
        {"USB_Hr_Coz_Coklu",
         Form::Usb,
         Kind::Multiple,
         true,
         [](auto& c, auto& l, auto a, auto d) {
             return USB_Hr_Coz_Coklu(c, usbColumn(l), 1, n16(l.size()), 1, 1, threshold(c), a, d);
         },
         nullptr,
         {"1", "2", false, "2", "2", false}},
        {"SR410_Ts_Coz", Form::Sr410, Kind::Single, false,
         [](auto& c, auto& l, auto a, auto d) {
             return SR410_Ts_Coz(c, srLine(l), 1, 1, 1, n16(l.size()), threshold(c), a, d, 0);
         },
         [](auto& c, auto& l, auto a, auto d) {
             return SR410_Ts_Coz(c, srLine(l), 1, 2, 1, n16(l.size()), threshold(c), a, d, 0);
         },
         kBox},
        {"SR410_Hr_Coz",
         Form::Sr410,
         Kind::Single,
         true,
         [](auto& c, auto& l, auto a, auto d) {
             return SR410_Hr_Coz(c, srColumn(l), 1, n16(l.size()), 1, 1, threshold(c), a, d, 0);
         },
         [](auto& c, auto& l, auto a, auto d) {
             return SR410_Hr_Coz(c, srColumn(l), 1, n16(l.size()), 1, 2, threshold(c), a, d, 0);
         },
         {"1", "2", false, "13", "2", false}},
        {"SR410_Ts_Coz_Coklu", Form::Sr410, Kind::Multiple, false,
         [](auto& c, auto& l, auto a, auto d) {
             return SR410_Ts_Coz_Coklu(c, srLine(l), 1, 1, 1, n16(l.size()), threshold(c), a, d, 0);
         },
         nullptr, kPlain},
        {"SR410_Hr_Coz_Coklu", Form::Sr410, Kind::Multiple, true,
         [](auto& c, auto& l, auto a, auto d) {
             return SR410_Hr_Coz_Coklu(c, srColumn(l), 1, n16(l.size()), 1, 1, threshold(c), a, d);
         },
         nullptr, kPlain},
        {"Ts_Coz", Form::FieldLine, Kind::Single, false,
         [](auto& c, auto& l, auto a, auto d) { return Ts_Coz(c, fieldLineGroup(l), a, d); },
         [](auto& c, auto& l, auto a, auto d) { return Ts_Coz(c, fieldLineGroup(l) + "/", a, d); }, kPlain},
        {"Ts_Coz_Coklu", Form::FieldLine, Kind::Multiple, false,
         [](auto& c, auto& l, auto a, auto d) { return Ts_Coz_Coklu(c, fieldLineGroup(l), a, d); }, nullptr, kPlain},
        {"Kr_Coz",
         Form::FieldLine,
         Kind::Single,
         false,
         [](auto& c, auto& l, auto a, auto d) { return Kr_Coz(c, "1", "K", fieldLineGroup(l), a, d); },
         nullptr,
         {"1", "2", false, "3", "2", false}},
        // Hr_Coz: choice g is the g-th group (reading line), the unit is slot 1.
        {"Hr_Coz",
         Form::FieldLine,
         Kind::Single,
         false,
         [](auto& c, auto& l, auto a, auto d) {
             std::string line;
             // Each choice is its own group with its mark at position 1, so group g carries choice
             // g for slot 1.
             for (int v : l) line += std::string("1") + static_cast<char>(48 + v) + "/";
             return Hr_Coz(c, "1", "H", line, a, d);
         },
         [](auto& c, auto& l, auto a, auto d) {
             std::string line;
             for (int v : l) line += std::string("1") + static_cast<char>(48 + v) + "/";
             // Field length 2: slot 2 never gets a mark and so reads as the blank mark.
             return Hr_Coz(c, "2", "H", line, a, d);
         },
         {"1", "2", false, "3", "2", false}},
    };
    return all;
}

inline DecodeContext baseContext()
{
    DecodeContext c;
    // Threshold 3: the shared tables mark with level 9 and use level 3 as a level that is not a
    // mark.
    c.KoyulukEsigi = "3";
    return c;
}

} // namespace tarvel::test
