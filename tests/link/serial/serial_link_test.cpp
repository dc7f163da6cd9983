// The command link's routines against a fake port: the exact bytes of every command,
// the questions and the ends of the program.
#include "link/serial/serial_link.h"

#include "common/program_end.h"
#include "common/text1254.h"
#include "support/scripted_operator.h"
#include "support/serial_fake_port.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

using test::FakeSerialPort;

using namespace std::chrono_literals;

// The one-byte answer the reader gives to a reset. CAN_CR is the reset command itself, the first
// write of every reset.
const std::string ACK(1, '\x06');
const std::string CAN_CR = "\x18\r";

struct LinkFixture : ::testing::Test {
    FakeSerialPort port;
    ScriptedOperator op;
    Settings settings;
    int filesClosed = 0;
    // Declared after port, op and settings so that it is built with them in place; its close
    // callback only counts its calls.
    SerialLink link{port, op, settings, [this] { ++filesClosed; }};
    SerialLink::Clock::time_point fakeNow{};

    LinkFixture()
    {
        settings.BeklemeSuresi = "07";
        // Each look at the clock moves it one second: the reset's ten seconds pass at once.
        link.now = [this] { return fakeNow += 1s; };
        // A zero window pause keeps Window from waiting in these tests.
        link.windowPause = std::chrono::milliseconds(0);
    }
    // The reader answers the reset with these bytes.
    void answerReset(const std::string& bytes)
    {
        // onWrite sees each write. Only the reset command gets the answer, so every other command
        // goes unanswered.
        port.onWrite = [this, bytes](const std::string& w) {
            if (w == CAN_CR) port.feed(bytes);
        };
    }
};

TEST_F(LinkFixture, PortYazAppendsCr)
{
    EXPECT_TRUE(link.Port_Yaz("?"));
    EXPECT_TRUE(link.Port_Yaz(std::string("\x05T")));
    // Each call sends its text followed by a carriage return.
    EXPECT_EQ(port.written, "?\r\x05T\r");
    EXPECT_TRUE(op.events.empty());
}

TEST_F(LinkFixture, PortYazFailureNoEndsTheProgram)
{
    // failWrites 1 makes the next write fail. Answering No then closes the port, runs the close
    // callback once and throws ProgramEnd, and nothing is written.
    port.failWrites = 1;
    op.answer(Answer::No);
    EXPECT_THROW(link.Port_Yaz("?"), ProgramEnd);
    ASSERT_EQ(op.questions().size(), 1u);
    EXPECT_EQ(op.questions()[0], utf8ToCp1254("Optik Okuyucu Komut Almıyor. Devam Edilecek mi?"));
    EXPECT_EQ(op.events[0].buttons, Buttons::YesNo);
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(filesClosed, 1);
    EXPECT_EQ(port.written, "");
}

TEST_F(LinkFixture, PortYazFailureYesReopensResetsAndAnswersFalse)
{
    // With Yes the port is closed once and opened again, Port_Yaz answers false, and the files
    // stay open.
    port.failWrites = 1;
    op.answer(Answer::Yes);
    answerReset(ACK);
    EXPECT_FALSE(link.Port_Yaz("?"));
    EXPECT_EQ(port.closes, 1);
    EXPECT_TRUE(port.isOpen());
    // The command is not sent again; the reader is reset instead.
    EXPECT_EQ(port.written.substr(0, 2), CAN_CR);
    EXPECT_EQ(port.written.find('?'), std::string::npos);
    EXPECT_EQ(filesClosed, 0);
}

TEST_F(LinkFixture, OkutJoinsTrimmedPieces)
{
    port.feed("  0");
    port.feedLater(" 15 ");
    // Both pieces are trimmed before they are joined, so "  0" and " 15 " give "015". With the
    // buffer empty, the next call returns an empty string.
    EXPECT_EQ(link.Okut(), "015");
    EXPECT_EQ(link.Okut(), "");
}

