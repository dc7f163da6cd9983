#include "link/usb/usb_setup.h"

#include "common/cp1254.h"
#include "common/numbers.h"
#include "common/program_end.h"
#include "common/text1254.h"
#include "edition.h"

#include <initializer_list>
#include <string_view>

namespace tarvel {

namespace {

// A message of several lines as the operator sees it: lines joined by CR.
std::string messageLines(std::initializer_list<std::string_view> lines)
{
    std::string text;
    bool first = true;
    for (auto line : lines) {
        if (!first) text += '\r';
        text += line;
        first = false;
    }
    return text;
}

bool english(const Settings& s) { return s.Lisan == 1; }

std::string openFailedQuestion(const Settings& s)
{
    if (english(s))
        return messageLines({"Please check the following", "1. OMR on? ", "2. Cables connected?",
                             "3. Appropriate mode chosen?", "", "Continue?"});
    return messageLines({"Lütfen Optik Okuyucunun"_cp, "1. Açık "_cp, "2. Kablolarının bağlı"_cp,
                         "3. Uygun mod seçili"_cp, "olduğundan emin olun"_cp, "Devam Edilecek mi?"});
}

std::string columnsFailedQuestion(const Settings& s)
{
    if (english(s)) return messageLines({"OMR column number could not set.", "Continue?"});
    return messageLines({"Optik Okuyucu sütun sayısı ayarlanamadı"_cp, "Devam Edilecek mi?"});
}

std::string libraryNotLoadedMessage(const Settings& s, const std::string& why)
{
    // The loader's reason is read as UTF-8 and shown in Windows-1254.
    const std::string reason = utf8ToCp1254(why);
    if (english(s)) return messageLines({"The OMRAPI library could not be loaded:", reason});
    return messageLines({"OMRAPI kitaplığı yüklenemedi:"_cp, reason});
}

} // namespace

CihazBilgisiDigits readCihazBilgisi(int32_t word)
{
    const std::string h = hexText(word);
    // Digit n from the right, or '\0' when the text is shorter.
    auto digit = [&h](size_t n) { return h.size() >= n ? h[h.size() - n] : '\0'; };
    return {digit(1) == 'F', digit(5) == '1', digit(7) == '1'};
}

void USB_Hazirla(OmrApi& api, const Settings& settings, Operator& op, std::string& MakineAdi, bool& ArkaSensorVar)
{
    // Open, reset and choose what to read; a column count that cannot be set starts
    // again from the open.
    for (;;) {
        api.OMR_CloseDevice();
        if (api.OMR_OpenDeviceUSB() == 0) {
            api.OMR_Reset();
        } else {
            // A library that is there but could not be loaded would otherwise look
            // like a reader that is off: the operator is told which file and why.
            if (const std::string why = api.loadFailure(); !why.empty())
                op.message(libraryNotLoadedMessage(settings, why));
            if (op.question(openFailedQuestion(settings), Buttons::YesNo) != Answer::Yes)
                throw ProgramEnd{"USB reader not opened; the operator chose not to go on"};
            // The second open's result is not looked at, and there is no reset.
            api.OMR_CancelError();
            api.OMR_CloseDevice();
            api.OMR_OpenDeviceUSB();
        }
        api.OMR_SetReadingMethod(3, 0);
        if (api.OMR_SetNumberOfColumnsToRead(kOmrColumns) == 1) break;
        if (op.question(columnsFailedQuestion(settings), Buttons::YesNo) != Answer::Yes)
            throw ProgramEnd{"USB reader column count not set; the operator chose not to go on"};
    }

    api.OMR_GetMachineName(MakineAdi);
    op.setText("Label12", MakineAdi);

    int32_t word = api.OMR_GetDeviceInfo();
    // A call that was not carried out leaves the device word empty.
    if (word == OmrApi::kNotReceived) word = 0;
    const CihazBilgisiDigits digits = readCihazBilgisi(word);
    if (digits.connectionError) op.message("Bağlantı Hatası"_cp);

    ArkaSensorVar = digits.backUnit;
    if (ArkaSensorVar) {
        const int32_t n = settings.CiftYuzluKagit == 1 ? 1 : 0;
        api.OMR_SetBackSensorUnit(n);
        // The older edition sends the raw back-unit command for single-sided paper only.
        if (!kOlderEdition || n == 0) {
            api.OMR_SendData(std::string("BR1,") + static_cast<char>('0' + n));
            std::string reply;
            api.OMR_ReceiveData(reply, 1);
            api.OMR_ReceiveData(reply, 6);
        }
    }

    if (digits.imprinter && settings.YaziciKullan == 1) {
        api.OMR_SetPrintPosition(settings.YaziciPozisyon);
        api.OMR_SetPrintAngle(1);
        api.OMR_SetPrintFontSize(32);
        api.OMR_SetPrintFontPitch(8);
        api.OMR_SetPrinterMode(2);
    }
}

} // namespace tarvel
