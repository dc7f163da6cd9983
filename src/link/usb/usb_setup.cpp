#include "link/usb/usb_setup.h"

#include "common/cp1254.h"
#include "common/file_names.h"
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

// Why a library that is there could not be loaded, in the operator's language.
std::string loadReason(bool en, const LoadError& e)
{
    // The reasons known here are said in the operator's words, with the system's code;
    // any other in the system's own words.
    const std::string system = e.code.empty() ? "" : " (" + e.code + ")";
    using Kind = LoadError::Kind;
    switch (e.kind) {
    case Kind::WrongArchitecture:
        if (e.program64)
            return en ? "A 32-bit library, which this 64-bit program cannot load: USB readers need the 32-bit "
                        "(i686) Tarvel." +
                            system
                      : "32 bitlik bir kitaplık; bu 64 bitlik program onu yükleyemez: USB okuyucular için 32 bitlik "
                        "(i686) Tarvel gerekir."_cp +
                            system;
        return en ? "Built for another architecture than this program." + system
                  : "Bu programın mimarisi için derlenmemiş."_cp + system;
    case Kind::DependencyMissing:
        return en ? "A library it needs is missing." + system : "Gereksindiği bir kitaplık eksik."_cp + system;
    case Kind::AccessDenied: return en ? "It may not be read (access denied)." + system : "Okuma izni yok."_cp + system;
    default:
        return en ? "The system says: " + utf8ToCp1254(e.detail) : "Sistemin açıklaması: "_cp + utf8ToCp1254(e.detail);
    }
}

// The library named with what keeps it from serving the reader, before the reader
// questions: a missing or unusable library would otherwise look like a reader that is
// switched off. Empty when the library is in order.
std::string libraryMessage(const Settings& s, const LibraryProblem& p)
{
    const bool en = english(s);
    const std::string file = SharedLibrary::fileName("OMRAPI");
    switch (p.kind) {
    case LibraryProblem::Kind::None: return {};
    case LibraryProblem::Kind::NotFound: {
        std::string text = en ? file + " (the reader maker's USB library) was not found. Looked in:"
                              : file + " (okuyucu üreticisinin USB kitaplığı) bulunamadı. Aranan yerler:"_cp;
        for (const auto& folder : p.searched) text += "\r  " + nameText(folder);
        if (p.systemPathSearched) text += en ? "\r  the system's library path" : "\r  sistemin kitaplık yolu"_cp;
        return text + (en ? "\rPut it in the program folder." : "\rLütfen onu program klasörüne koyun."_cp);
    }
    case LibraryProblem::Kind::NotLoadable:
        return en ? messageLines({"The OMRAPI library could not be loaded:", nameText(p.path), loadReason(en, p.error)})
                  : messageLines({"OMRAPI kitaplığı yüklenemedi:"_cp, nameText(p.path), loadReason(en, p.error)});
    case LibraryProblem::Kind::MissingCalls: {
        std::string calls;
        for (const auto& c : p.missingCalls) calls += (calls.empty() ? "" : ", ") + c;
        return en ? messageLines(
                        {"The OMRAPI library lacks calls the reading needs:", nameText(p.path), "Missing: " + calls})
                  : messageLines({"OMRAPI kitaplığında okumanın gerektirdiği çağrılar yok:"_cp, nameText(p.path),
                                  "Eksik: " + calls});
    }
    }
    return {};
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
            if (const std::string text = libraryMessage(settings, api.problem()); !text.empty()) op.message(text);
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
