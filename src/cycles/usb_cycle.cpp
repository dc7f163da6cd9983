#include "cycles/usb_cycle.h"

#include "common/cp1254.h"
#include "common/file_names.h"
#include "common/numbers.h"
#include "common/textutil.h"
#include "cycles/decode_context.h"
#include "decode/decoders.h"
#include "edition.h"
#include "layout/field_facts.h"
#include "link/usb/usb_status.h"
#include "platform/local_time.h"
#include "run/fixed_values.h"

#include <algorithm>
#include <ctime>
#include <filesystem>

namespace tarvel {

namespace {

constexpr int32_t kFrontTimingMarkError = 0x41120003;
constexpr int kBackLines = 154;
constexpr size_t kImprintWidth = 42;

std::string localDateAndTime()
{
    const std::tm local = localTime(std::time(nullptr));
    char text[32];
    const size_t n = std::strftime(text, sizeof text, "%d.%m.%Y %H:%M:%S", &local);
    return std::string(text, n);
}

// The lines of the buffer that OMR_GetMarks filled: it reports the lines the sheet has,
// which may be more than were asked for; the lines beyond those asked still hold an
// earlier face's levels and must read as 0.
int32_t filledLines(int32_t asked, int32_t got, int32_t reported)
{
    if (got == OmrApi::kNotReceived) return 0;
    return std::min(std::max(asked, 0), reported);
}

// The second character of AlanTuru; empty when the code has one character.
std::string yonuX(const Layout& layout, int i) { return std::string(safeMid(layout.AlanTuru[i], 1, 1)); }

} // namespace

void setUpUsbBarcode(OmrApi& api)
{
    api.OMR_SetBarcodeReaderUnit(1);
    api.OMR_SetBarCodeArea();
    api.OMR_SetBarCodeReadType(25);
}

UsbCycle::UsbCycle(Program& p, Operator& op, OmrApi& api, Options options)
    : m_p(p), m_op(op), m_api(api), m_options(std::move(options))
{
    if (!m_options.dateAndTime) m_options.dateAndTime = localDateAndTime;
}

int UsbCycle::ejectDestination() const { return m_p.settings.CiftCikisTepsisi == 1 ? 2 : 1; }

void UsbCycle::eject() { m_api.OMR_EjectSheet(ejectDestination()); }

SheetOutcome UsbCycle::readSheet()
{
    Program& p = m_p;
    const Settings& set = p.settings;
    const Layout& L = p.layout;
    RunState& s = p.state;

    // Feed and status.
    m_info.reserved = 0;
    m_api.OMR_FeedSheet();
    const int32_t status = m_api.OMR_GetStatus();
    if (status == kEmptyHopperStatus) {
        // The older edition always ejects the empty hopper's position to destination 1.
        if constexpr (kOlderEdition) m_api.OMR_EjectSheet(1);
        else eject();
    }
    // Here the "Dursun" box itself decides, not the HatadaDur mirror.
    if (status == kFrontTimingMarkError && set.Check2 == 0) {
        s.KagitGecerli = false;
        return SheetOutcome::Faulty;
    }
    if (status != 0) {
        const int answer = USB_Hata(status, m_api, set, m_op, s.MakineAdi, s.ArkaSensorVar, m_options.closeRunFiles);
        if (answer != kReadThisSheet) {
            const bool asked = usbStatusAsks(status, set);
            s.sheetStatus = {usbStatusMessage(status, set.Lisan), !usbStatusFeedsNothing(status),
                             !asked              ? SheetStatus::Reply::NotAsked
                             : answer == kEndRun ? SheetStatus::Reply::Stop
                                                 : SheetStatus::Reply::GoOn};
        }
        if (answer == kNextSheet) {
            eject();
            return SheetOutcome::NextSheet;
        }
        if (answer == kEndRun) {
            eject();
            return SheetOutcome::EndRun;
        }
    }

    // Marks of the front face and the timing-line check.
    m_info.columns = IsaretTamponu::kColumns;
    m_info.lines = L.CizgiSayisi;
    const int32_t got = m_api.OMR_GetMarks(0, m_info, m_marks.data(), m_marks.byteSize());
    // Marks that never came are no marks, not the previous sheet's.
    m_marks.setLineCount(filledLines(L.CizgiSayisi, got, m_info.lines));
    if (m_info.lines != L.CizgiSayisi) {
        const SheetOutcome outcome = timingLineCheck();
        if (outcome != SheetOutcome::Validate) return outcome;
    }

    // Fields of the front face. Without a back-face sensor the back-face fields
    // are decoded from the front face's marks at their lines and columns.
    const bool backFields = L.ArkaYuzBasi > 0;
    const int lastFront = backFields && s.ArkaSensorVar ? L.ArkaYuzBasi - 1 : L.AlanSayisi;
    for (int i = 1; i <= lastFront; ++i) {
        if (auto preset = presetFieldValue(p, i, PresetKinds::FixedCounterConstant)) {
            p.tables.AlanDegeri.set(i, *preset);
        } else if (kindLetter(L, i) == 'A') {
            if (set.Barkod == 1) fetchBarcode(i);
        } else {
            decodeField(i, false);
        }
    }

    // Fields of the back face.
    if (s.ArkaSensorVar) {
        const bool backRead = set.CiftYuzluKagit == 1;
        if (backRead) {
            m_info.lines = kBackLines;
            const int32_t back = m_api.OMR_GetMarks(1, m_info, m_marks.data(), m_marks.byteSize());
            m_marks.setLineCount(filledLines(kBackLines, back, m_info.lines));
        }
        if (backFields) {
            for (int i = L.ArkaYuzBasi; i <= L.AlanSayisi; ++i) {
                // Single-sided paper on a reader with a back unit: the back face was not
                // read, so its fields hold nothing rather than the last sheet's.
                if (auto preset = presetFieldValue(p, i, PresetKinds::FixedConstant))
                    p.tables.AlanDegeri.set(i, *preset);
                else if (backRead) decodeField(i, true);
                else p.tables.AlanDegeri.set(i, std::string());
            }
        }
    }

    // Barcode text and label expansion.
    if (!barcodeAndLabels()) {
        s.KagitGecerli = false;
        s.fieldsDecoded = true;
        return SheetOutcome::Faulty;
    }
    return SheetOutcome::Validate;
}

SheetOutcome UsbCycle::timingLineCheck()
{
    const Settings& set = m_p.settings;
    const bool secondTray = set.CiftCikisTepsisi == 1;
    // The older edition names only the count found, ejects every such sheet to
    // destination 2, and a Yes leaves the sheet without any record.
    const int destination = kOlderEdition ? 2 : ejectDestination();
    std::string question = "Okuma çizgisi sayısı yanlış "_cp + spacedNumber(m_info.lines);
    if constexpr (!kOlderEdition) question += " - " + spacedNumber(m_p.layout.CizgiSayisi);
    question += "\rDevam edilecek mi?";

    if (secondTray && set.HatadaDur != 1) {
        m_api.OMR_EjectSheet(destination);
        m_p.state.KagitGecerli = false;
        return SheetOutcome::Faulty;
    }
    const auto note = [&](SheetStatus::Reply reply) {
        m_p.state.sheetStatus = {question.substr(0, question.find('\r')), true, reply};
    };
    if (m_op.question(question, Buttons::YesNo) == Answer::Yes) {
        m_api.OMR_EjectSheet(destination);
        note(SheetStatus::Reply::GoOn);
        if constexpr (kOlderEdition) return SheetOutcome::NextSheet;
        m_p.state.KagitGecerli = false;
        return SheetOutcome::Faulty;
    }
    if (!secondTray) {
        m_api.OMR_EjectSheet(destination);
        note(SheetStatus::Reply::Stop);
        return SheetOutcome::EndRun;
    }
    return SheetOutcome::Validate; // second tray, stop on error, No: decoded as read
}

void UsbCycle::decodeField(int i, bool backFace)
{
    const Layout& L = m_p.layout;
    const std::string& tip = L.Tip[i];
    if (tip.size() != 1) return;
    const DecodeContext ctx = decodeContext(m_p);
    const int16_t t = thresholdValue(L.KoyulukEsigi);
    const std::string yx = yonuX(L, i);
    const std::string& harf = L.Harf[i];
    std::string value;
    switch (tip[0]) {
    case 'K':
        if (kindLetter(L, i) == 'F' && !backFace) {
            const int16_t uzunluklar = textToInt16(L.KayitUzunlugu[i]).value_or(0);
            value = USB_Kutu_CozIkili(ctx, m_marks, L.x1[i], L.x2[i], L.y1[i], L.y2[i], t, harf, yx, L.Araligi[i],
                                      uzunluklar);
        } else {
            value = USB_Kutu_Coz(ctx, m_marks, L.x1[i], L.x2[i], L.y1[i], L.y2[i], t, harf, yx, L.Araligi[i]);
        }
        break;
    case 'T': value = USB_Ts_Coz(ctx, m_marks, L.x1[i], L.x2[i], L.y1[i], L.y2[i], t, harf, yx, L.Araligi[i]); break;
    case 'H': value = USB_Hr_Coz(ctx, m_marks, L.x1[i], L.x2[i], L.y1[i], L.y2[i], t, harf, yx, L.Araligi[i]); break;
    case 'C':
        value = USB_Ts_Coz_Coklu(ctx, m_marks, L.x1[i], L.x2[i], L.y1[i], L.y2[i], t, harf, yx, L.Araligi[i]);
        break;
    case 'M': value = USB_Hr_Coz_Coklu(ctx, m_marks, L.x1[i], L.x2[i], L.y1[i], L.y2[i], t, harf, yx); break;
    default: return; // any other Tip leaves the value as it was
    }
    m_p.tables.AlanDegeri.set(i, value);
}

void UsbCycle::fetchBarcode(int i)
{
    const int width = std::min(fieldWidth(m_p.layout, i), static_cast<int>(INT16_MAX));
    const auto n = static_cast<size_t>(width);
    m_api.OMR_GetBarcodeInfo(1, 1);
    if (m_barkod.size() < n) m_barkod.resize(n);
    std::fill_n(m_barkod.begin(), n, uint8_t{0});
    m_api.OMR_GetBarcodeData(1, static_cast<int16_t>(width), m_barkod.data());
    m_barkodInUse = n;
}

bool UsbCycle::barcodeAndLabels()
{
    Program& p = m_p;
    const Layout& L = p.layout;
    const DecodeContext ctx = decodeContext(p);
    for (int i = 1; i <= L.AlanSayisi; ++i) {
        if (kindLetter(L, i) == 'A') {
            const auto width = static_cast<size_t>(fieldWidth(L, i));
            std::string text(m_barkod.begin(), m_barkod.begin() + static_cast<long>(m_barkodInUse));
            std::replace(text.begin(), text.end(), '\0', ' ');
            if (text.size() < width) text.insert(0, width - text.size(), '0');
            else text.resize(width);
            const std::string trimmed = trim(text);
            if (trimmed == std::string(width, '0')) {
                // The sheet goes to the error file with this field unread, never with
                // the barcode of the sheet before.
                p.tables.AlanDegeri.set(i, undecodedValue(L, i));
                return false;
            }
            p.tables.AlanDegeri.set(i, trimmed);
        }
        expandFieldLabels(p, ctx, i);
    }
    return true;
}

SheetOutcome UsbCycle::beforeRecord()
{
    const Settings& set = m_p.settings;
    RunState& s = m_p.state;
    if (set.YaziciKullan != 1) return SheetOutcome::Validate;

    std::string text;
    if (set.SiraNo == 1) text = spacedNumber(s.BaskiSiraNo);
    if (set.DosyaAdiBas == 1) {
        // The data file's name, without its folder, as the imprint's Windows-1254 text.
        const std::string name = nameText(s.DosyaAdi.filename());
        text += " " + name.substr(0, std::min<size_t>(name.size(), 11));
    }
    if (s.KagitGecerli && set.Okundu == 1) text += " Sinav Okundu";
    if (!s.KagitGecerli && set.Okunmadi == 1) text += " Sinav Okunmadi";
    if (set.TarihSaat == 1) text += " " + m_options.dateAndTime();
    if (text.size() < kImprintWidth) text.resize(kImprintWidth, ' ');

    const std::string blank(kImprintWidth, ' ');
    m_api.OMR_SetPrintString(1, text);
    m_api.OMR_SetPrintString(2, blank);
    m_api.OMR_SetPrintString(3, blank);
    m_lastImprint = text;
    countUp(s.BaskiSiraNo);
    m_api.OMR_SetPrintOrder(1, 2, 3);
    return SheetOutcome::Validate;
}

} // namespace tarvel
