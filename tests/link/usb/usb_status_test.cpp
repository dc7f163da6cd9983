/*
 * Checks the reader's status table, the status messages in both languages and how USB_Hata decides
 * what to do with a status code. USB_Hata may ask the operator to continue, returns 0, 1 or 2,
 * calls the given close action when it returns 2, and may set the reader up again. A set-up is
 * seen as an OMR_OpenDeviceUSB in the simulator's log.
 */
#include "common/numbers.h"
#include "common/program_end.h"
#include "common/text1254.h"
#include "link/usb/usb_status.h"
#include "support/scripted_operator.h"
#include "support/usb_sim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

namespace tarvel {
namespace {

using test::SimSession;

// Every code must appear once, read back to itself as hex text, and be found by findUsbStatus as
// that very entry; the counts of minor and single-sided entries are fixed at 12 and 9.
TEST(UsbStatusTable, HoldsEveryCodeOnceWithItsMarks)
{
    auto table = usbStatusTable();
    ASSERT_EQ(table.size(), 87u);
    std::set<std::string_view> codes;
    int minor = 0, singleSided = 0;
    for (const auto& e : table) {
        SCOPED_TRACE(std::string(e.code));
        EXPECT_TRUE(codes.insert(e.code).second);
        // Codes are written as the status's hexadecimal text: upper case, no leading zeros.
        auto value = hexValue(std::string(e.code));
        // hexValue may give nothing only for an eight-digit code; such a code is read with stoul
        // and cast to int32_t.
        ASSERT_TRUE(value || e.code.size() == 8);
        const auto number = static_cast<int32_t>(std::stoul(std::string(e.code), nullptr, 16));
        EXPECT_EQ(hexText(number), e.code);
        EXPECT_EQ(findUsbStatus(number), &e);
        EXPECT_FALSE(e.english.empty());
        // Every Turkish text is within the code page: the table holds them as _cp
        // literals, which stop the build otherwise, and none is left empty or marked with
        // the '?' of a character outside it.
        EXPECT_FALSE(e.turkish.empty());
        EXPECT_EQ(e.turkish.find('?'), std::string::npos);
        minor += e.minor;
        singleSided += e.singleSided;
    }
    EXPECT_EQ(minor, 12);
    EXPECT_EQ(singleSided, 9);
}

TEST(UsbStatusTable, MessagesInBothLanguages)
{
    struct Case {
        int32_t code;
        const char* english;
        const char* turkish;
    };
    // A code not in the table is shown as its hex text followed by " error" or " nolu hata"; -1
    // reads as FFFFFFFF, the code's 32 bits as unsigned.
    const Case cases[] = {
        {0x40110000, "Sheet empty", "Tepsi Boş "_cp},
        {0x40110001, "Double feed error", "Çift kağıt geçti"_cp},
        {0x1, "Unknown Error", "Hatalı Duruş (Ayrıntı bilinmiyor)"_cp},
        {0x1020001, "Front: Internal communication error", "Ön yüz: İç iletişim hatası"_cp},
        {0x5050000, "SS: Network Error", "Çıkış Tepsisi: Şebeke hatası"_cp},
        {0x41120003, "Front: Timing mark error", "Ön Yüz Okuma Çizgisi Hatası"_cp},
        {0x45140004, "SS: paper jam", "Çıkış tepsisinde kağıt kaldı"_cp},
        {0x42130001, "Back: Black level error", "Arka Okuma Siyah Seviye Hatası"_cp},
        {0x12345, "12345 error", "12345 nolu hata"},
        {-1, "FFFFFFFF error", "FFFFFFFF nolu hata"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        EXPECT_EQ(usbStatusMessage(c.code, 1), c.english);
        EXPECT_EQ(usbStatusMessage(c.code, 0), c.turkish);
    }
}

// One USB_Hata case: the settings it runs with, the operator's answer and the result, question and
// set-up expected.
struct Decision {
    const char* name;
    int32_t code;
    int tray; // second output tray
    int HatadaDur;
    int paper; // double-sided paper
    int Lisan;
    std::optional<Answer> answer; // the question's answer; none: no question expected
    int result;
    const char* question; // expected question, when asked
    bool setUpAgain;
};

class UsbHataDecision : public ::testing::TestWithParam<Decision> {};

TEST_P(UsbHataDecision, AsksAnswersAndSetsUpAgain)
{
    const Decision& d = GetParam();
    SimSession sim;
    sim.start();
    Settings s;
    s.CiftCikisTepsisi = d.tray;
    s.HatadaDur = d.HatadaDur;
    s.CiftYuzluMakine = d.paper;
    s.CiftYuzluKagit = d.paper;
    s.Lisan = d.Lisan;
    ScriptedOperator op;
    if (d.answer) op.answer(*d.answer);
    OmrApi api(SimSession::binFolder());
    std::string name;
    bool back = false;
    int closed = 0;
    // The close action is counted, and the test expects it to run exactly once when the result is
    // 2.
    const int result = USB_Hata(d.code, api, s, op, name, back, [&] { ++closed; });

    EXPECT_EQ(result, d.result);
    if (d.answer) EXPECT_EQ(op.questions(), std::vector<std::string>{d.question});
    else EXPECT_TRUE(op.events.empty());
    EXPECT_EQ(closed, result == 2 ? 1 : 0);
    const auto log = sim.log();
    const bool setUp = std::find(log.begin(), log.end(), "OMR_OpenDeviceUSB") != log.end();
    EXPECT_EQ(setUp, d.setUpAgain);
}

// Code 0 is ignored. A minor code with the second tray goes on with a new set-up unless HatadaDur
// is 1. A single-sided code is ignored on single-sided paper. An empty hopper asks even with the
// tray. Code 0x1 gets no new set-up even after a Yes. A question is the message, a CR and
// "Continue?" or its Turkish form. A No gives 2 and no set-up.
const Decision kDecisions[] = {
    {"code0", 0, 0, 0, 0, 0, std::nullopt, 0, "", false},
    {"minorWithTrayGoesOn", 0x40110001, 1, 0, 0, 1, std::nullopt, 1, "", true},
    {"minorWithTrayStopOnErrorAsks", 0x40110001, 1, 1, 0, 1, Answer::Yes, 1, "Double feed error\rContinue?", true},
    {"minorWithTrayStopOnErrorNo", 0x40110001, 1, 1, 0, 1, Answer::No, 2, "Double feed error\rContinue?", false},
    {"majorWithTrayAsks", 0x20070000, 1, 0, 0, 1, Answer::Yes, 1, "Main body: Cover open\rContinue?", true},
    {"singleSidedCodeSingleSidedPaper", 0x42120003, 0, 0, 0, 1, std::nullopt, 0, "", false},
    {"singleSidedCodeDoubleSidedPaper", 0x42120003, 0, 0, 1, 1, Answer::Yes, 1, "Back: Timing mark error\rContinue?",
     true},
    {"otherCodeSingleSidedPaper", 0x41120003, 0, 0, 0, 1, Answer::No, 2, "Front: Timing mark error\rContinue?", false},
    {"singleSidedCodeWithTrayAsks", 0x41130000, 1, 0, 0, 1, Answer::Yes, 1, "Front: White level error\rContinue?",
     true},
    {"emptyHopperAlwaysAsksYes", 0x40110000, 1, 0, 0, 0, Answer::Yes, 1, "Tepsi Boş \rDevam edilecek mi?"_cp, true},
    {"emptyHopperAlwaysAsksNo", 0x40110000, 0, 1, 0, 0, Answer::No, 2, "Tepsi Boş \rDevam edilecek mi?"_cp, false},
    {"unknownCauseNoNewSetUp", 0x1, 0, 0, 1, 1, Answer::Yes, 1, "Unknown Error\rContinue?", false},
    {"unknownCauseTurkish", 0x1, 0, 0, 1, 0, Answer::Yes, 1, "Hatalı Duruş (Ayrıntı bilinmiyor)\rDevam edilecek mi?"_cp,
     false},
    {"codeNotInTableTurkishNo", 0x12345, 0, 0, 0, 0, Answer::No, 2, "12345 nolu hata\rDevam edilecek mi?", false},
    {"codeNotInTableEnglishYes", 0x12345, 0, 0, 0, 1, Answer::Yes, 1, "12345 error\rContinue?", true},
    {"minorWithoutTrayIsNotSpecial", 0x40110001, 0, 0, 1, 1, Answer::Yes, 1, "Double feed error\rContinue?", true},
};

// Each case is named after its name field.
INSTANTIATE_TEST_SUITE_P(Rules, UsbHataDecision, ::testing::ValuesIn(kDecisions),
                         [](const auto& info) { return std::string(info.param.name); });

// The set-up after the Yes asks the open question, and the No to it ends the program through
// USB_Hata; no close action is passed.
TEST(UsbHata, SetUpAgainMayEndTheProgram)
{
    SimSession sim;
    sim.set("OMRAPI_SIM_OPEN_FAIL", "all");
    sim.start();
    Settings s;
    ScriptedOperator op;
    op.answers({Answer::Yes, Answer::No}); // go on after the error; then No to the open question
    OmrApi api(SimSession::binFolder());
    std::string name;
    bool back = false;
    EXPECT_THROW(USB_Hata(0x40110000, api, s, op, name, back, {}), ProgramEnd);
}

} // namespace
} // namespace tarvel
