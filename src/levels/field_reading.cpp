/*
 * Picks the layout fields a reading decodes from captured marks (readFields), decodes one at a
 * chosen threshold with the decoder that matches the capture's mark form and the field's Tip
 * (decodeField), and lists the scale values its levels could take (comparableLevels). thresholdOf
 * builds the context decodeField needs. thresholdScale puts a threshold on the same scale as
 * LevelSet, so a caller can test whether a field's levels fall on both sides of it. The field line
 * compares on twice a hexadecimal digit; the USB and SR-410 forms compare on the level itself.
 */
#include "levels/field_reading.h"

#include "common/numbers.h"
#include "common/textutil.h"
#include "layout/field_facts.h"

#include <algorithm>

namespace tarvel {

namespace levels_detail {

// The level text the field-line decoders make of a character, as its digit.
int fieldLineLevel(char c)
{
    // The character's code minus that of '0', clamped to 0..15. For example, '7' gives 7, '/'
    // gives -1 and so 0, and 'A' gives 17 and so 15.
    const int v = static_cast<unsigned char>(c) - 48;
    return v < 0 ? 0 : (v > 15 ? 15 : v);
}

// Capped at kMaxFieldSlots; forEachLevel visits an H field's field-line positions only up to this
// count.
int slotCount(const Layout& layout, int field) { return std::min(fieldWidth(layout, field), kMaxFieldSlots); }

} // namespace levels_detail

namespace {

int hexDigit(char c)
{
    // Only digits and uppercase A to F get their own value; lowercase letters and any other
    // character read as 15.
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 15; // beyond "F" in the text order
}

// A hexadecimal text on the field line's comparison scale: one digit d is 2d; a longer
// text compares above its first digit and below the next one.
int textScale(const std::string& text)
{
    if (text.empty()) return -1;
    // Worked: "" gives -1, "8" gives 16, "8A" gives 17 and "F" gives 30.
    return 2 * hexDigit(text[0]) + (text.size() > 1 ? 1 : 0);
}

std::string directionDigit(const Layout& l, int i)
{
    const std::string& t = l.AlanTuru[i];
    // The second character of the field's AlanTuru, or empty when AlanTuru is shorter than two
    // characters.
    return t.size() >= 2 ? t.substr(1, 1) : std::string();
}

} // namespace

Threshold thresholdOf(const DecodeContext& base, int t)
{
    Threshold th;
    th.t = t;
    th.ctx = base;
    // A layout whose third header value is t holds this text, and reads t back from it.
    th.ctx.KoyulukEsigi = hexText(t);
    return th;
}

LevelSet LevelSet::range(int lo, int hi)
{
    LevelSet s;
    // Both bounds are clamped to 0..255; if lo exceeds hi after clamping, the set stays empty.
    for (int v = std::max(lo, 0); v <= std::min(hi, 255); ++v) s.add(v);
    return s;
}

int thresholdScale(MarkForm form, const Threshold& th)
{
    // The field line compares with the threshold's text, scaled by textScale the same way
    // comparableLevels scales the line; the other forms compare with t unchanged.
    return form == MarkForm::FieldLine ? textScale(th.ctx.KoyulukEsigi) : th.t;
}

std::vector<ReadField> readFields(const Layout& L, const CapturedMarks& marks, const CaptureHead& head)
{
    std::vector<ReadField> out;
    const MarkForm form = marks.form();
    for (int i = 1; i <= L.AlanSayisi && i <= kFieldSlots; ++i) {
        const char kind = kindLetter(L, i);
        ReadField rf;
        rf.field = i;
        rf.back = marks.onBackFace(i);
        if (form == MarkForm::UsbBuffer) {
            // Fixed values, counters and constants are no marks; every barcode field
            // takes the barcode.
            if (kind == 'D' || kind == 'H' || kind == 'A' || (kind == 'R' && !rf.back)) continue;
            // A back-face field is dropped when the capture holds no back-face read.
            if (rf.back && !marks.backRead()) continue;
            const std::string& tip = L.Tip[i];
            // Here the Tip is taken untrimmed and must be exactly one of K, T, H, C or M.
            if (tip.size() != 1 || std::string_view("KTHCM").find(tip[0]) == std::string_view::npos) continue;
            rf.tip = tip[0];
        } else {
            // In the other forms, D fields are skipped, and A fields are skipped only when the
            // head reports a barcode and nanhao is false.
            if (kind == 'D' || (kind == 'A' && head.barcode && !head.nanhao)) continue;
            const std::string tip = trim(L.Tip[i]);
            // The Tip is trimmed first; the field line admits T, H, K and C, and the SR-410 table
            // admits T, H, C and M.
            const std::string_view tips = form == MarkForm::FieldLine ? "THKC" : "THCM";
            if (tip.size() != 1 || tips.find(tip[0]) == std::string_view::npos) continue;
            rf.tip = tip[0];
        }
        // T and H give one answer per unit. K does too, except for an F field on the USB front
        // face, which decodeField sends to the binary box decoder.
        rf.single = rf.tip == 'T' || rf.tip == 'H' ||
                    (rf.tip == 'K' && !(form == MarkForm::UsbBuffer && kind == 'F' && !rf.back));
        out.push_back(rf);
    }
    return out;
}

std::string decodeField(const Layout& L, const CapturedMarks& marks, const ReadField& rf, const Threshold& th)
{
    const int i = rf.field;
    const DecodeContext& ctx = th.ctx;
    // The threshold is narrowed to int16_t, the type the decoders take.
    const auto t = static_cast<int16_t>(th.t);
    const std::string& harf = L.Harf[i];
    std::string value;
    switch (marks.form()) {
    case MarkForm::UsbBuffer: {
        const IsaretTamponu& m = rf.back ? marks.back() : marks.front();
        const std::string yx = std::string(safeMid(L.AlanTuru[i], 1, 1));
        switch (rf.tip) {
        case 'K':
            // The front face of an F field uses the binary box decoder, which also takes the
            // record length from KayitUzunlugu, or 0 when that text is not a number.
            if (kindLetter(L, i) == 'F' && !rf.back)
                value = USB_Kutu_CozIkili(ctx, m, L.x1[i], L.x2[i], L.y1[i], L.y2[i], t, harf, yx, L.Araligi[i],
                                          textToInt16(L.KayitUzunlugu[i]).value_or(0));
            else value = USB_Kutu_Coz(ctx, m, L.x1[i], L.x2[i], L.y1[i], L.y2[i], t, harf, yx, L.Araligi[i]);
            break;
        case 'T': value = USB_Ts_Coz(ctx, m, L.x1[i], L.x2[i], L.y1[i], L.y2[i], t, harf, yx, L.Araligi[i]); break;
        case 'H': value = USB_Hr_Coz(ctx, m, L.x1[i], L.x2[i], L.y1[i], L.y2[i], t, harf, yx, L.Araligi[i]); break;
        case 'C':
            value = USB_Ts_Coz_Coklu(ctx, m, L.x1[i], L.x2[i], L.y1[i], L.y2[i], t, harf, yx, L.Araligi[i]);
            break;
        // Reached by M, the only other Tip readFields admits for this form; this decoder takes no
        // Araligi.
        default: value = USB_Hr_Coz_Coklu(ctx, m, L.x1[i], L.x2[i], L.y1[i], L.y2[i], t, harf, yx); break;
        }
        break;
    }
    case MarkForm::Sr410Table: {
        const IsaretTablosu& m = marks.table();
        const std::string yx = directionDigit(L, i);
        switch (rf.tip) {
        case 'T': value = SR410_Ts_Coz(ctx, m, L.x1[i], L.x2[i], L.y1[i], L.y2[i], t, harf, yx, L.Araligi[i]); break;
        case 'H': value = SR410_Hr_Coz(ctx, m, L.x1[i], L.x2[i], L.y1[i], L.y2[i], t, harf, yx, L.Araligi[i]); break;
        case 'C':
            value = SR410_Ts_Coz_Coklu(ctx, m, L.x1[i], L.x2[i], L.y1[i], L.y2[i], t, harf, yx, L.Araligi[i]);
            break;
        default: value = SR410_Hr_Coz_Coklu(ctx, m, L.x1[i], L.x2[i], L.y1[i], L.y2[i], t, harf, yx); break;
        }
        break;
    }
    case MarkForm::FieldLine: {
        const std::string& gelen = marks.fieldLine(i);
        std::string tersmi = directionDigit(L, i);
        // A field with no direction character is read with direction "2".
        if (tersmi.empty()) tersmi = "2";
        const std::string tip(1, rf.tip);
        switch (rf.tip) {
        case 'T': value = Ts_Coz(ctx, gelen, harf, tersmi); break;
        // The H and K decoders take the field's width as decimal text.
        case 'H': value = Hr_Coz(ctx, decimalText(fieldWidth(L, i)), tip, gelen, harf, tersmi); break;
        case 'K': value = Kr_Coz(ctx, decimalText(fieldWidth(L, i)), tip, gelen, harf, tersmi); break;
        default: value = Ts_Coz_Coklu(ctx, gelen, harf, tersmi); break;
        }
        break;
    }
    }
    // Label expansion runs after decoding in all three forms, and only when Harf holds a '~'.
    if (harf.find('~') != std::string::npos) value = expandLabels(ctx, value, harf);
    return value;
}

LevelSet comparableLevels(const Layout& L, const CapturedMarks& marks, const ReadField& rf, const DecodeContext& ctx)
{
    LevelSet set;
    const int i = rf.field;
    // The cap applies only when KoyulukKullan is exactly 1.
    const bool capOn = ctx.KoyulukKullan == 1;
    if (marks.form() == MarkForm::FieldLine) {
        const std::string& line = marks.fieldLine(i);
        // The cap reaches the doubled scale through its hexadecimal text, the same way the
        // threshold does in thresholdScale.
        const int cap = capOn ? textScale(hexText(ctx.KoyulukSiniri)) : 0;
        // Every second character may be a level (a "/" shifts the pairs of the box
        // decoder, which reads the line whole): all of them are in.
        for (const char c : line) {
            // Every character counts, '/' and position digits included, because fieldLineLevel
            // clamps each into 0..15. With the cap on, the capped value is added too: a '9' gives
            // 18, and with a cap at scale 14 it also adds 14.
            const int v = 2 * levels_detail::fieldLineLevel(c);
            set.add(v);
            if (capOn) set.add(std::min(v, cap));
        }
        // An empty line still compares nothing; the blank answers do not depend on it.
        return set;
    }
    const bool usb = marks.form() == MarkForm::UsbBuffer;
    const IsaretTamponu* buffer = usb ? (rf.back ? &marks.back() : &marks.front()) : nullptr;
    const int lastLine = usb ? buffer->lineCount() : IsaretTablosu::kLines;
    const int lastColumn = usb ? IsaretTamponu::kColumns : IsaretTablosu::kPositions;
    const int x1 = L.x1[i], x2 = L.x2[i], y1 = L.y1[i], y2 = L.y2[i];
    // An inverted window gives an empty set.
    if (x1 > x2 || y1 > y2) return set;
    auto add = [&](int v) {
        set.add(v);
        // A level at or past the cap also adds the cap value itself.
        if (capOn && v >= ctx.KoyulukSiniri) set.add(ctx.KoyulukSiniri);
    };
    // Positions outside what the form holds read 0.
    if (x1 < 1 || x2 > lastLine || y1 < 1 || y2 > lastColumn) add(0);
    const int fromX = std::max(x1, 1), toX = std::min(x2, lastLine);
    const int fromY = std::max(y1, 1), toY = std::min(y2, lastColumn);
    // Every position of the clipped window is added regardless of the field's step, so this set
    // holds every level forEachLevel can visit.
    for (int x = fromX; x <= toX; ++x)
        for (int y = fromY; y <= toY; ++y) add(usb ? buffer->heldLevel(x, y) : marks.table().heldLevel(x, y));
    return set;
}

} // namespace tarvel
