#include "run/validation.h"

#include "common/cp1254.h"
#include "common/numbers.h"
#include "common/textutil.h"
#include "layout/layout_loader.h"
#include "run/fixed_values.h"
#include "run/output_files.h"

#include <optional>

namespace tarvel {

namespace {

constexpr Rgb kGreen{0, 128, 64};
constexpr Rgb kPurple{128, 0, 128};

const char* const kTitle = "Okuma";
const char* const kPleaseType = "Lütfen yazınız"_cp;
const char* const kFaultyField1 = "Hatalı kodlanan alan var ("_cp;
const char* const kFaultyField2 = ")! Kaydedilsin mi?";
const char* const kConfirmFaulty = "Hatalı kağıt arasına atılacak onaylıyor musunuz?"_cp;
const char* const kRangeQuestion = "Hatalı kodlanan alanlar var! Kaydedilsin mi?"_cp;
const char* const kRepeatQuestion = "Bu bilgi daha önce kaydedildi, tekrar kaydedilsin mi?"_cp;
const char* const kConfirmP =
    " onaylıyormusunuz?\r"
    "Evet : Onaylıyorum okumaya devam et\r"
    "Hayır : Onaylamıyorum hatalı kagit\r"
    "İptal : Tekrar düzelteceğim"_cp;

int digitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// An empty mark is never found, so a layout without one marks nothing.
bool holds(const std::string& v, const std::string& mark) { return !mark.empty() && v.find(mark) != std::string::npos; }

// A typed value's width: far beyond any field, the cap only keeps an odd layout from
// asking for a text of absurd size.
int numberOf(const std::string& text) { return static_cast<int>(cappedCount(leadingNumber(text), 1000000)); }

// The width of a typed correction: a field with labels ("~" in Harf) takes its longest
// label, any other field its own width.
int labelWidth(const Layout& L, int i)
{
    return L.Harf[i].find('~') != std::string::npos ? numberOf(L.EnUzunParca[i]) : fieldWidth(L, i);
}

enum class LoopEnd { Correct, Faulty };

// "Hatalı kodlanan alan var (...)! Kaydedilsin mi?" with its confirmation: Yes plots
// the field green and asks for the correction; No, then Yes, makes the sheet faulty.
LoopEnd faultyQuestionLoop(const Program& p, Operator& op, int i, const std::string& text)
{
    for (;;) {
        if (op.question(kFaultyField1 + text + kFaultyField2, Buttons::YesNo) == Answer::Yes) {
            plotField(p.layout, i, kGreen, op);
            return LoopEnd::Correct;
        }
        if (op.question(kConfirmFaulty, Buttons::YesNo) == Answer::Yes) return LoopEnd::Faulty;
    }
}

void typedCorrection(const Program& p, Operator& op, int i, std::string& v, const std::string& text, int width)
{
    v = fitTypedValue(op.inputBox(kPleaseType + text, kTitle, v), width);
    plotField(p.layout, i, kPurple, op);
}

void markFailed(Program& p, int i)
{
    p.state.KagitGecerli = false;
    p.state.HataliPencereler += spacedNumber(i);
}

// One field under check. The checks change its value in place, in field order, so a
// later field sees the values the earlier ones settled.
struct FieldCheck {
    Program& p;
    Operator& op;
    int i;
    char kind;
    int group;
    std::string& v;
};

// A check that can end the sheet answers its verdict; nothing lets the sheet go on.
using SheetEnd = std::optional<SheetVerdict>;

SheetEnd faulty(Program& p)
{
    p.state.KagitGecerli = false;
    return SheetVerdict::Faulty;
}

// Kinds "N", "İ" and "I" read their marks as bits and keep the decimal digits.
void convertNumbers(FieldCheck& f)
{
    const Layout& L = f.p.layout;
    if (f.kind == 'N') f.v = bitsToThreeDigits(f.v);
    if (f.kind == kKindDottedI) {
        const std::string& t = L.AlanTuru[f.i];
        const char dir = t.size() >= 2 ? t[1] : '\0';
        f.v = dir == '1' ? fourBitGroups(f.v, true) : dir == '2' ? fourBitGroups(f.v, false) : "";
    }
    if (f.kind == 'I') {
        if (L.Dizilis[f.i] == "Y") f.v = fourBitGroups(f.v, true);
        else if (L.Dizilis[f.i] == "D") f.v = fourBitRows(f.v, fieldWidth(L, f.i));
    }
}

// A marked kind "K" box raises its group's flag, which the second tray's checks of
// kinds "V" and "S" read: a digit group by any mark, a letter group only by its letter.
void noteGroupMark(FieldCheck& f)
{
    if (f.kind != 'K' || holds(f.v, f.p.layout.BosIsareti)) return;
    const int g = f.group;
    if (g >= 0 && g <= 9) f.p.state.GrupBayraklari[static_cast<size_t>(g)] = true;
    else if (g >= 'A' && g <= 'Z' && f.v == std::string(1, static_cast<char>(g)))
        f.p.state.GrupBayraklari[static_cast<size_t>(g)] = true;
}

// Kind "Ç" asks on every sheet, listing every value; kinds "Y", "W", "G" and "A" ask
// when they hold a multiple mark. With field 344 holding "E", every eighth field from
// 24 to 336 is let through.
SheetEnd askAboutFaultyMarks(FieldCheck& f)
{
    const Layout& L = f.p.layout;
    const auto& values = f.p.tables.AlanDegeri;
    const bool exempt = standsForE(f.p, f.i, 1);
    const bool multiple =
        (f.kind == 'Y' || f.kind == 'W' || f.kind == 'G' || f.kind == 'A') && holds(f.v, L.HataIsareti);
    if (exempt || (f.kind != kKindCedilla && !multiple)) return std::nullopt;
    std::string text = faceLabel(L, f.i);
    if (f.kind == kKindCedilla)
        for (int j = 1; j <= L.AlanSayisi; ++j) text += " " + values[j];
    if (faultyQuestionLoop(f.p, f.op, f.i, text) == LoopEnd::Faulty) return faulty(f.p);
    typedCorrection(f.p, f.op, f.i, f.v, text, labelWidth(L, f.i));
    return std::nullopt;
}

// Kind "E", or "E" as third character of the kind, puts the separator of the settings
// between the characters of the value.
void insertSeparator(FieldCheck& f)
{
    const std::string& t = f.p.layout.AlanTuru[f.i];
    const std::string& sep = f.p.settings.Ayirici;
    const bool separated = f.kind == 'E' || (t.size() >= 3 && upperChar(t[2]) == 'E');
    if (!separated || sep.empty() || f.v.size() <= 1) return;
    std::string joined(1, f.v[0]);
    for (size_t c = 1; c < f.v.size(); ++c) joined += sep + f.v[c];
    f.v = joined;
}

// Kind "B": the value's number must lie within AltSinir..UstSinir; the operator types
// it again until it does, or drops the sheet.
SheetEnd checkBounds(FieldCheck& f)
{
    if (f.kind != 'B') return std::nullopt;
    const Layout& L = f.p.layout;
    for (;;) {
        const double n = leadingNumber(f.v);
        const auto lo = wholeNumber(L.AltSinir[f.i]);
        const auto hi = wholeNumber(L.UstSinir[f.i]);
        if (lo && hi && n >= *lo && n <= *hi) return std::nullopt;
        if (f.op.question(kRangeQuestion, Buttons::YesNo) != Answer::Yes) return SheetVerdict::Dropped;
        f.v = fitTypedValue(f.op.inputBox(kPleaseType, kTitle, f.v), fieldWidth(L, f.i));
    }
}

// Kinds "A", "G" and "W" must not be left blank.
SheetEnd askAboutBlanks(FieldCheck& f)
{
    const Layout& L = f.p.layout;
    if ((f.kind != 'A' && f.kind != 'G' && f.kind != 'W') || !holds(f.v, L.BosIsareti)) return std::nullopt;
    const std::string text = faceLabel(L, f.i);
    if (faultyQuestionLoop(f.p, f.op, f.i, text) == LoopEnd::Faulty) return faulty(f.p);
    typedCorrection(f.p, f.op, f.i, f.v, text, labelWidth(L, f.i));
    return std::nullopt;
}

// Kind "G": a value already recorded is saved again only when the operator says so.
SheetEnd checkRepeats(FieldCheck& f)
{
    if (f.kind != 'G') return std::nullopt;
    if (!knownValueHas(f.p, f.v)) {
        knownValueAdd(f.p, f.v);
        return std::nullopt;
    }
    if (f.op.question(kRepeatQuestion, Buttons::YesNo) != Answer::Yes) return faulty(f.p);
    f.p.state.KagitGecerli = true;
    return std::nullopt;
}

// Kind "P": a value filled in only in part is typed in full and confirmed; Cancel
// has it typed again.
SheetEnd confirmPartlyFilled(FieldCheck& f)
{
    const Layout& L = f.p.layout;
    if (f.kind != 'P' || isBlankValue(f.v) || !holds(f.v, L.BosIsareti)) return std::nullopt;
    const std::string text = faceLabel(L, f.i);
    if (faultyQuestionLoop(f.p, f.op, f.i, text) == LoopEnd::Faulty) return faulty(f.p);
    for (;;) {
        f.v = fitTypedValue(f.op.inputBox(kPleaseType + text, kTitle, f.v), fieldWidth(L, f.i));
        const Answer a = f.op.question(f.v + kConfirmP, Buttons::YesNoCancel);
        if (a == Answer::Yes) {
            plotField(L, f.i, kPurple, f.op);
            return std::nullopt;
        }
        if (a == Answer::No) return faulty(f.p);
    }
}

// Kind "T" left blank on the sheet takes the counter's value.
void fillBlankCounter(FieldCheck& f)
{
    if (f.kind == 'T' && isBlankValue(f.v)) f.v = takeCounterValue(f.p, f.i);
}

// Kind "Ş" holding its stop value asks the run to stop after this sheet.
void noteStopValue(FieldCheck& f)
{
    if (f.kind == kKindStop && matchesStopValue(f.v, f.p.tables.DurDegeri[f.i])) {
        f.p.state.DurIstegi = 1;
        f.p.state.stopValueMet = true;
    }
}

// With a second output tray, marking faults of these kinds send the sheet to the error
// file without a question and list the field in HataliPencereler. Kinds "V" and "S" are
// checked only when their group's flag is raised.
void markTrayFaults(FieldCheck& f)
{
    const Layout& L = f.p.layout;
    const int g = f.group;
    const bool flag = g >= 0 && g <= 90 && f.p.state.GrupBayraklari[static_cast<size_t>(g)];
    const char k = f.kind;
    if ((k == 'A' || k == 'U' || k == 'Q' || k == 'Z') && holds(f.v, L.HataIsareti)) markFailed(f.p, f.i);
    if (k == 'U' && holds(f.v, L.BosIsareti)) markFailed(f.p, f.i);
    if (k == 'V' && flag) {
        if (holds(f.v, L.BosIsareti)) markFailed(f.p, f.i);
        if (holds(f.v, L.HataIsareti)) markFailed(f.p, f.i);
    }
    if (k == 'S' && flag && holds(f.v, L.HataIsareti)) markFailed(f.p, f.i);
}

} // namespace

int fieldGroup(const Layout& layout, int field)
{
    const std::string& t = layout.AlanTuru[field];
    if (t.size() < 2) return 0;
    const char c = upperChar(t[1]);
    if (c >= 'A' && c <= 'Z') return c;
    return digitValue(c);
}

std::string faceLabel(const Layout& layout, int field)
{
    const bool back = layout.ArkaYuzBasi > 0 && field >= layout.ArkaYuzBasi;
    return layout.AlanEtiketi[field] + (back ? " Arka Yüz"_cp : " Ön Yüz"_cp);
}

std::string fitTypedValue(const std::string& v, int width) { return fitFixedValue(v, width); }

std::string bitsToThreeDigits(const std::string& v)
{
    // Only the last three digits are kept, so the sum is taken modulo 1000 and no
    // sheet value can overflow it.
    int sum = 0;
    int weight = 1;
    for (char c : v) {
        sum = (sum + digitValue(c) * weight) % 1000;
        weight = weight * 2 % 1000;
    }
    std::string s = std::to_string(sum);
    return std::string(3 - s.size(), '0') + s;
}

std::string fourBitGroups(const std::string& v, bool highFirst)
{
    static constexpr int kHigh[] = {8, 4, 2, 1};
    static constexpr int kLow[] = {1, 2, 4, 8};
    const int* w = highFirst ? kHigh : kLow;
    std::string out;
    for (size_t g = 0; g < v.size(); g += 4) {
        int sum = 0;
        for (size_t k = 0; k < 4 && g + k < v.size(); ++k) sum += digitValue(v[g + k]) * w[k];
        out += std::to_string(sum);
    }
    return out;
}

std::string fourBitRows(const std::string& v, int width)
{
    static constexpr int kRow[] = {1, 2, 4, 8};
    std::string out;
    const auto L = static_cast<size_t>(width < 0 ? 0 : width);
    for (size_t j = 0; j < L; ++j) {
        int sum = 0;
        for (size_t r = 0; r < 4; ++r) {
            const size_t pos = j + r * L;
            if (pos < v.size()) sum += digitValue(v[pos]) * kRow[r];
        }
        out += std::to_string(sum);
    }
    return out;
}

SheetVerdict validateSheet(Program& p, Operator& op)
{
    RunState& s = p.state;
    s.KagitGecerli = true;
    s.HataliPencereler.clear();
    s.GrupBayraklari.fill(false);
    const bool tray = p.settings.CiftCikisTepsisi == 1;

    for (int i = 1; i <= p.layout.AlanSayisi; ++i) {
        FieldCheck f{p, op, i, kindLetter(p.layout, i), fieldGroup(p.layout, i), p.tables.AlanDegeri.at(i)};
        convertNumbers(f);
        noteGroupMark(f);
        if (const auto end = askAboutFaultyMarks(f)) return *end;
        insertSeparator(f);
        if (const auto end = checkBounds(f)) return *end;
        if (const auto end = askAboutBlanks(f)) return *end;
        if (const auto end = checkRepeats(f)) return *end;
        if (const auto end = confirmPartlyFilled(f)) return *end;
        fillBlankCounter(f);
        noteStopValue(f);
        if (tray) markTrayFaults(f);
    }
    return SheetVerdict::Completed;
}

} // namespace tarvel
