#include "run/validation.h"

#include "common/numbers.h"
#include "common/textutil.h"
#include "run/fixed_values.h"
#include "run/layout_loader.h"
#include "run/output_files.h"

namespace tarvel {

namespace {

constexpr Rgb kGreen{0, 128, 64};
constexpr Rgb kPurple{128, 0, 128};

const char* const kTitle = "Okuma";
const char* const kPleaseType = "L\xFCtfen yaz\xFDn\xFDz";
const char* const kFaultyField1 = "Hatal\xFD kodlanan alan var (";
const char* const kFaultyField2 = ")! Kaydedilsin mi?";
const char* const kConfirmFaulty = "Hatal\xFD ka\xF0\xFDt aras\xFDna at\xFDlacak onayl\xFDyor musunuz?";
const char* const kRangeQuestion = "Hatal\xFD kodlanan alanlar var! Kaydedilsin mi?";
const char* const kRepeatQuestion = "Bu bilgi daha \xF6nce kaydedildi, tekrar kaydedilsin mi?";
const char* const kConfirmP =
    " onayl\xFDyormusunuz?\r"
    "Evet : Onayl\xFDyorum okumaya devam et\r"
    "Hay\xFDr : Onaylam\xFDyorum hatal\xFD kagit\r"
    "\xDDptal : Tekrar d\xFCzeltece\xF0im";

int digitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// An empty mark is never found, so a layout without one marks nothing.
bool holds(const std::string& v, const std::string& mark)
{
    return !mark.empty() && v.find(mark) != std::string::npos;
}

int numberOf(const std::string& text)
{
    const double w = roundHalfEven(leadingNumber(text));
    if (!(w > 0)) return 0;
    return w > 1e6 ? 1000000 : static_cast<int>(w);
}

// The width of the corrections of sub-steps 7 and 10.
int labelWidth(const Layout& L, int i)
{
    return L.Harf[i].find('~') != std::string::npos ? numberOf(L.EnUzunParca[i])
                                                     : fieldWidth(L, i);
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

void typedCorrection(const Program& p, Operator& op, int i, std::string& v,
                     const std::string& text, int width)
{
    v = fitTypedValue(op.inputBox(kPleaseType + text, kTitle, v), width);
    plotField(p.layout, i, kPurple, op);
}

void markFailed(Program& p, int i)
{
    p.state.KagitGecerli = false;
    p.state.HataliPencereler += spacedNumber(i);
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
    return layout.AlanEtiketi[field] + (back ? " Arka Y\xFCz" : " \xD6n Y\xFCz");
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
    Layout& L = p.layout;
    RunState& s = p.state;
    s.KagitGecerli = true;
    s.HataliPencereler.clear();
    s.GrupBayraklari.fill(false);
    const bool tray = p.settings.CiftCikisTepsisi == 1;

    for (int i = 1; i <= L.AlanSayisi; ++i) {
        std::string& v = p.tables.AlanDegeri.at(i);
        const char k = kindLetter(L, i);
        const int g = fieldGroup(L, i);                                     // 1
        if (k == 'N') v = bitsToThreeDigits(v);                             // 2
        if (k == kKindDottedI) {                                            // 3
            const std::string& t = L.AlanTuru[i];
            const char dir = t.size() >= 2 ? t[1] : '\0';
            v = dir == '1' ? fourBitGroups(v, true) : dir == '2' ? fourBitGroups(v, false) : "";
        }
        if (k == 'I') {                                                     // 4
            if (L.Dizilis[i] == "Y") v = fourBitGroups(v, true);
            else if (L.Dizilis[i] == "D") v = fourBitRows(v, fieldWidth(L, i));
        }
        if (k == 'K' && !holds(v, L.BosIsareti)) {                          // 5
            if (g >= 0 && g <= 9) s.GrupBayraklari[static_cast<size_t>(g)] = true;
            else if (g >= 'A' && g <= 'Z' && v == std::string(1, static_cast<char>(g)))
                s.GrupBayraklari[static_cast<size_t>(g)] = true;
        }
        const bool exempt = p.tables.AlanDegeri[344] == "E" && i % 8 == 0 && i >= 24 && i <= 336;
        if (!exempt && (k == kKindCedilla || ((k == 'Y' || k == 'W' || k == 'G' || k == 'A') &&
                                              holds(v, L.HataIsareti)))) { // 6, 7
            std::string text = faceLabel(L, i);
            if (k == kKindCedilla)
                for (int j = 1; j <= L.AlanSayisi; ++j) text += " " + p.tables.AlanDegeri[j];
            if (faultyQuestionLoop(p, op, i, text) == LoopEnd::Faulty) {
                s.KagitGecerli = false;
                return SheetVerdict::Faulty;
            }
            typedCorrection(p, op, i, v, text, labelWidth(L, i));
        }
        const std::string& t = L.AlanTuru[i];                               // 8
        if ((k == 'E' || (t.size() >= 3 && upperChar(t[2]) == 'E')) && !p.settings.Ayirici.empty() &&
            v.size() > 1) {
            std::string joined(1, v[0]);
            for (size_t c = 1; c < v.size(); ++c) joined += p.settings.Ayirici + v[c];
            v = joined;
        }
        if (k == 'B') {                                                     // 9
            for (;;) {
                const double n = leadingNumber(v);
                const auto lo = wholeNumber(L.AltSinir[i]);
                const auto hi = wholeNumber(L.UstSinir[i]);
                if (lo && hi && n >= *lo && n <= *hi) break;
                if (op.question(kRangeQuestion, Buttons::YesNo) != Answer::Yes)
                    return SheetVerdict::Dropped;
                v = fitTypedValue(op.inputBox(kPleaseType, kTitle, v), fieldWidth(L, i));
            }
        }
        if ((k == 'A' || k == 'G' || k == 'W') && holds(v, L.BosIsareti)) { // 10
            const std::string text = faceLabel(L, i);
            if (faultyQuestionLoop(p, op, i, text) == LoopEnd::Faulty) {
                s.KagitGecerli = false;
                return SheetVerdict::Faulty;
            }
            typedCorrection(p, op, i, v, text, labelWidth(L, i));
        }
        if (k == 'G') {                                                     // 11
            if (knownValueHas(p, v)) {
                if (op.question(kRepeatQuestion, Buttons::YesNo) != Answer::Yes) {
                    s.KagitGecerli = false;
                    return SheetVerdict::Faulty;
                }
                s.KagitGecerli = true;
            } else {
                knownValueAdd(p, v);
            }
        }
        if (k == 'P' && !isBlankValue(v) && holds(v, L.BosIsareti)) {      // 12
            const std::string text = faceLabel(L, i);
            if (faultyQuestionLoop(p, op, i, text) == LoopEnd::Faulty) {
                s.KagitGecerli = false;
                return SheetVerdict::Faulty;
            }
            for (;;) {
                v = fitTypedValue(op.inputBox(kPleaseType + text, kTitle, v), fieldWidth(L, i));
                const Answer a = op.question(v + kConfirmP, Buttons::YesNoCancel);
                if (a == Answer::Yes) {
                    plotField(L, i, kPurple, op);
                    break;
                }
                if (a == Answer::No) {
                    s.KagitGecerli = false;
                    return SheetVerdict::Faulty;
                }
            }
        }
        if (k == 'T' && isBlankValue(v)) v = takeCounterValue(p, i);       // 13
        if (k == kKindStop && matchesStopValue(v, p.tables.DurDegeri[i]))  // 14
            s.DurIstegi = 1;
        if (tray) {                                                         // 15
            const bool flag = g >= 0 && g <= 90 && s.GrupBayraklari[static_cast<size_t>(g)];
            if ((k == 'A' || k == 'U' || k == 'Q' || k == 'Z') && holds(v, L.HataIsareti))
                markFailed(p, i);
            if (k == 'U' && holds(v, L.BosIsareti)) markFailed(p, i);
            if (k == 'V' && flag) {
                if (holds(v, L.BosIsareti)) markFailed(p, i);
                if (holds(v, L.HataIsareti)) markFailed(p, i);
            }
            if (k == 'S' && flag && holds(v, L.HataIsareti)) markFailed(p, i);
        }
    }
    return SheetVerdict::Completed;
}

} // namespace tarvel
