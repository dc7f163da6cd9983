/*
 * Tests USB_Hazirla against a simulated reader library that logs each call it receives, with a
 * ScriptedOperator giving the answers to questions and recording every message and question. Each
 * test sets the simulator's variables, then starts it, builds an OmrApi on its folder and runs the
 * setup. The test then compares the call log, the operator's events and the values written back
 * (MakineAdi, ArkaSensorVar) with what is expected. Further cases cover libraries that cannot be
 * found, loaded or used, and how readCihazBilgisi reads the device word.
 */
#include "common/cp1254.h"
#include "common/program_end.h"
#include "link/usb/usb_setup.h"
#include "platform/shared_library.h"
#include "support/scripted_operator.h"
#include "support/usb_sim.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tarvel {
namespace {

using test::SimSession;

// Asked when opening the reader fails; lines are split by CR, and the _cp literal holds the text
// in the code page, so it compares byte for byte with what the operator is shown.
const std::string kOpenQuestionTr =
    "Lütfen Optik Okuyucunun\r1. Açık \r2. Kablolarının bağlı\r"
    "3. Uygun mod seçili\rolduğundan emin olun\rDevam Edilecek mi?"_cp;
const std::string kOpenQuestionEn =
    "Please check the following\r1. OMR on? \r2. Cables connected?\r3. Appropriate mode chosen?\r\rContinue?";
const std::string kColumnsQuestionTr = "Optik Okuyucu sütun sayısı ayarlanamadı\rDevam Edilecek mi?"_cp;
const std::string kColumnsQuestionEn = "OMR column number could not set.\rContinue?";
const std::string kConnectionError = "Bağlantı Hatası"_cp;

// Every pass of the setup from the open starts this way: a close before the open, then reset,
// reading method and 48 columns; a test that restarts expects this block once per pass.
const std::vector<std::string> kOpening = {
    "OMR_CloseDevice", "OMR_OpenDeviceUSB", "OMR_Reset", "OMR_SetReadingMethod 3 0", "OMR_SetNumberOfColumnsToRead 48",
};

// MakineAdi and ArkaSensorVar start with values the setup must overwrite, so a test sees that they
// were written.
struct SetUp : ::testing::Test {
    SimSession sim;
    Settings settings;
    ScriptedOperator op;
    std::string MakineAdi = "stale";
    bool ArkaSensorVar = true;

