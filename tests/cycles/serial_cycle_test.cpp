// The serial reading cycle against a fake port: statuses, timing lines, replies,
// decoding, barcode and the bounded waits.
#include "cycles/serial_cycle.h"

#include "common/text1254.h"
#include "decode/decoders.h"
#include "link/serial/serial_status.h"
#include "support/scripted_operator.h"
#include "support/serial_fake_port.h"

#include <gtest/gtest.h>

#include <map>

namespace tarvel {
namespace {

using namespace std::chrono_literals;

const std::string Q = "\rDevam edilecek mi?";

struct CycleFixture : ::testing::Test {
    test::FakeSerialPort port;
    ScriptedOperator op;
    Program p;
    int filesClosed = 0;
    SerialLink link{port, op, p.settings, [this] { ++filesClosed; }};
    std::map<std::string, std::string> answers; // command (with CR) -> reply
    SerialCycle::Clock::time_point fakeNow{};
    SerialCycle::Options options;

    CycleFixture()
    {
        p.layout.CizgiSayisi = 13;
        p.layout.KoyulukEsigi = "3";
        p.state.BeklemeSiniri = 5;
        answers["?\r"] = "0";
        answers["\x05T\r"] = "013";
        port.onWrite = [this](const std::string& w) {
            auto it = answers.find(w);
            if (it != answers.end()) port.feed(it->second);
        };
        // Each look at the clock moves it one second: the ten-second limits pass quickly.
        options.now = [this] { return fakeNow += 1s; };
    }
    void field(int i, const char* tip, int x1, int x2, int y1, int y2, const char* harf, const char* turu, int width,
               bool back = false)
    {
        Layout& l = p.layout;
        l.Win.set(i, back ? "/" : "");
        l.AlanSayisi = static_cast<int16_t>(std::max<int>(l.AlanSayisi, i));
        l.Tip.set(i, tip);
        l.x1.set(i, static_cast<int16_t>(x1));
        l.x2.set(i, static_cast<int16_t>(x2));
        l.y1.set(i, static_cast<int16_t>(y1));
        l.y2.set(i, static_cast<int16_t>(y2));
        l.Harf.set(i, harf);
        l.AlanTuru.set(i, turu);
        l.AlanUzunlugu.set(i, width);
        l.KayitUzunlugu.set(i, std::to_string(width));
    }
    SheetOutcome read()
    {
        SerialCycle cycle(p, op, link, options);
        return cycle.readSheet();
    }
    std::string value(int i) const { return p.tables.AlanDegeri[i]; }
};

TEST_F(CycleFixture, AcceptedStatuses)
{
    struct Case {
        int machine, sheet;
        const char* status;
        bool accepted;
    } cases[] = {
        {.machine = 0, .sheet = 0, .status = "0", .accepted = true},
        {.machine = 0, .sheet = 0, .status = "1", .accepted = false},
        {.machine = 0, .sheet = 0, .status = "B", .accepted = false},
        {.machine = 1, .sheet = 0, .status = "40", .accepted = true},
        {.machine = 1, .sheet = 0, .status = "@0", .accepted = true},
        {.machine = 1, .sheet = 0, .status = "@B", .accepted = true},
        {.machine = 1, .sheet = 0, .status = "00", .accepted = false},
        {.machine = 1, .sheet = 1, .status = "00", .accepted = true},
        {.machine = 1, .sheet = 1, .status = "40", .accepted = false},
        {.machine = 1, .sheet = 1, .status = "@0", .accepted = false},
        {.machine = 0, .sheet = 0, .status = "00", .accepted = false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SerialCycle::statusAccepted(c.status, c.machine == 1, c.sheet == 1), c.accepted)
            << c.machine << c.sheet << " " << c.status;
}

TEST_F(CycleFixture, AcceptedStatusGoesOnToTheTimingLines)
{
    field(1, "T", 1, 1, 1, 5, "ABCDE", "X2", 1);
    p.settings.CiftYuzluMakine = 1;
    answers["?\r"] = "@B";
    answers["\x10R*\r"] = "29/\r";
    EXPECT_EQ(read(), SheetOutcome::Validate);
    EXPECT_EQ(port.written, "?\r\x05T\r\x10R*\r");
    EXPECT_EQ(value(1), "B");
    EXPECT_TRUE(op.events.empty());
}

TEST_F(CycleFixture, RefusedStatusYesAsksFixedValuesAgain)
{
    field(1, "T", 1, 1, 1, 5, "ABCDE", "D2", 2);
    p.tables.SabitDeger.set(1, "AB");
    p.layout.AlanEtiketi.set(1, " ");
    answers["?\r"] = "1";
    op.answer(Answer::Yes);
    op.type("XY");
    EXPECT_EQ(read(), SheetOutcome::NextSheet);
    EXPECT_EQ(op.questions(), std::vector<std::string>{utf8ToCp1254("Kağıt sıkıştı") + Q});
    ASSERT_EQ(op.prompts().size(), 1u);
    EXPECT_EQ(op.prompts()[0], utf8ToCp1254(" 1. değeri giriniz"));
    EXPECT_EQ(p.tables.SabitDeger[1], "XY");
    EXPECT_EQ(port.written, "?\r"); // no further command for this sheet
}

TEST_F(CycleFixture, RefusedStatusNoEndsTheRun)
{
    answers["?\r"] = "D";
    op.answer(Answer::No);
    EXPECT_EQ(read(), SheetOutcome::EndRun);
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(filesClosed, 1);
}

TEST_F(CycleFixture, PassedOverStatusWithASecondTray)
{
    // "6" is not serious: with a second tray and HatadaDur 0 no question, next sheet.
    p.settings.CiftCikisTepsisi = 1;
    answers["?\r"] = "6";
    EXPECT_EQ(read(), SheetOutcome::NextSheet);
    EXPECT_TRUE(op.questions().empty());
}

TEST_F(CycleFixture, NoStatusEndsTheRunAfterTenSeconds)
{
    answers.clear();
    const auto start = fakeNow;
    EXPECT_EQ(read(), SheetOutcome::EndRun);
    EXPECT_EQ(op.messages(), std::vector<std::string>{utf8ToCp1254(
                                 "Okuyucu kağıdın durumunu bildirmedi.\rOptik okuyucu ayarlarını kontrol edin")});
    EXPECT_GE(fakeNow - start, 10s);
    EXPECT_LE(fakeNow - start, 12s);
    EXPECT_GT(op.pumps(), 5);
    EXPECT_EQ(port.written, "?\r");
}

TEST_F(CycleFixture, LineCountThatNeverComesEndsTheRun)
{
    answers.erase("\x05T\r");
    EXPECT_EQ(read(), SheetOutcome::EndRun);
    EXPECT_EQ(op.messages(), std::vector<std::string>{utf8ToCp1254(
                                 "Okuyucu çizgi sayısını bildirmedi.\rOptik okuyucu ayarlarını kontrol edin")});
}

TEST_F(CycleFixture, TimingLineMismatch)
{
    for (Answer a : {Answer::Yes, Answer::No}) {
        SCOPED_TRACE(a == Answer::Yes ? "yes" : "no");
        port.written.clear();
        port.opened = true;
        answers["\x05T\r"] = "012";
        op.answer(a);
        p.state.KagitGecerli = true;
        const auto outcome = read();
        // The count the reader gave is shown with the message.
        EXPECT_EQ(op.questions().back(), utf8ToCp1254("Okuma çizgisi hatası\rOkuyucudan gelen: 012") + Q);
        EXPECT_EQ(port.written, "?\r\x05T\r"); // no data request
        if (a == Answer::Yes) {
            EXPECT_EQ(outcome, SheetOutcome::Faulty);
            EXPECT_FALSE(p.state.KagitGecerli);
        } else {
            EXPECT_EQ(outcome, SheetOutcome::EndRun);
        }
    }
}

TEST_F(CycleFixture, EmptyReplyEndsTheRunSayingSo)
{
    field(1, "T", 1, 1, 1, 5, "ABCDE", "X2", 1);
    EXPECT_EQ(read(), SheetOutcome::EndRun);
    EXPECT_EQ(op.messages(), std::vector<std::string>{utf8ToCp1254(
                                 "Okuyucudan kağıdın verisi gelmedi.\rOptik okuyucu ayarlarını kontrol edin")});
}

TEST_F(CycleFixture, ARunTheReaderEndedNamesTheSheetAndWhatHappened)
{
    // Each way the reader ends a run: the message names the sheet by its place in the
    // run, and the run state keeps the same for the end-of-run summary.
    field(1, "T", 1, 1, 1, 5, "ABCDE", "X2", 1);
    field(2, "T", 1, 1, 1, 5, "ABCDE", "X2", 1, true);
    struct Case {
        const char* name;
        bool doubleSided;
        std::string command, answer; // the command's answer replaced
        bool breaks;                 // the device goes away after the command
        RunEnd::Cause cause;
        const char* what;
    } cases[] = {
        {.name = "no status",
         .doubleSided = false,
         .command = "?\r",
         .answer = "",
         .breaks = false,
         .cause = RunEnd::Cause::NoStatus,
         .what = "Okuyucu kağıdın durumunu bildirmedi."},
        {.name = "no count",
         .doubleSided = false,
         .command = "\x05T\r",
         .answer = "",
         .breaks = false,
         .cause = RunEnd::Cause::NoLineCount,
         .what = "Okuyucu çizgi sayısını bildirmedi."},
        {.name = "empty",
         .doubleSided = false,
         .command = "\x10R*\r",
         .answer = "",
         .breaks = false,
         .cause = RunEnd::Cause::ReplyEmpty,
         .what = "Okuyucudan kağıdın verisi gelmedi."},
        {.name = "cut",
         .doubleSided = false,
         .command = "\x10R*\r",
         .answer = "19",
         .breaks = false,
         .cause = RunEnd::Cause::ReplyCut,
         .what = "Okuyucunun cevabı eksik geldi."},
        {.name = "gone",
         .doubleSided = false,
         .command = "\x10R*\r",
         .answer = "19/\r",
         .breaks = true,
         .cause = RunEnd::Cause::LinkGone,
         .what = "Okuyucuyla bağlantı kesildi."},
        // Back lines to spare: the front's late line may stand before the back's own.
        {.name = "back too long",
         .doubleSided = true,
         .command = "/\x10R*\r",
         .answer = "19/\r59/\r",
         .breaks = false,
         .cause = RunEnd::Cause::ReplyTooLong,
         .what = "Okuyucunun cevabı beklenenden uzun."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        op = ScriptedOperator{};
        port.opened = true;
        port.broken = false;
        p.settings.CiftYuzluMakine = p.settings.CiftYuzluKagit = c.doubleSided ? 1 : 0;
        answers = {
            {"?\r", c.doubleSided ? "00" : "0"}, {"\x05T\r", "013"}, {"\x10R*\r", "19/\r"}, {"/\x10R*\r", "59/\r"}};
        answers[c.command] = c.answer;
        port.onWrite = [&](const std::string& w) {
            port.feed(answers[w]);
            if (c.breaks && w == c.command) port.broken = true;
        };
        p.state.sheetInRun = 7;
        p.state.readerEnd = {};
        EXPECT_EQ(read(), SheetOutcome::EndRun);
        EXPECT_EQ(op.messages(), std::vector<std::string>{
                                     utf8ToCp1254(std::string("Bu okumanın 7. kağıdı kaydedilmedi; okuma durdu.\r") +
                                                  c.what + "\rOptik okuyucu ayarlarını kontrol edin")});
        EXPECT_EQ(p.state.readerEnd, (RunEnd{c.cause, 7}));
    }
}

TEST_F(CycleFixture, ReplyCutInsideALineEndsTheRun)
{
    field(1, "T", 1, 1, 1, 5, "ABCDE", "X2", 1);
    field(2, "T", 2, 2, 1, 5, "ABCDE", "X2", 1);
    p.tables.AlanDegeri.set(1, "old");
    answers["\x10R*\r"] = "19/\r2";
    EXPECT_EQ(read(), SheetOutcome::EndRun);
    ASSERT_EQ(op.messages().size(), 1u);
    EXPECT_EQ(op.messages()[0], utf8ToCp1254("Okuyucunun cevabı eksik geldi.\rOptik okuyucu ayarlarını kontrol edin"));
    EXPECT_EQ(value(1), "old");
}

TEST_F(CycleFixture, FewerLinesThanFieldsAndTheKindRules)
{
    // A reader with windows of its own: the program cannot know its lines, and fields
    // past the last line take the empty rest.
    p.settings.OkuyucuMarka = "Nanhao";
    field(1, "T", 1, 1, 1, 5, "ABCDE", "X2", 1);
    field(2, "T", 2, 2, 1, 5, "ABCDE", "R2", 1); // decoded like any mark field
    field(3, "T", 3, 3, 1, 5, "ABCDE", "D2", 4); // the fixed value, whatever its line
    field(4, "C", 4, 4, 1, 5, "ABCDE", "X2", 5);
    field(5, "C", 5, 5, 1, 5, "ABCDE", "X2", 5);
    p.tables.SabitDeger.set(3, "AB");
    port.feed("0");
    answers["\x10R*\r"] = "19/\r39/\r19/\r";
    p.state.HamGoster = true;
    EXPECT_EQ(read(), SheetOutcome::Validate);
    EXPECT_EQ(op.messages(), std::vector<std::string>{"19/\r39/\r19/\r"});
    EXPECT_EQ(value(1), "A");
    EXPECT_EQ(value(2), "C");
    EXPECT_EQ(value(3), "AB  ");
    // No line left: both get the empty rest.
    EXPECT_EQ(value(4), value(5));
    DecodeContext ctx;
    ctx.KoyulukEsigi = "3";
    EXPECT_EQ(value(4), Ts_Coz_Coklu(ctx, "", "ABCDE", "2"));
}

TEST_F(CycleFixture, ReplyShortOfItsWindowsEndsTheRun)
{
    // The program sent one window per field: a face with fewer lines is cut short, even
    // right after a CR, and no field takes anything from it.
    const std::string cut = utf8ToCp1254("Okuyucunun cevabı eksik geldi.\rOptik okuyucu ayarlarını kontrol edin");
    struct Case {
        const char* name;
        bool doubleSided;
        std::string front, back;
        SheetOutcome outcome;
    } cases[] = {
        {.name = "front short", .doubleSided = false, .front = "19/\r", .back = "", .outcome = SheetOutcome::EndRun},
        {.name = "front whole",
         .doubleSided = false,
         .front = "19/\r29/\r",
         .back = "",
         .outcome = SheetOutcome::Validate},
        {.name = "front one line more",
         .doubleSided = false,
         .front = "19/\r29/\r39/\r",
         .back = "",
         .outcome = SheetOutcome::Validate},
        // A line that comes after the reply held its lines is no part of it, whole or not.
        {.name = "front, part of a line more",
         .doubleSided = false,
         .front = "19/\r29/\r3",
         .back = "",
         .outcome = SheetOutcome::Validate},
        {.name = "back short", .doubleSided = true, .front = "19/\r29/\r", .back = "", .outcome = SheetOutcome::EndRun},
        {.name = "back whole",
         .doubleSided = true,
         .front = "19/\r29/\r",
         .back = "49/\r",
         .outcome = SheetOutcome::Validate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        op = ScriptedOperator{};
        p.layout.AlanSayisi = 0;
        field(1, "T", 1, 1, 1, 5, "ABCDE", "X2", 1);
        field(2, "T", 2, 2, 1, 5, "ABCDE", "X2", 1);
        if (c.doubleSided) field(3, "T", 1, 1, 1, 5, "ABCDE", "X2", 1, true);
        p.settings.CiftYuzluMakine = p.settings.CiftYuzluKagit = c.doubleSided ? 1 : 0;
        answers["?\r"] = c.doubleSided ? "00" : "0";
        answers["\x10R*\r"] = c.front;
        answers["/\x10R*\r"] = c.back;
        for (int i = 1; i <= 3; ++i) p.tables.AlanDegeri.set(i, "old");
        EXPECT_EQ(read(), c.outcome);
        if (c.outcome == SheetOutcome::EndRun) {
            EXPECT_EQ(op.messages(), std::vector<std::string>{cut});
            EXPECT_EQ(value(1), "old");
        } else {
            EXPECT_TRUE(op.messages().empty());
            EXPECT_EQ(value(2), "B");
        }
    }
}

TEST_F(CycleFixture, StrayBytesNeverPassForAReply)
{
    // Bytes no command asked for: the end of an earlier reply that came late (a line,
    // whole or in pieces, before a status or a count), or bytes waiting before any
    // command. The sheet reads as if they had not come.
    field(1, "T", 1, 1, 1, 5, "ABCDE", "X2", 1);
    struct Case {
        const char* name;
        std::string status, count, front;
        std::vector<std::string> later; // arriving piece by piece after "?"
        std::string atEachDrop;         // waiting before every command
    } cases[] = {
        {.name = "a late line before the status",
         .status = "19/\r0",
         .count = "013",
         .front = "19/\r",
         .later = {},
         .atEachDrop = ""},
        {.name = "a late line in pieces",
         .status = "19",
         .count = "013",
         .front = "19/\r",
         .later = {"/\r", "0"},
         .atEachDrop = ""},
        {.name = "a late line before the count",
         .status = "0",
         .count = "29/\r013",
         .front = "19/\r",
         .later = {},
         .atEachDrop = ""},
        {.name = "a late part of a line after the reply",
         .status = "0",
         .count = "013",
         .front = "19/\r9",
         .later = {},
         .atEachDrop = ""},
        {.name = "bytes waiting before every command",
         .status = "0",
         .count = "013",
         .front = "19/\r",
         .later = {},
         .atEachDrop = "#\x15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        op = ScriptedOperator{};
        port.written.clear();
        port.dropped.clear();
        answers = {{"?\r", c.status}, {"\x05T\r", c.count}, {"\x10R*\r", c.front}};
        port.onWrite = [&](const std::string& w) {
            port.feed(answers[w]);
            if (w == "?\r")
                for (const auto& piece : c.later) port.feedLater(piece);
        };
        port.onDrop = [&] { port.feed(c.atEachDrop); };
        p.tables.AlanDegeri.set(1, "old");
        EXPECT_EQ(read(), SheetOutcome::Validate);
        EXPECT_EQ(value(1), "A");
        EXPECT_TRUE(op.events.empty());
        EXPECT_EQ(port.written, "?\r\x05T\r\x10R*\r");
        EXPECT_EQ(port.dropped, c.atEachDrop + c.atEachDrop + c.atEachDrop);
    }
}

TEST_F(CycleFixture, GarbageForAStatusIsShownAndLeavesNothingBehind)
{
    field(1, "T", 1, 1, 1, 5, "ABCDE", "X2", 1);
    answers["\x10R*\r"] = "19/\r";
    for (const std::string garbage : {"\x7f#\x15", "0#\x15"}) {
        SCOPED_TRACE(garbage);
        op = ScriptedOperator{};
        port.dropped.clear();
        answers["?\r"] = garbage;
        op.answer(Answer::Yes);
        EXPECT_EQ(read(), SheetOutcome::NextSheet);
        EXPECT_EQ(op.questions(),
                  std::vector<std::string>{utf8ToCp1254("Lütfen bu kağıdı tekrar okutun\rOkuyucudan gelen: ") +
                                           readableBytes(garbage)});
        // The next sheet's status is its own.
        answers["?\r"] = "0";
        EXPECT_EQ(read(), SheetOutcome::Validate);
        EXPECT_EQ(port.dropped, "");
    }
}

TEST_F(CycleFixture, LeftoverBytesAreDroppedBeforeTheStatus)
{
    field(1, "T", 1, 1, 1, 5, "ABCDE", "X2", 1);
    answers["\x10R*\r"] = "19/\r";
    port.feed("#\x15"); // the rest of an earlier garbage status
    EXPECT_EQ(read(), SheetOutcome::Validate);
    EXPECT_EQ(value(1), "A");
    // A reader that sends its statuses unasked keeps what it sent.
    p.settings.OkuyucuMarka = "Nanhao";
    port.feed("1");
    op.answer(Answer::No);
    EXPECT_EQ(read(), SheetOutcome::EndRun);
    EXPECT_EQ(op.questions(), std::vector<std::string>{utf8ToCp1254("Kağıt sıkıştı") + Q});
}

TEST_F(CycleFixture, AReaderThatIsGoneEndsTheRunWithAMessage)
{
    field(1, "T", 1, 1, 1, 5, "ABCDE", "X2", 1);
    const std::string gone = utf8ToCp1254("Okuyucuyla bağlantı kesildi.\rOptik okuyucu ayarlarını kontrol edin");
    // Gone while the status, the line count or the data were awaited: a message at once.
    for (const char* command : {"?\r", "\x05T\r", "\x10R*\r"}) {
        SCOPED_TRACE(command);
        op = ScriptedOperator{};
        port.broken = false;
        answers["\x10R*\r"] = "1";
        answers[command] = answers[command].substr(0, 1);
        auto before = port.onWrite;
        port.onWrite = [&, before](const std::string& w) {
            before(w);
            if (w == command) port.broken = true;
        };
        const auto start = fakeNow;
        EXPECT_EQ(read(), SheetOutcome::EndRun);
        EXPECT_EQ(op.messages(), std::vector<std::string>{gone});
        EXPECT_LT(fakeNow - start, 10s);
        port.onWrite = before;
        answers["?\r"] = "0";
        answers["\x05T\r"] = "013";
    }
}

TEST_F(CycleFixture, FieldsWithoutASerialDecoderReadBlank)
{
    field(1, "M", 1, 2, 1, 3, "ABC", "X2", 3);
    field(2, "T", 1, 1, 1, 5, "ABCDE", "X2", 1);
    p.tables.AlanDegeri.set(1, "old");
    answers["\x10R*\r"] = "19/29/\r29/\r";
    EXPECT_EQ(read(), SheetOutcome::Validate);
    EXPECT_EQ(value(1), "   ");
    EXPECT_EQ(value(2), "B"); // the line of field 1 was still taken
}

TEST_F(CycleFixture, LabelsAreExpanded)
{
    field(1, "T", 1, 2, 1, 2, "Evet~Hayır~"_cp, "X2", 2);
    answers["\x10R*\r"] = "19/29/\r";
    EXPECT_EQ(read(), SheetOutcome::Validate);
    EXPECT_EQ(value(1), "Evet Hayır"_cp);
}

TEST_F(CycleFixture, DoubleSidedSheetAsksTheBackFace)
{
    p.settings.CiftYuzluMakine = 1;
    p.settings.CiftYuzluKagit = 1;
    answers["?\r"] = "00";
    field(1, "T", 1, 1, 1, 5, "ABCDE", "X2", 1);
    field(2, "T", 1, 1, 1, 5, "ABCDE", "X2", 1, true);
    answers["\x10R*\r"] = "19/\r";
    answers["/\x10R*\r"] = "59/\r";
    EXPECT_EQ(read(), SheetOutcome::Validate);
    EXPECT_EQ(port.written, "?\r\x05T\r\x10R*\r/\x10R*\r");
    EXPECT_EQ(value(1), "A");
    EXPECT_EQ(value(2), "E");
}

TEST_F(CycleFixture, Sr410DecodesFromTheMarkTable)
{
    p.settings.SR410 = 1;
    field(1, "T", 1, 1, 1, 4, "ABCD", "X", 1);
    field(2, "H", 1, 3, 2, 2, "XYZ", "X", 1);
    field(3, "K", 1, 1, 1, 1, "A", "X", 1);
    field(4, "T", 2, 2, 1, 4, "ABCD", "D", 2);
    p.tables.SabitDeger.set(4, "Q");
    answers
        ["\x10"
         "ED001013\r"] = "0512\r\r19\r";
    EXPECT_EQ(read(), SheetOutcome::Validate);
    EXPECT_EQ(port.written,
              "?\r\x05T\r\x10"
              "ED001013\r");
    EXPECT_EQ(value(1), "A"); // line 1: position 0 at 5, position 1 at 2 (not above 3)
    EXPECT_EQ(value(2), "Z"); // column 2: line 3 at 9
    EXPECT_EQ(value(3), " "); // no SR-410 decoder for a box
    EXPECT_EQ(value(4), "Q ");
}

// The threshold as both links read it: "&H" and the text, four digits a signed 16-bit
// number, anything beyond 16 bits no number at all (t stays 0).
struct ThresholdCase {
    const char* KoyulukEsigi;
    const char* unmarked; // a line without marks
    const char* marked;   // a line with one mark of level 9
};
const ThresholdCase kThresholds[] = {
    {.KoyulukEsigi = "7FFF", .unmarked = " ", .marked = " "},
    {.KoyulukEsigi = "8000", .unmarked = "*", .marked = "B"},
    {.KoyulukEsigi = "FFFF", .unmarked = "*", .marked = "B"},
    {.KoyulukEsigi = "10000", .unmarked = " ", .marked = "B"},
    {.KoyulukEsigi = "18000", .unmarked = " ", .marked = "B"},
};

TEST_F(CycleFixture, Sr410ThresholdIsTheAmpersandHReading)
{
    p.settings.SR410 = 1;
    field(1, "T", 1, 1, 1, 3, "ABC", "X", 1);
    field(2, "T", 2, 2, 1, 3, "ABC", "X", 1);
    answers
        ["\x10"
         "ED001013\r"] = "19\r\r";
    for (const ThresholdCase& c : kThresholds) {
        SCOPED_TRACE(c.KoyulukEsigi);
        p.layout.KoyulukEsigi = c.KoyulukEsigi;
        EXPECT_EQ(read(), SheetOutcome::Validate);
        EXPECT_EQ(value(1), c.marked);
        EXPECT_EQ(value(2), c.unmarked);
    }
}

TEST_F(CycleFixture, NanhaoSendsNoStatusCommand)
{
    p.settings.OkuyucuMarka = "Nanhao";
    p.settings.Barkod = 1;
    field(1, "T", 1, 1, 1, 5, "ABCDE", "X2", 1);
    port.feed("0");
    answers["\x10R*\r"] = "39/\r";
    SerialCycle cycle(p, op, link, options);
    EXPECT_EQ(cycle.readSheet(), SheetOutcome::Validate);
    EXPECT_EQ(cycle.beforeRecord(), SheetOutcome::Validate); // no barcode for Nanhao
    EXPECT_EQ(port.written, "\x05T\r\x10R*\r");
    EXPECT_EQ(value(1), "C");
}

TEST_F(CycleFixture, BarcodeAnswers)
{
    field(1, "T", 1, 1, 1, 5, "ABCDE", "A2", 8);
    field(2, "T", 1, 1, 1, 5, "ABCDE", "X2", 1);
    p.settings.Barkod = 1;
    struct Case {
        std::string answer;
        SheetOutcome outcome;
        std::string code;
    } cases[] = {
        {.answer = "?1\r", .outcome = SheetOutcome::NextSheet, .code = "old"},
        {.answer = "?2xyz\r", .outcome = SheetOutcome::NextSheet, .code = "old"},
        {.answer = "\r", .outcome = SheetOutcome::NextSheet, .code = "old"},
        {.answer = "A12345678\r", .outcome = SheetOutcome::Validate, .code = "12345678"},
        {.answer = "A1234\r", .outcome = SheetOutcome::Validate, .code = "1234\r"},
        {.answer = "", .outcome = SheetOutcome::Validate, .code = ""},
        {.answer = "Z", .outcome = SheetOutcome::Validate, .code = ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ScriptedOperator o;
        SerialLink l(port, o, p.settings, {});
        p.tables.AlanDegeri.set(1, "old");
        p.tables.AlanDegeri.set(2, "B");
        answers
            ["\x13"
             "BA05\r"] = c.answer;
        port.written.clear();
        SerialCycle cycle(p, o, l, options);
        EXPECT_EQ(cycle.beforeRecord(), c.outcome);
        EXPECT_EQ(port.written,
                  "\x13"
                  "BA05\r");
        EXPECT_EQ(value(1), c.code);
        EXPECT_EQ(value(2), "B");
        const std::vector<std::string> none, error{utf8ToCp1254("Barkod hatası")};
        EXPECT_EQ(o.messages(), c.outcome == SheetOutcome::NextSheet ? error : none);
    }
    // Two lines: a late line of the data came before the barcode, which cannot be told
    // from it. No record, and what came is shown.
    {
        ScriptedOperator o;
        SerialLink l(port, o, p.settings, {});
        answers
            ["\x13"
             "BA05\r"] = "39/\rA12345678\r";
        p.tables.AlanDegeri.set(1, "old");
        EXPECT_EQ(SerialCycle(p, o, l, options).beforeRecord(), SheetOutcome::NextSheet);
        EXPECT_EQ(value(1), "old");
        EXPECT_EQ(o.messages(),
                  std::vector<std::string>{utf8ToCp1254("Barkod hatası\rOkuyucudan gelen: 39/<CR>A12345678<CR>")});
    }
    // A faulty sheet, or the barcode setting off: no barcode command.
    port.written.clear();
    p.state.KagitGecerli = false;
    EXPECT_EQ(SerialCycle(p, op, link, options).beforeRecord(), SheetOutcome::Validate);
    p.state.KagitGecerli = true;
    p.settings.Barkod = 0;
    EXPECT_EQ(SerialCycle(p, op, link, options).beforeRecord(), SheetOutcome::Validate);
    EXPECT_EQ(port.written, "");
}

TEST_F(CycleFixture, QuietWaitCountsPollsOfSilence)
{
    p.state.BeklemeSiniri = 7;
    port.feedLater("a");
    port.feedLater("b");
    SerialCycle cycle(p, op, link, options);
    EXPECT_EQ(cycle.receiveReply(0), "ab");
    // One wait per poll: the two arrivals, then BeklemeSiniri + 1 silent polls.
    EXPECT_GE(port.waits, 7 + 1);
    EXPECT_LE(port.waits, 7 + 4);
}

TEST_F(CycleFixture, ReplyWithItsLinesEndsAfterTheShortSilence)
{
    // A clock that moves 1 ms a look: the wait ends on the short silence after the last
    // line, long before its 1000 polls, and never before.
    p.state.BeklemeSiniri = 1000;
    options.now = [this] { return fakeNow += 1ms; };
    port.feedLater("19/\r2");
    port.feedLater("9/\r");
    SerialCycle cycle(p, op, link, options);
    EXPECT_EQ(cycle.receiveReply(2), "19/\r29/\r");
    const int ms = SerialCycle::shortSilence(38400).count();
    EXPECT_GE(port.waits, ms / 2);
    EXPECT_LE(port.waits, ms + 4);
    // Lines still missing: the polls of the quiet wait rule.
    port.waits = 0;
    port.feedLater("19/\r");
    EXPECT_EQ(cycle.receiveReply(2), "19/\r");
    EXPECT_GE(port.waits, 1000);
    // A wait count below the short silence never ends a reply sooner than it, nor one
    // that has not started sooner than twice it.
    p.state.BeklemeSiniri = 0;
    port.waits = 0;
    port.feedLater("19/\r");
    EXPECT_EQ(cycle.receiveReply(0), "19/\r");
    EXPECT_GE(port.waits, ms / 2);
    port.waits = 0;
    EXPECT_EQ(cycle.receiveReply(0), "");
    EXPECT_GE(port.waits, ms);
    EXPECT_LE(port.waits, 2 * ms + 2);
}

TEST_F(CycleFixture, AReaderThatSendsWithoutEndIsStopped)
{
    // Bytes that never stop: the wait ends past any real reply's length, the run ends.
    field(1, "T", 1, 1, 1, 5, "ABCDE", "X2", 1);
    port.onWrite = [this](const std::string& w) {
        if (w == "?\r") port.feed("0");
        if (w == "\x05T\r") port.feed("013");
        if (w == "\x10R*\r")
            for (int i = 0; i < 20; ++i) port.feedLater(std::string(1 << 20, '1'));
    };
    EXPECT_EQ(read(), SheetOutcome::EndRun);
    EXPECT_EQ(op.messages(), std::vector<std::string>{utf8ToCp1254(
                                 "Okuyucunun cevabı beklenenden uzun.\rOptik okuyucu ayarlarını kontrol edin")});
    EXPECT_FALSE(port.later.empty()); // it stopped listening before the reader stopped
}

TEST(ShortSilence, CoversAnAdapterPacketAndAFewBytes)
{
    EXPECT_EQ(SerialCycle::shortSilence(38400), std::chrono::milliseconds(18));
    EXPECT_EQ(SerialCycle::shortSilence(9600), std::chrono::milliseconds(21));
}

} // namespace
} // namespace tarvel
