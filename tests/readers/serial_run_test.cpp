// Whole reading runs on the serial link: Reader with the real reader link (QSerialPort,
// the command link, the serial cycle) against tarvel-reader-sim on a pseudo-terminal.
// Checked on the data and error files and on the simulator's byte log.
#include "common/program_end.h"
#include "common/text1254.h"
#include "cycles/serial_cycle.h"
#include "readers/replay_link.h"
#include "readers/standard_reader_link.h"
#include "run/reading_run.h"
#include "support/scripted_operator.h"
#include "support/serial_sim_harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace tarvel {
namespace {

using namespace std::chrono_literals;

const std::string Q = "\rDevam edilecek mi?";

// The real link with the cycle's status limit shortened, so that the tests that reach
// it do not each wait ten seconds (one test keeps the real limit on a moved clock).
class ShortWaitLink : public StandardReaderLink {
public:
    ShortWaitLink(Program& p, Operator& op, std::optional<std::chrono::milliseconds> limit)
        : StandardReaderLink(p, op), m_p(p), m_op(op), m_limit(limit)
    {
    }
    std::unique_ptr<SheetCycle> makeSheetCycle() override
    {
        if (!m_limit) return StandardReaderLink::makeSheetCycle();
        SerialCycle::Options o;
        o.statusLimit = o.lineCountLimit = *m_limit;
        return std::make_unique<SerialCycle>(m_p, m_op, serialLink(), o);
    }

private:
    Program& m_p;
    Operator& m_op;
    std::optional<std::chrono::milliseconds> m_limit;
};

// Front: answers (T, lines 1-3), digits (H, lines 4-13, columns 1-2), a box (K).
const std::string kLayout =
    "13=48=3====\r\n"
    "01=03=01=05=0=Y=ABCDE=X2=CEVAP=\r\n"
    "04=13=01=02=0=D=0123456789=X2=NO=\r\n"
    "01=01=07=09=0=K=ABC=X2=KUTU=\r\n";
const std::string kReset = "<CAN><CR>\n<DLE>S<CR>\n<STX>/<CR>\n*<CR>\n<DLE>Q<CR>\n<DC3>M100<CR>\n";
const std::string kWindows =
    "<DLE>W<CR>\n<STX>010301010501112<CR>\n"
    "<DLE>W<CR>\n<STX>041001010201112<CR>\n"
    "<DLE>W<CR>\n<STX>010101070301122<CR>\n";
const std::string kSheetCommands = "?<CR>\n<ENQ>T<CR>\n<DLE>R*<CR>\n";

// Sheet 1 reads "B E", "38", "A"; sheet 2 "DA ", "00", " ".
const std::string kSheet1 = "sheet\nfront\n.9....7..\n.\n....5\n.\n.\n.\n9.\n.\n.\n.\n.\n.9\n.\n";
const std::string kSheet2 = "sheet\nfront\n...9\n9\n.\n99\n.\n.\n.\n.\n.\n.\n.\n.\n.\n";

struct SerialRun : ::testing::Test {
    test::TempFolder folder;
    ScriptedOperator op;
    Program p;
    std::optional<std::chrono::milliseconds> statusLimit = 5000ms;
    // When set, the link's limits are timed by this clock instead of real time, and the
    // reset answer by this limit instead of the link's own.
    std::function<SerialLink::Clock::time_point()> clock;
    std::optional<std::chrono::milliseconds> resetLimit;
    std::optional<ReadResult> result;
    bool programEnded = false;