    // The simulator's variables must be set before start, so tests call sim.set first and run
    // last.
    void run()
    {
        sim.start();
        OmrApi api(SimSession::binFolder());
        USB_Hazirla(api, settings, op, MakineAdi, ArkaSensorVar);
    }
    // The log cut at the first OMR_GetDeviceInfo, for checks that care only about what follows the
    // device word.
    std::vector<std::string> tail() const { return sim.logFrom("OMR_GetDeviceInfo"); }
};

// With no device word set, no back unit is set up and no message is shown; only the name and the
// device info are asked for after the opening.
TEST_F(SetUp, PlainReaderIsOpenedResetAndAskedItsNameAndUnits)
{
    sim.set("OMRAPI_SIM_NAME", "SR-3500");
    run();
    auto expected = kOpening;
    expected.insert(expected.end(), {"OMR_GetMachineName [16]", "OMR_GetDeviceInfo"});
    EXPECT_EQ(sim.log(), expected);
    // The name is read into a 16-byte buffer (the [16] in the log), so the 7 characters of
    // "SR-3500" come back followed by 9 NULs.
    EXPECT_EQ(MakineAdi, std::string("SR-3500") + std::string(9, '\0'));
    EXPECT_EQ(op.text("Label12"), MakineAdi);
    EXPECT_FALSE(ArkaSensorVar);
    EXPECT_TRUE(op.events.empty());
}

// The device word is read as hex digits counted from the right: a 1 in the fifth digit gives a
// back unit, a 1 in the seventh an imprinter, and in these cases a lowest digit of F gives the
// connection message. For "10002", the fifth digit is 1, so BR1 is sent with the paper setting.
TEST_F(SetUp, DeviceWordDecidesBackUnitImprinterAndConnectionMessage)
{
    const std::vector<std::string> backOn = {"OMR_SetBackSensorUnit 1", "_OMR_SendData \"BR1,1\" 5",
                                             "_OMR_ReceiveData [1] 1", "_OMR_ReceiveData [6] 6"};
    const std::vector<std::string> backOff = {"OMR_SetBackSensorUnit 0", "_OMR_SendData \"BR1,0\" 5",
                                              "_OMR_ReceiveData [1] 1", "_OMR_ReceiveData [6] 6"};
    const std::vector<std::string> imprinter = {"OMR_SetPrintPosition 25", "OMR_SetPrintAngle 1",
                                                "OMR_SetPrintFontSize 32", "OMR_SetPrintFontPitch 8",
                                                "OMR_SetPrinterMode 2"};
    // Both of the double-sided settings get doubleSidedPaper; the back unit's 1 or 0 follows it.
    struct Case {
        const char* info;
        int doubleSidedPaper;
        int YaziciKullan;
        bool back;
        bool message;
        std::vector<std::string> calls; // after OMR_GetDeviceInfo
    };
    // Imprinter calls come only when the seventh digit is 1 and YaziciKullan is 1; "100000F" with
    // YaziciKullan 0 makes none. "1010000" has both units but YaziciKullan 0, so only the back
    // unit is set up.
    const Case cases[] = {
        {"10002", 1, 0, true, false, backOn},      {"10002", 0, 0, true, false, backOff},
        {"100000F", 1, 1, false, true, imprinter}, {"100000F", 0, 0, false, true, {}},
        {"1F12", 1, 1, false, false, {}}, // four digits: no 5th or 7th digit
        {"1010000", 1, 0, true, false, backOn},    {"1000000", 1, 1, false, false, imprinter},
        {"2020000", 1, 1, false, false, {}}, // digits other than "1" mean absent
        {"FFFFFFFF", 0, 1, false, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.info);
        SimSession session;
        session.set("OMRAPI_SIM_INFO", c.info);
        session.start();
        Settings s;
        s.CiftYuzluMakine = c.doubleSidedPaper;
        s.CiftYuzluKagit = c.doubleSidedPaper;
        s.YaziciKullan = c.YaziciKullan;
        s.YaziciPozisyon = 25;
        ScriptedOperator o;
        OmrApi api(SimSession::binFolder());
        // Starting with the opposite of the expected value proves the setup wrote the flag.
        bool back = !c.back;
        std::string name;
        USB_Hazirla(api, s, o, name, back);
        EXPECT_EQ(back, c.back);
        EXPECT_EQ(o.messages(), c.message ? std::vector<std::string>{kConnectionError} : std::vector<std::string>{});
        auto calls = c.calls;
        calls.insert(calls.begin(), "OMR_GetDeviceInfo");
        EXPECT_EQ(session.logFrom("OMR_GetDeviceInfo"), calls);
    }
}

// With every open failing, a Yes leads to a cancel, a close and a second open with no reset. The
// setup then goes on despite that open failing too, and asks no second question. Lisan 0 gives the
// Turkish text, 1 the English.
TEST_F(SetUp, OpenThatFailsAnsweredYesOpensOnceMoreWithoutReset)
{
    for (int lisan : {0, 1}) {
        SCOPED_TRACE(lisan);
        SimSession session;
        session.set("OMRAPI_SIM_OPEN_FAIL", "all");
        session.start();
        Settings s;
        s.Lisan = lisan;
        ScriptedOperator o;
        o.answer(Answer::Yes);
        OmrApi api(SimSession::binFolder());
        std::string name;
        bool back = false;
        USB_Hazirla(api, s, o, name, back);
        EXPECT_EQ(o.questions(), std::vector<std::string>{lisan ? kOpenQuestionEn : kOpenQuestionTr});
        const std::vector<std::string> expected = {"OMR_CloseDevice",
                                                   "OMR_OpenDeviceUSB",
                                                   "OMR_CancelError",
                                                   "OMR_CloseDevice",
                                                   "OMR_OpenDeviceUSB",
                                                   "OMR_SetReadingMethod 3 0",
                                                   "OMR_SetNumberOfColumnsToRead 48",
                                                   "OMR_GetMachineName [16]",
                                                   "OMR_GetDeviceInfo"};
        EXPECT_EQ(session.log(), expected);
    }
}

// Only the first open fails here, but the No ends the program before anything else is called.
TEST_F(SetUp, OpenThatFailsAnsweredNoEndsTheProgram)
{
    sim.set("OMRAPI_SIM_OPEN_FAIL", "1");
    op.answer(Answer::No);
    EXPECT_THROW(run(), ProgramEnd);
    EXPECT_EQ(sim.log(), (std::vector<std::string>{"OMR_CloseDevice", "OMR_OpenDeviceUSB"}));
}

// The first two column settings fail. Each Yes restarts from the close, reset included, so three
// openings are logged and the same question is asked twice.
TEST_F(SetUp, ColumnCountNotSetAnsweredYesStartsAgainFromTheOpen)
{
    for (int lisan : {0, 1}) {
        SCOPED_TRACE(lisan);
        SimSession session;
        session.set("OMRAPI_SIM_COLUMNS_FAIL", "2");
        session.start();
        Settings s;
        s.Lisan = lisan;
        ScriptedOperator o;
        o.answers({Answer::Yes, Answer::Yes});
        OmrApi api(SimSession::binFolder());
        std::string name;
        bool back = false;
        USB_Hazirla(api, s, o, name, back);
        const auto& q = lisan ? kColumnsQuestionEn : kColumnsQuestionTr;
        EXPECT_EQ(o.questions(), (std::vector<std::string>{q, q}));
        std::vector<std::string> expected;
        for (int i = 0; i < 3; ++i) expected.insert(expected.end(), kOpening.begin(), kOpening.end());
        expected.insert(expected.end(), {"OMR_GetMachineName [16]", "OMR_GetDeviceInfo"});
        EXPECT_EQ(session.log(), expected);
    }
}

// A No to the first column question ends the program after exactly one opening.
TEST_F(SetUp, ColumnCountNotSetAnsweredNoEndsTheProgram)
{
    sim.set("OMRAPI_SIM_COLUMNS_FAIL", "all");
    op.answer(Answer::No);
    EXPECT_THROW(run(), ProgramEnd);
    EXPECT_EQ(sim.log(), kOpening);
}

// With no library in the folder, neither the open nor the column count can succeed, so the Yes to
// the open question leads on to the column question, whose No ends the program. Default settings
// give the Turkish texts.
TEST_F(SetUp, MissingLibraryLeadsToBothQuestions)
{
    OmrApi api(sim.folder(), OmrApi::Search::ProgramFolderOnly);
    op.answers({Answer::Yes, Answer::No});
    EXPECT_THROW(USB_Hazirla(api, settings, op, MakineAdi, ArkaSensorVar), ProgramEnd);
    EXPECT_EQ(op.questions(), (std::vector<std::string>{kOpenQuestionTr, kColumnsQuestionTr}));
}

// A file that holds only some text under the library's name cannot be loaded. Exactly two events
// follow: a message that starts with the heading and names the file, then the open question.
TEST_F(SetUp, LibraryThatCannotBeLoadedIsNamedBeforeTheOpenQuestion)
{
    for (int lisan : {0, 1}) {
        SCOPED_TRACE(lisan);
        SimSession session;
        const auto library = session.folder() / SharedLibrary::fileName("OMRAPI");
        std::ofstream(library, std::ios::binary) << "damaged";
        Settings s;
        s.Lisan = lisan;
        ScriptedOperator o;
        o.answers({Answer::No});
        OmrApi api(session.folder(), OmrApi::Search::ProgramFolderOnly);
        std::string name;
        bool back = false;
        EXPECT_THROW(USB_Hazirla(api, s, o, name, back), ProgramEnd);
        ASSERT_EQ(o.events.size(), 2u);
        EXPECT_EQ(o.events[0].kind, ScriptedOperator::Event::Kind::Message);
        const std::string head =
            lisan ? "The OMRAPI library could not be loaded:\r" : "OMRAPI kitaplığı yüklenemedi:\r"_cp;
        EXPECT_EQ(o.events[0].text.rfind(head, 0), 0u) << o.events[0].text;
        EXPECT_NE(o.events[0].text.find(SharedLibrary::fileName("OMRAPI")), std::string::npos);
        EXPECT_EQ(o.events[1].text, lisan ? kOpenQuestionEn : kOpenQuestionTr);
    }
}

// A library that is not there, or that lacks the calls a reading needs, is named with
// where it was looked for or what it lacks, before the questions about the reader.
TEST_F(SetUp, LibraryNotFoundOrWithoutTheReadingCallsIsNamed)
{
    const std::string file = SharedLibrary::fileName("OMRAPI");
    // This folder's library exports only OMR_Version, so all five calls a reading needs are listed
    // as missing, in this order.
    const std::filesystem::path empty = SimSession::binFolder() / "empty_omrapi";
    const struct {
        std::filesystem::path folder;
        int lisan;
        std::vector<std::string> lines; // the message's lines
    } cases[] = {
        {sim.folder(),
         0,
         {file + " (okuyucu üreticisinin USB kitaplığı) bulunamadı. Aranan yerler:"_cp,
          "  " + std::filesystem::absolute(sim.folder()).string(), "Lütfen onu program klasörüne koyun."_cp}},
        {sim.folder(),
         1,
         {file + " (the reader maker's USB library) was not found. Looked in:",
          "  " + std::filesystem::absolute(sim.folder()).string(), "Put it in the program folder."}},
        {empty,
         0,
         {"OMRAPI kitaplığında okumanın gerektirdiği çağrılar yok:"_cp,
          std::filesystem::absolute(empty / file).string(),
          "Eksik: OMR_OpenDeviceUSB, OMR_SetNumberOfColumnsToRead, OMR_FeedSheet, OMR_GetStatus, OMR_GetMarks"}},
        {empty,
         1,
         {"The OMRAPI library lacks calls the reading needs:", std::filesystem::absolute(empty / file).string(),
          "Missing: OMR_OpenDeviceUSB, OMR_SetNumberOfColumnsToRead, OMR_FeedSheet, OMR_GetStatus, OMR_GetMarks"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines[0]);
        Settings s;
        s.Lisan = c.lisan;
        ScriptedOperator o;
        o.answers({Answer::No});
        OmrApi api(c.folder, OmrApi::Search::ProgramFolderOnly);
        std::string name;
        bool back = false;
        EXPECT_THROW(USB_Hazirla(api, s, o, name, back), ProgramEnd);
        ASSERT_EQ(o.events.size(), 2u);
        std::string expected;
        // The message's lines are joined by CR, with none before the first.
        for (const auto& line : c.lines) expected += (expected.empty() ? "" : "\r") + line;
        EXPECT_EQ(o.events[0].text, expected);
        EXPECT_EQ(o.events[1].text, c.lisan ? kOpenQuestionEn : kOpenQuestionTr);
    }
}

// The stub library in this folder returns 0 from the open and 1 for 48 columns, and no question
// follows, so the setup takes these as success and goes on without the calls the library lacks.
TEST_F(SetUp, LibraryWithoutMostCallsSetsUpWithoutUnits)
{
    OmrApi api(SimSession::binFolder() / "partial_omrapi", OmrApi::Search::ProgramFolderOnly);
    USB_Hazirla(api, settings, op, MakineAdi, ArkaSensorVar);
    // The name comes back as 16 NULs, which replace "stale" although the library has no call to
    // read a name.
    EXPECT_EQ(MakineAdi, std::string(16, '\0'));
    EXPECT_FALSE(ArkaSensorVar);
    EXPECT_TRUE(op.events.empty());
}

// A single digit must be exactly 1 to mean a unit, and a four-digit word such as 0x1111 has no
// fifth digit at all.
TEST(CihazBilgisi, DigitsCountFromTheRight)
{
    EXPECT_TRUE(readCihazBilgisi(0x10002).backUnit);
    EXPECT_FALSE(readCihazBilgisi(0x10002).imprinter);
    EXPECT_TRUE(readCihazBilgisi(0x100000F).connectionError);
    EXPECT_TRUE(readCihazBilgisi(0x100000F).imprinter);
    EXPECT_FALSE(readCihazBilgisi(0x100000F).backUnit);
    EXPECT_FALSE(readCihazBilgisi(0x1111).backUnit);
    EXPECT_FALSE(readCihazBilgisi(0).connectionError);
    EXPECT_TRUE(readCihazBilgisi(0xF).connectionError);
}

} // namespace
} // namespace tarvel