TEST_F(LinkFixture, ResetSequences)
{
    // M107 carries the fixture's BeklemeSuresi of 07.
    const std::string tail = "\x10S\r\x02/\r*\r\x10Q\r\x13M107\r";
    const std::string back = "/\x10S\r\x02/\r*\r/\x10Q\r";
    const std::string barcode =
        "\x13"
        "BA01\r\x13"
        "BA10999000\r";
    struct Case {
        bool ciftYuzlu;
        int barkod;
        std::string bytes;
    } cases[] = {
        {.ciftYuzlu = false, .barkod = 0, .bytes = CAN_CR + tail},
        {.ciftYuzlu = true, .barkod = 0, .bytes = CAN_CR + tail + back},
        {.ciftYuzlu = false, .barkod = 1, .bytes = CAN_CR + barcode + tail},
        {.ciftYuzlu = true, .barkod = 1, .bytes = CAN_CR + barcode + tail + back},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ciftYuzlu) + " barcode " + std::to_string(c.barkod));
        port.written.clear();
        settings.CiftYuzlu = c.ciftYuzlu;
        settings.Barkod = c.barkod;
        answerReset(ACK);
        EXPECT_TRUE(link.Reset());
        EXPECT_EQ(port.written, c.bytes);
        // A successful reset leaves handshaking and RTS on.
        EXPECT_TRUE(port.handshaking);
        EXPECT_TRUE(port.rts);
        EXPECT_TRUE(op.events.empty());
    }
}

TEST_F(LinkFixture, ResetRefusals)
{
    struct Case {
        const char* name;
        bool dsr, cts;
        bool answers;
        std::string answer;
        bool message; // "Bağlantı Noktası Hatası"
        size_t written;
    } cases[] = {
        {.name = "dsr down", .dsr = false, .cts = true, .answers = true, .answer = ACK, .message = false, .written = 0},
        {.name = "cts down", .dsr = true, .cts = false, .answers = true, .answer = ACK, .message = false, .written = 0},
        {.name = "no answer", .dsr = true, .cts = true, .answers = false, .answer = "", .message = false, .written = 2},
        {.name = "not ACK", .dsr = true, .cts = true, .answers = true, .answer = "X", .message = true, .written = 2},
        {.name = "garbage first",
         .dsr = true,
         .cts = true,
         .answers = true,
         .answer = "\x15\x06",
         .message = true,
         .written = 2},
    };
    // Each case builds its own port, operator and clock, so writes, messages and elapsed time all
    // start from zero.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSerialPort p;
        ScriptedOperator o;
        SerialLink l(p, o, settings, {});
        SerialLink::Clock::time_point clock{};
        l.now = [&clock] { return clock += 1s; };
        p.dsrUp = c.dsr;
        p.ctsUp = c.cts;
        if (c.answers) {
            p.onWrite = [&p, &c](const std::string& w) {
                if (w == CAN_CR) p.feed(c.answer);
            };
        }
        EXPECT_FALSE(l.Reset());
        EXPECT_FALSE(p.isOpen());
        // A DSR or CTS that is down stops the reset before any write; otherwise only the two bytes
        // of the reset go out. Every refusal leaves the port closed.
        EXPECT_EQ(p.written.size(), c.written);
        if (c.message) {
            ASSERT_EQ(o.messages().size(), 1u);
            EXPECT_EQ(o.messages()[0], utf8ToCp1254("Bağlantı Noktası Hatası"));
        } else {
            EXPECT_TRUE(o.events.empty());
        }
        if (!c.answers) {
            EXPECT_GT(o.pumps(), 0); // the wait served the window
            // Given up after the ten seconds of the limit, not before.
            EXPECT_GE(clock - SerialLink::Clock::time_point{}, 10s);
            // Each look at the clock adds a second, so the upper bound allows a look or two past
            // the limit.
            EXPECT_LE(clock - SerialLink::Clock::time_point{}, 12s);
        }
    }
}

TEST_F(LinkFixture, ResetTakesExtraBytesAfterAck)
{
    // The bytes that follow the ACK are read off too, leaving the input buffer empty for the next
    // command.
    answerReset(ACK + "xyz");
    EXPECT_TRUE(link.Reset());
    EXPECT_EQ(port.inBufferCount(), 0);
}

TEST_F(LinkFixture, ResetStopsAtTheFirstRefusedSetupCommand)
{
    // The first set-up command fails; Yes resets again (answered), and Reset gives up.
    answerReset(ACK);
    int writes = 0;
    // This replaces the handler set by answerReset. The first write is the reset itself, so
    // failWrites arms the failure for the first set-up command after it.
    port.onWrite = [&](const std::string& w) {
        if (w == CAN_CR) port.feed(ACK);
        if (++writes == 1) port.failWrites = 1;
    };
    op.answer(Answer::Yes);
    EXPECT_FALSE(link.Reset());
    // The single question is the one Port_Yaz asks on the failed write; the second reset is
    // answered, yet Reset still returns false.
    EXPECT_EQ(op.questions().size(), 1u);
}

