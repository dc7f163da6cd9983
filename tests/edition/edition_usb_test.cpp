// Whole USB reading runs of the older edition: the Read command through the real reader
// link and the simulated OMRAPI library, checked on the data file, the error file, the
// questions and the library's call log.
#include "common/text1254.h"
#include "core_support.h"
#include "readers/standard_reader_link.h"
#include "run/reading_run.h"
#include "support/scripted_operator.h"
#include "support/usb_sim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <unistd.h>

namespace tarvel::test {
namespace {

// Four timing lines, one answer per line: A, B, C and D marked on the diagonal.
const std::string kLayout = "04=48=5==*= =\r\n01=04=01=04=0=Y=ABCD=X=CEVAP==\r\n";
const std::string kMarks = "9...\n.9..\n..9.\n...9\n";
const std::string kHopperQuestion = "Tepsi Boş \rDevam edilecek mi?"_cp;

class OlderUsbRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        startDir = std::filesystem::current_path();
        dir = sim.folder() / "program";
        std::filesystem::create_directories(dir);
        writeFile(dir / "L.fmt", kLayout);
        p.folder = dir;
        p.settings.Baglanti = 2; // USB
    }
    void TearDown() override { std::filesystem::current_path(startDir); }

    // One run of the deck; the questions are answered in order.
    void run(const std::string& deck, std::initializer_list<Answer> answers)
    {
        sim.deck(deck);
        sim.start();
        op.answers(answers);
        StandardReaderLink link(p, op);
        EXPECT_EQ(ReadCommand(p, op, link, "L", (dir / "EXAM").string()), ReadResult::RunEnded);
        EXPECT_EQ(op.answersLeft(), 0u);
    }

    std::optional<std::vector<std::string>> records(const std::string& name) const
    {
        if (!std::filesystem::exists(dir / name)) return std::nullopt;
        std::vector<std::string> out;
        const std::string text = readFile(dir / name);
        size_t start = 0;
        for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            out.push_back(text.substr(start, end - start));
        return out;
    }

    // The calls from the first feed on, without the status and mark calls.
    std::vector<std::string> sheetCalls() const
    {
        std::vector<std::string> out;
        for (const std::string& c : sim.logFrom("OMR_FeedSheet"))
            if (c == "OMR_FeedSheet" || c.rfind("OMR_EjectSheet", 0) == 0 || c.rfind("OMR_MoveHopper", 0) == 0)
                out.push_back(c);
        return out;
    }

    SimSession sim;
    std::filesystem::path dir;
    std::filesystem::path startDir;
    Program p;
    ScriptedOperator op;
};

struct TimingCase {
    const char* name;
    int tray;
    int HatadaDur;
    std::optional<Answer> answer; // to the timing-line question, when it is asked
    bool runGoesOn;               // the next sheet is fed
    std::vector<std::string> data;
    std::optional<std::vector<std::string>> errors;
    std::vector<std::string> calls;
};

