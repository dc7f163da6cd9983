// Any status code with any settings and answers: USB_Hata answers 0, 1 or 2, shows at
// most one question of its own, and ends the program only through the set-up's
// questions; its message is the table's text or the code's hexadecimal text.
#include "common/program_end.h"
#include "link/usb/usb_status.h"
#include "support/scripted_operator.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 6) return 0;
    int32_t code;
    std::memcpy(&code, data, sizeof code);
    const uint8_t flags = data[4];
    tarvel::Settings s;
    s.CiftCikisTepsisi = flags & 1;
    s.HatadaDur = (flags >> 1) & 3;
    s.CiftYuzluKagit = (flags >> 3) & 1;
    s.Lisan = (flags >> 4) & 3;
    tarvel::ScriptedOperator op;
    for (size_t i = 5; i < size; ++i) op.answer(data[i] & 1 ? tarvel::Answer::Yes : tarvel::Answer::No);

    // No library: every call fails, so a new set-up asks its own questions.
    static tarvel::OmrApi api(std::filesystem::path("/nonexistent-tarvel-fuzz"),
                              tarvel::OmrApi::Search::ProgramFolderOnly);
    std::string name;
    bool back = false;
    int closed = 0;
    try {
        const int r = tarvel::USB_Hata(code, api, s, op, name, back, [&] { ++closed; });
        if (r < 0 || r > 2) std::abort();
        if ((r == 2) != (closed == 1)) std::abort();
        if (code == 0 && !op.events.empty()) std::abort();
    } catch (const tarvel::ProgramEnd&) {
    } catch (const tarvel::AnswersExhausted&) {
    }
    const std::string message = tarvel::usbStatusMessage(code, s.Lisan);
    if (message.empty()) std::abort();
    if (!tarvel::findUsbStatus(code)) {
        if (message.find(s.Lisan != 0 ? " error" : " nolu hata") == std::string::npos) std::abort();
    }
    return 0;
}