TEST_F(LinkFixture, PortKontrolEndsTheProgramWhenTheReaderIsSilent)
{
    port.opened = false;
    EXPECT_THROW(link.Port_Kontrol(), ProgramEnd);
    // The ten seconds of the reset's limit pass on the fake clock before it gives up.
    EXPECT_GE(fakeNow - SerialLink::Clock::time_point{}, 10s);
    EXPECT_EQ(port.opens, 1); // a closed port is opened first
    ASSERT_EQ(op.messages().size(), 1u);
    // The port tried is named before the words that ask to check it.
    EXPECT_EQ(op.messages()[0], utf8ToCp1254("Seri bağlantı noktası COM1 üzerindeki okuyucu cevap vermedi.\r"
                                             "Bağlantı noktasını kontrol edin"));
    // Ending the program closes the port and runs the close callback once.
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(filesClosed, 1);
}

TEST_F(LinkFixture, PortKontrolOpensAClosedPort)
{
    port.opened = false;
    answerReset(ACK);
    EXPECT_TRUE(link.Port_Kontrol());
    EXPECT_TRUE(port.isOpen());
}

TEST_F(LinkFixture, WindowBytes)
{
    struct Case {
        std::string win, tip, bytes;
    } cases[] = {
        {.win = "/051001030401",
         .tip = "T",
         .bytes = "/\x10W\r\x02"
                  "051001030401112\r"},
        {.win = "051001030401",
         .tip = "K",
         .bytes = "\x10W\r\x02"
                  "051001030401122\r"},
        {.win = "051002030401",
         .tip = "H",
         .bytes = "\x10W\r\x02"
                  "051002030401112\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.win + " " + c.tip);
        port.written.clear();
        // The leading slash is written before DLE, and the tip becomes the last three digits: T
        // and H give 112, K gives 122.
        link.Window(c.win, c.tip);
        EXPECT_EQ(port.written, c.bytes);
    }
}

TEST_F(LinkFixture, PortNumbersOfTheConnections)
{
    struct Case {
        int baglanti, portNo, number;
    } cases[] = {{.baglanti = 0, .portNo = 1, .number = 1}, {.baglanti = 1, .portNo = 1, .number = 2},
                 {.baglanti = 0, .portNo = 7, .number = 7}, {.baglanti = 1, .portNo = 3, .number = 3},
                 {.baglanti = 3, .portNo = 1, .number = 5}, {.baglanti = 3, .portNo = 7, .number = 5},
                 {.baglanti = 2, .portNo = 1, .number = 0}};
    for (const auto& c : cases) {
        // A fresh Settings for each case, so only Baglanti and PortNo differ from the defaults.
        Settings s;
        s.Baglanti = c.baglanti;
        s.PortNo = c.portNo;
        EXPECT_EQ(serialPortNumber(s), c.number) << c.baglanti << " " << c.portNo;
    }
}

TEST_F(LinkFixture, ReadCommandAndRunStartOpenThePort)
{
    settings.Baglanti = 1;
    port.opened = false;
    link.prepareRead();
    // Baglanti 1 with the default PortNo opens number 2, as in the table above.
    EXPECT_EQ(port.number, 2);
    EXPECT_TRUE(port.isOpen());
    // An open port keeps the number it was opened with until it is closed.
    settings.PortNo = 4;
    link.prepareRead();
    EXPECT_EQ(port.number, 2);
    EXPECT_EQ(port.opens, 1);

    // "USB 731": nothing at the Read command; port 5 at the start of the run.
    FakeSerialPort p;
    Settings s;
    s.Baglanti = 3;
    SerialLink l(p, op, s, {});
    p.opened = false;
    l.prepareRead();
    EXPECT_FALSE(p.isOpen());
    // startRun resets the reader, so this port has to answer the reset command with an ACK.
    p.onWrite = [&p](const std::string& w) {
        if (w == CAN_CR) p.feed(ACK);
    };
    EXPECT_TRUE(l.startRun());
    EXPECT_EQ(p.number, 5);
    EXPECT_TRUE(p.isOpen());
}

} // namespace
} // namespace tarvel