TEST_F(OlderUsbRun, WrongTimingLineCountFollowsTheOlderTable)
{
    using V = std::vector<std::string>;
    const std::string question = utf8ToCp1254("Okuma çizgisi sayısı yanlış  3\rDevam edilecek mi?");
    // The empty hopper after the last sheet always ejects to 1; No to its question then
    // ejects by the tray rule and ends the run.
    const TimingCase cases[] = {
        {"no second tray, Yes: no record anywhere, the next sheet",
         0,
         0,
         Answer::Yes,
         true,
         {"ABCD"},
         std::nullopt,
         {"OMR_FeedSheet", "OMR_EjectSheet 2", "OMR_FeedSheet", "OMR_FeedSheet", "OMR_EjectSheet 1",
          "OMR_EjectSheet 1"}},
        {"no second tray, No: the run ends",
         0,
         1,
         Answer::No,
         false,
         {},
         std::nullopt,
         {"OMR_FeedSheet", "OMR_EjectSheet 2"}},
        {"second tray, stop on error, Yes: no record anywhere",
         1,
         1,
         Answer::Yes,
         true,
         {"ABCD"},
         V{},
         {"OMR_FeedSheet", "OMR_EjectSheet 2", "OMR_FeedSheet", "OMR_FeedSheet", "OMR_EjectSheet 1",
          "OMR_EjectSheet 2"}},
        {"second tray, stop on error, No: decoded as read",
         1,
         1,
         Answer::No,
         true,
         {"ABC ", "ABCD"},
         V{},
         {"OMR_FeedSheet", "OMR_FeedSheet", "OMR_FeedSheet", "OMR_EjectSheet 1", "OMR_EjectSheet 2"}},
        {"second tray, no stop on error: the error file without a question",
         1,
         0,
         std::nullopt,
         true,
         {"ABCD"},
         V{"****"},
         {"OMR_FeedSheet", "OMR_EjectSheet 2", "OMR_EjectSheet 2", "OMR_FeedSheet", "OMR_FeedSheet", "OMR_EjectSheet 1",
          "OMR_EjectSheet 2"}},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir / "EXAM.dat");
        std::filesystem::remove(dir / "EXAM.dat.hat");
        op = ScriptedOperator{};
        p.state.HataliSayisi = 0;
        p.settings.CiftCikisTepsisi = c.tray;
        p.settings.HatadaDur = c.HatadaDur;
        p.settings.Check2 = c.HatadaDur;
        std::vector<Answer> answers;
        if (c.answer) answers.push_back(*c.answer);
        if (c.runGoesOn) answers.push_back(Answer::No); // to the empty hopper
        sim.deck("sheet\nlines 3\n" + kMarks + "sheet\n" + kMarks);
        sim.start();
        for (Answer a : answers) op.answer(a);
        {
            StandardReaderLink link(p, op);
            EXPECT_EQ(ReadCommand(p, op, link, "L", (dir / "EXAM").string()), ReadResult::RunEnded);
        }
        EXPECT_EQ(op.answersLeft(), 0u);

        std::vector<std::string> questions;
        if (c.answer) questions.push_back(question);
        if (c.runGoesOn) questions.push_back(kHopperQuestion);
        EXPECT_EQ(op.questions(), questions);
        EXPECT_EQ(records("EXAM.dat"), c.data);
        EXPECT_EQ(records("EXAM.dat.hat"), c.errors);
        EXPECT_EQ(p.state.HataliSayisi, c.errors ? static_cast<int>(c.errors->size()) : 0);
        EXPECT_EQ(sheetCalls(), c.calls);
    }
}

TEST_F(OlderUsbRun, StatusMessagesStayTurkishInTheEnglishInterface)
{
    p.settings.Lisan = 1;
    // The cover opened on the first sheet; Yes goes on with the next sheet after a new
    // set-up, and the empty hopper's question comes in Turkish too.
    run("sheet\nstatus 20070000\n" + kMarks + "sheet\n" + kMarks, {Answer::Yes, Answer::No});
    EXPECT_EQ(op.questions(),
              (std::vector<std::string>{utf8ToCp1254("Ana gövde : Kapak açık\rDevam edilecek mi?"), kHopperQuestion}));
    EXPECT_EQ(records("EXAM.dat"), std::vector<std::string>{"ABCD"});
    const std::vector<std::string> log = sim.log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "OMR_OpenDeviceUSB"), 2); // set up again
}

TEST_F(OlderUsbRun, BackUnitWithDoubleSidedPaperGetsOnlyTheSensorCall)
{
    struct Case {
        const char* name;
        int doubleSided;
        std::vector<std::string> backSetUp;
    };
    const Case cases[] = {
        {"double-sided", 1, {"OMR_SetBackSensorUnit 1"}},
        {"single-sided",
         0,
         {"OMR_SetBackSensorUnit 0", "_OMR_SendData \"BR1,0\" 5", "_OMR_ReceiveData [1] 1", "_OMR_ReceiveData [6] 6"}},
    };
    sim.set("OMRAPI_SIM_INFO", "10000"); // a back unit, no imprinter
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir / "EXAM.dat");
        op = ScriptedOperator{};
        p.settings.CiftYuzluMakine = c.doubleSided;
        p.settings.CiftYuzluKagit = c.doubleSided;
        run("sheet\n" + kMarks, {Answer::No});
        std::vector<std::string> backSetUp;
        for (const std::string& call : sim.log()) {
            if (call == "OMR_FeedSheet") break;
            if (call.rfind("OMR_SetBackSensorUnit", 0) == 0 || call.rfind("_OMR_", 0) == 0) backSetUp.push_back(call);
        }
        EXPECT_EQ(backSetUp, c.backSetUp);
        EXPECT_EQ(records("EXAM.dat"), std::vector<std::string>{"ABCD"});
    }
}

} // namespace
} // namespace tarvel::test