    SerialRun()
    {
        test::ensureQtApp();
        p.folder = folder.path();
        p.settings.Baglanti = 0;
        // Polls of quiet that end a reply: about a third of a second, ample for the
        // simulator to answer on a busy machine.
        p.settings.BeklemeSayisi = 300;
        p.settings.pauseIntervalMs = 5;
        p.settings.CiftCikisTepsisi = 1; // bad sheets reach the error file
    }
    void layout(const std::string& text) { std::ofstream(folder.path() / "FORM.fmt", std::ios::binary) << text; }
    void run()
    {
        ShortWaitLink link(p, op, statusLimit);
        if (clock) link.serialLink().now = clock;
        if (resetLimit) link.serialLink().resetAnswerLimit = *resetLimit;
        try {
            result = ReadCommand(p, op, link, "FORM", (folder.path() / "EXAM").string());
        } catch (const ProgramEnd&) {
            programEnded = true;
        }
    }
    std::string data() const { return test::readFile(folder.path() / "EXAM.dat"); }
    std::string errors() const { return test::readFile(folder.path() / "EXAM.dat.hat"); }
    static std::string settle(const test::ReaderSimProcess& sim, size_t size)
    {
        std::string log;
        for (int i = 0; i < 100 && (log = sim.log()).size() < size; ++i) std::this_thread::sleep_for(10ms);
        return log;
    }
};

TEST_F(SerialRun, CleanDeckSingleSided)
{
    layout(kLayout);
    test::ReaderSimProcess sim(folder.path(), kSheet1 + kSheet2);
    op.answer(Answer::No); // "Tepsi boş" after the last sheet
    run();
    ASSERT_EQ(result, ReadResult::RunEnded);
    EXPECT_EQ(data(), "B E38A\r\nDA 00 \r\n");
    EXPECT_EQ(op.questions(), std::vector<std::string>{utf8ToCp1254("Tepsi boş") + Q});
    EXPECT_EQ(p.state.KagitSayisi, 2);
    const std::string want = kReset + kWindows + kSheetCommands + kSheetCommands + "?<CR>\n";
    EXPECT_EQ(settle(sim, want.size()), want);
}

TEST_F(SerialRun, CleanDeckDoubleSided)
{
    layout("13=48=3====\r\n01=03=01=05=0=Y=ABCDE=X2=CEVAP=\r\n/01=02=01=04=0=Y=ABCD=X2=ARKA=\r\n");
    p.settings.CiftYuzluMakine = 1;
    p.settings.CiftYuzluKagit = 1;
    p.settings.CiftYuzlu = true;
    test::ReaderSimProcess sim(folder.path(), kSheet1 + "back\n..9\n9\n" + kSheet2 + "back\n.\n...9\n", {"--duplex"});
    op.answer(Answer::No);
    run();
    ASSERT_EQ(result, ReadResult::RunEnded);
    EXPECT_EQ(data(), "B ECA\r\nDA  D\r\n");
    EXPECT_EQ(op.questions(), std::vector<std::string>{utf8ToCp1254("Tepsi boş") + Q});
    const std::string sheet = "?<CR>\n<ENQ>T<CR>\n<DLE>R*<CR>\n/<DLE>R*<CR>\n";
    const std::string want = kReset + "/<DLE>S<CR>\n<STX>/<CR>\n*<CR>\n/<DLE>Q<CR>\n" +
                             "<DLE>W<CR>\n<STX>010301010501112<CR>\n/<DLE>W<CR>\n<STX>010201010401112<CR>\n" + sheet +
                             sheet + "?<CR>\n";
    EXPECT_EQ(settle(sim, want.size()), want);
}

TEST_F(SerialRun, PortsOfTheConnections)
{
    layout(kLayout);
    struct Case {
        int baglanti, portNo, com;
    } cases[] = {{.baglanti = 1, .portNo = 1, .com = 2},
                 {.baglanti = 1, .portNo = 4, .com = 4},
                 {.baglanti = 3, .portNo = 7, .com = 5}}; // "Com2", "Com2" with PortNo, "USB 731"
    for (const auto& c : cases) {
        SCOPED_TRACE("connection " + std::to_string(c.baglanti) + " port " + std::to_string(c.portNo));
        std::filesystem::remove(folder.path() / "EXAM.dat");
        op = ScriptedOperator{};
        op.answer(Answer::No);
        p.settings.Baglanti = c.baglanti;
        p.settings.PortNo = c.portNo;
        test::ReaderSimProcess sim(folder.path(), kSheet1, {}, c.com);
        run();
        EXPECT_EQ(result, ReadResult::RunEnded);
        EXPECT_EQ(data(), "B E38A\r\n");
        const std::string want = kReset + kWindows + kSheetCommands + "?<CR>\n";
        EXPECT_EQ(settle(sim, want.size()), want);
    }
}

// A box-shaped "M" field whose last line lies above its first has no place in the
// record: the next run's read-back finds the answers of the first record where they
// were written, and the same answers read again are a repeat (kind "G").
TEST_F(SerialRun, BoxWithoutColumnsTakesNoPlaceInTheRecord)
{
    layout("13=48=3====\r\n05=04=07=09=0=K=ABC=M=KUTU=\r\n01=03=01=05=0=Y=ABCDE=G=CEVAP=\r\n");
    // Every answer marked: a blank one of kind "G" would be asked about.
    const std::string sheet = "sheet\nfront\n.9\n9\n....5\n.\n.\n.\n.\n.\n.\n.\n.\n.\n.\n";
    op.answer(Answer::No); // "Tepsi boş"
    {
        test::ReaderSimProcess sim(folder.path(), sheet);
        run();
    }
    ASSERT_EQ(result, ReadResult::RunEnded);
    EXPECT_EQ(data(), "BAE\r\n");

    // As after a restart: only the read-back knows the first record's answers.
    p.tables.KayitliDegerler.clear();
    op = ScriptedOperator{};
    op.answer(Answer::Yes);  // append to the data file
    op.answer(Answer::No);   // the repeat is not saved: the error file
    op.answer(Answer::No);   // "Tepsi boş"
    p.settings.Baglanti = 1; // the second simulator on "COM2"
    test::ReaderSimProcess sim(folder.path(), sheet, {}, 2);
    run();
    ASSERT_EQ(result, ReadResult::RunEnded);
    ASSERT_EQ(op.questions().size(), 3u);
    EXPECT_EQ(op.questions()[1], utf8ToCp1254("Bu bilgi daha önce kaydedildi, tekrar kaydedilsin mi?"));
    EXPECT_EQ(data(), "BAE\r\n");
    EXPECT_EQ(errors(), "BAE\r\n");
}

TEST_F(SerialRun, StatusesAndTheOperatorsAnswers)
{
    layout(kLayout);
    struct Case {
        const char* name;
        bool duplex;
        std::string deck;
        std::vector<Answer> answers;
        std::vector<std::string> questions; // UTF-8
        std::string data;
        // This run's tally: how it ended, and the sheets to feed again by place with the
        // status that passed them over (UTF-8).
        RunEndWay end;
        std::vector<std::pair<int32_t, std::string>> feedAgain;
    } cases[] = {
        {.name = "jam, go on",
         .duplex = false,
         .deck = "sheet\nstatus 1\n" + kSheet1,
         .answers = {Answer::Yes, Answer::No},
         .questions = {"Kağıt sıkıştı\rDevam edilecek mi?", "Tepsi boş\rDevam edilecek mi?"},
         .data = "B E38A\r\n",
         .end = RunEndWay::EmptyHopper,
         .feedAgain = {{1, "Kağıt sıkıştı"}}},
        {.name = "cover open, stop",
         .duplex = false,
         .deck = kSheet1 + "sheet\nstatus D\n" + kSheet2,
         .answers = {Answer::No},
         .questions = {"Kapak açık\rDevam edilecek mi?"},
         .data = "B E38A\r\n",
         .end = RunEndWay::ReaderStatus,
         .feedAgain = {{2, "Kapak açık"}}},
        {.name = "double feed passed over with a second tray",
         .duplex = false,
         .deck = "sheet\nstatus 6\n" + kSheet2,
         .answers = {Answer::No},
         .questions = {"Tepsi boş\rDevam edilecek mi?"},
         .data = "DA 00 \r\n",
         .end = RunEndWay::EmptyHopper,
         .feedAgain = {{1, "Çift kağıt geçti"}}},
        {.name = "duplex machine, single-sided sheets",
         .duplex = true,
         .deck = kSheet1 + "status 40\n" + kSheet2 + "status 00\n",
         .answers = {Answer::Yes, Answer::No},
         // Neither character has a message: what came is shown above the question.
         .questions = {"Okuyucudan gelen: 00\rDevam edilecek mi?", "Tepsi boş\rDevam edilecek mi?"},
         .data = "B E38A\r\n",
         .end = RunEndWay::EmptyHopper,
         .feedAgain = {{2, "Okuyucudan gelen: 00"}}},
        {.name = "duplex, both faces",
         .duplex = true,
         .deck = kSheet1 + "status 41\n",
         .answers = {Answer::No},
         .questions = {"Ön yüz : Kağıt sıkıştı\rArka yüz : Okuma çizgisi hatası \rDevam edilecek mi?"},
         .data = "",
         .end = RunEndWay::ReaderStatus,
         .feedAgain = {{1, "Ön yüz : Kağıt sıkıştı\rArka yüz : Okuma çizgisi hatası "}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder.path() / "EXAM.dat");
        std::filesystem::remove(folder.path() / "EXAM.dat.hat");
        op = ScriptedOperator{};
        for (Answer a : c.answers) op.answer(a);
        p.settings.CiftYuzluMakine = c.duplex ? 1 : 0;
        test::ReaderSimProcess sim(folder.path(), c.deck,
                                   c.duplex ? std::vector<std::string>{"--duplex"} : std::vector<std::string>{});
        run();
        EXPECT_EQ(result, ReadResult::RunEnded);
        std::vector<std::string> want;
        for (const auto& q : c.questions) want.push_back(utf8ToCp1254(q));
        EXPECT_EQ(op.questions(), want);
        EXPECT_EQ(data(), c.data);
        EXPECT_EQ(p.state.tally.end, c.end);
        std::vector<std::pair<int32_t, std::string>> feedAgain;
        for (const auto& f : p.state.tally.feedAgain) feedAgain.emplace_back(f.place, cp1254ToUtf8(f.status));
        EXPECT_EQ(feedAgain, c.feedAgain);
    }
}

TEST_F(SerialRun, TimingLineMismatchRejectsTheSheet)
{
    layout(kLayout);
    // With a second tray "@" is passed over: the sheet goes to the error file and the
    // reject tray without a data request.
    test::ReaderSimProcess sim(folder.path(), "sheet\nlines 12\n" + kSheet1.substr(6) + kSheet2);
    op.answer(Answer::No);
    run();
    EXPECT_EQ(data(), "DA 00 \r\n");
    EXPECT_EQ(errors(), "******\r\n"); // every field as error marks at its record width
    EXPECT_EQ(p.state.HataliSayisi, 1);
    const std::string want = kReset + kWindows + "?<CR>\n<ENQ>T<CR>\n<DC3>R05<CR>\n" + kSheetCommands + "?<CR>\n";
    EXPECT_EQ(settle(sim, want.size()), want);
}

TEST_F(SerialRun, Sr410)
{
    layout("3=48=3====\r\n01=03=01=05=0=Y=ABCDE=X2=CEVAP=\r\n01=03=06=06=0=D=XYZ=X2=DIKEY=\r\n");
    p.settings.SR410 = 1;
    p.settings.CiftCikisTepsisi = 0;
    test::ReaderSimProcess sim(folder.path(), "sheet\nfront\n.9...\n.....\n....59\nsheet\nlines 4\nfront\n9\n");
    op.answers({Answer::Yes, Answer::No}); // "@" of sheet 2: go on; then the empty tray
    run();
    EXPECT_EQ(data(), "B EZ\r\n");
    EXPECT_EQ(op.questions(), (std::vector<std::string>{utf8ToCp1254("Okuma çizgisi hatası\rOkuyucudan gelen: 004") + Q,
                                                        utf8ToCp1254("Tepsi boş") + Q}));
    const std::string want = kReset + "<DLE>W<CR>\n<STX>010301010501112<CR>\n<DLE>W<CR>\n<STX>010301060101112<CR>\n" +
                             "?<CR>\n<ENQ>T<CR>\n<DLE>ED001003<CR>\n?<CR>\n<ENQ>T<CR>\n?<CR>\n";
    EXPECT_EQ(settle(sim, want.size()), want); // no reject command with the SR-410
}

TEST_F(SerialRun, Barcode)
{
    layout("13=48=3====\r\n01=03=01=05=0=Y=ABCDE=X2=CEVAP=\r\n01=01=01=08=0=Y=ABCDEFGH=A2=BARKOD=\r\n");
    p.settings.Barkod = 1;
    test::ReaderSimProcess sim(folder.path(), kSheet1 + "barcode X12345678\n" + kSheet2 + kSheet1 + "barcode ?2\n");
    op.answer(Answer::No);
    run();
    EXPECT_EQ(data(), "B E12345678\r\n");
    EXPECT_EQ(op.messages(), (std::vector<std::string>{utf8ToCp1254("Barkod hatası"), utf8ToCp1254("Barkod hatası")}));
    const std::string log = settle(sim, 1000);
    const std::string setup = "<CAN><CR>\n<DC3>BA01<CR>\n<DC3>BA10999000<CR>\n";
    EXPECT_EQ(log.substr(0, setup.size()), setup);
    const std::string sheet = kSheetCommands + "<DC3>BA05<CR>\n";
    EXPECT_NE(log.find(sheet + sheet + sheet + "?<CR>\n"), std::string::npos);
}

TEST_F(SerialRun, FewerLinesThanWindowsIsACutReply)
{
    layout(kLayout);
    // The reply stops right after its first line's CR: two of the three windows are
    // missing, so the sheet gets no record and the run ends with the cut-reply message.
    test::ReaderSimProcess sim(folder.path(), kSheet1, {"--cut", "1:8"});
    run();
    EXPECT_EQ(result, ReadResult::RunEnded);
    EXPECT_EQ(op.messages(), std::vector<std::string>{utf8ToCp1254("Bu okumanın 1. kağıdı kaydedilmedi; okuma durdu.\r"
                                                                   "Okuyucunun cevabı eksik geldi.\r"
                                                                   "Optik okuyucu ayarlarını kontrol edin")});
    EXPECT_EQ(p.state.readerEnd, (RunEnd{RunEnd::Cause::ReplyCut, 1}));
    EXPECT_EQ(data(), "");
}

TEST_F(SerialRun, NanhaoWithoutStatusCommand)
{
    layout(kLayout);
    p.settings.OkuyucuMarka = "Nanhao";
    p.settings.MarkaSecimi = 1;
    // Its lines 60 ms apart: without windows of the program's own, the reply ends only
    // on the polls of the wait count, which bridge the pauses.
    test::ReaderSimProcess sim(folder.path(), kSheet1 + kSheet2,
                               {"--unprompted", "--status-delay", "1200", "--line-pause", "60", "--window",
                                "010301010501112", "--window", "041001010201112", "--window", "010101070301122"});
    op.answer(Answer::No);
    run();
    EXPECT_EQ(result, ReadResult::RunEnded);
    EXPECT_EQ(data(), "B E38A\r\nDA 00 \r\n");
    const std::string want = "<ENQ>T<CR>\n<DLE>R*<CR>\n<ENQ>T<CR>\n<DLE>R*<CR>\n";
    EXPECT_EQ(settle(sim, want.size()), want); // no reset, no windows, no "?"
}

// The capture of that run read again: each status comes once its sheet is over, so the
// replay reads what the reader sent.
TEST_F(SerialRun, NanhaoCaptureReplaysAsRead)
{
    layout(kLayout);
    p.settings.OkuyucuMarka = "Nanhao";
    p.settings.MarkaSecimi = 1;
    {
        test::ReaderSimProcess sim(folder.path(), kSheet1 + kSheet2,
                                   {"--unprompted", "--status-delay", "1200", "--line-pause", "60", "--window",
                                    "010301010501112", "--window", "041001010201112", "--window", "010101070301122"});
        op.answer(Answer::No);
        run();
    }
    ASSERT_EQ(data(), "B E38A\r\nDA 00 \r\n");

    op = ScriptedOperator{};
    op.answer(Answer::No); // "Tepsi boş", from the capture
    ReplayReaderLink link(p, op, folder.path() / "EXAM.dat.cap");
    ASSERT_TRUE(link.open());
    const ReplaySettings facts(p.settings, link.head());
    EXPECT_EQ(ReadCommand(p, op, link, "FORM", (folder.path() / "AGAIN").string()), ReadResult::RunEnded);
    EXPECT_TRUE(op.messages().empty());
    EXPECT_EQ(op.questions(), std::vector<std::string>{utf8ToCp1254("Tepsi boş") + Q});
    EXPECT_EQ(test::readFile(folder.path() / "AGAIN.dat"), "B E38A\r\nDA 00 \r\n");
}

TEST_F(SerialRun, EmptyReplyEndsTheRunSayingSo)
{
    layout(kLayout);
    p.settings.OkuyucuMarka = "Nanhao";
    p.settings.MarkaSecimi = 1;
    test::ReaderSimProcess sim(folder.path(), kSheet1, {"--unprompted"}); // no windows kept
    run();
    EXPECT_EQ(result, ReadResult::RunEnded);
    EXPECT_EQ(op.messages(), std::vector<std::string>{utf8ToCp1254("Bu okumanın 1. kağıdı kaydedilmedi; okuma durdu.\r"
                                                                   "Okuyucudan kağıdın verisi gelmedi.\r"
                                                                   "Optik okuyucu ayarlarını kontrol edin")});
    EXPECT_TRUE(op.questions().empty());
    EXPECT_EQ(data(), "");
}

TEST_F(SerialRun, NoStatusEndsTheRunAfterTenSeconds)
{
    layout(kLayout);
    // A duplex machine setting against a single-sided reader: two status characters
    // never come. The real link's own limit, on a clock that moves a second at each look.
    statusLimit.reset();
    SerialLink::Clock::time_point moved{};
    clock = [&moved] { return moved += 1s; };
    resetLimit = 1h; // the simulator answers the reset at once; the moved clock is for the limit after it
    p.settings.CiftYuzluMakine = 1;
    test::ReaderSimProcess sim(folder.path(), kSheet1);
    run();
    EXPECT_EQ(result, ReadResult::RunEnded);
    EXPECT_EQ(op.messages(), std::vector<std::string>{utf8ToCp1254("Bu okumanın 1. kağıdı kaydedilmedi; okuma durdu.\r"
                                                                   "Okuyucu kağıdın durumunu bildirmedi.\r"
                                                                   "Optik okuyucu ayarlarını kontrol edin")});
    EXPECT_GE(moved - SerialLink::Clock::time_point{}, 10s);
    EXPECT_EQ(data(), "");
}

TEST_F(SerialRun, FaultsEndInAClearState)
{
    layout(kLayout);
    const std::string second = "Bu okumanın 2. kağıdı kaydedilmedi; okuma durdu.\r";
    const std::string cut =
        utf8ToCp1254(second + "Okuyucunun cevabı eksik geldi.\rOptik okuyucu ayarlarını kontrol edin");
    const std::string gone =
        utf8ToCp1254(second + "Okuyucuyla bağlantı kesildi.\rOptik okuyucu ayarlarını kontrol edin");
    struct Case {
        std::vector<std::string> options;
        std::vector<Answer> answers;
        bool programEnds;
        std::vector<std::string> messages;
        std::vector<std::string> questions;
    } cases[] = {
        {.options = {"--no-ack"},
         .answers = {},
         .programEnds = true,
         .messages = {utf8ToCp1254(
             "Seri bağlantı noktası COM1 üzerindeki okuyucu cevap vermedi.\rBağlantı noktasını kontrol edin")},
         .questions = {}},
        {.options = {"--garbage", "2"},
         .answers = {Answer::No},
         .programEnds = false,
         .messages = {},
         .questions = {utf8ToCp1254("Lütfen bu kağıdı tekrar okutun\rOkuyucudan gelen: <DEL>#<NAK>")}},
        {.options = {"--cut", "2:5"}, .answers = {}, .programEnds = false, .messages = {cut}, .questions = {}},
        {.options = {"--slow", "2:900"}, .answers = {}, .programEnds = false, .messages = {cut}, .questions = {}},
        // The reader goes away mid-reply: whatever came of it, the run ends saying so.
        {.options = {"--close", "2:5"}, .answers = {}, .programEnds = false, .messages = {gone}, .questions = {}},
    };
    SerialLink::Clock::time_point moved{};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options[0]);
        std::filesystem::remove(folder.path() / "EXAM.dat");
        op = ScriptedOperator{};
        for (Answer a : c.answers) op.answer(a);
        result.reset();
        programEnded = false;
        // A reset that is never answered meets the link's own limit on a clock that
        // moves a second at each look; the other faults come after it, in real time.
        clock = nullptr;
        if (c.options[0] == "--no-ack") clock = [&moved] { return moved += 1s; };
        test::ReaderSimProcess sim(folder.path(), kSheet1 + kSheet2, c.options);
        run();
        EXPECT_EQ(programEnded, c.programEnds);
        if (clock) {
            EXPECT_GE(moved - SerialLink::Clock::time_point{}, 10s);
        }
        EXPECT_EQ(op.messages(), c.messages);
        EXPECT_EQ(op.questions(), c.questions);
        // Only the whole first sheet is recorded, never the second from partial data.
        EXPECT_EQ(data(), c.programEnds ? "" : "B E38A\r\n");
        EXPECT_FALSE(op.running());
    }
}

} // namespace
} // namespace tarvel
