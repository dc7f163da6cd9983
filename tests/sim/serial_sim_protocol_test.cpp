// The reader simulator's encodings and command answers, without a pseudo-terminal.
#include "sim/reader_sim_line.h"
#include "sim/reader_sim_protocol.h"

#include <gtest/gtest.h>

namespace tarvel::sim {
namespace {

// Parses a deck for a test, recording a parse failure as a test failure and falling back to an
// empty Deck so the test carries on.
Deck deckOf(const std::string& text)
{
    std::string error;
    auto d = parseDeck(text, &error);
    EXPECT_TRUE(d) << error;
    return d ? *d : Deck{};
}

// Concatenates the bytes of every output and drops their timing and close flags, for tests that
// check only what is sent.
std::string joined(const std::vector<ReaderSim::Output>& out)
{
    std::string s;
    for (const auto& o : out) s += o.bytes;
    return s;
}

TEST(ReaderSimEncoding, WindowText)
{
    auto w = parseWindowText("051002030401112");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->lines, (std::vector<int>{5, 7, 9, 11, 13}));
    EXPECT_EQ(w->columns, (std::vector<int>{3, 4, 5, 6}));
    EXPECT_FALSE(w->box);
    EXPECT_TRUE(parseWindowText("010201010301122")->box);
    // A text one digit short, or one holding a non-digit, is refused.
    EXPECT_FALSE(parseWindowText("05100103040111"));
    EXPECT_FALSE(parseWindowText("0510010304011x2"));
}

TEST(ReaderSimEncoding, FieldLines)
{
    const Deck deck = deckOf("sheet\nfront\n.3.5\n..9.\nback\n7\n");
    const DeckSheet& s = deck.sheets[0];
    // Lines 1-2, columns 1-4: one group per line, pairs of marked columns.
    EXPECT_EQ(fieldLine(s, false, *parseWindowText("010201010401112")), "2345/39/");
    // Columns 2-4 only: positions count within the window.
    EXPECT_EQ(fieldLine(s, false, *parseWindowText("010201020301112")), "1335/29/");
    // A box: positions run through the lines.
    EXPECT_EQ(fieldLine(s, false, *parseWindowText("010201010401122")), "234579");
    // Lines beyond the grid are unmarked; the back face has its own grid.
    EXPECT_EQ(fieldLine(s, false, *parseWindowText("030101010401112")), "/");
    // The back face's mark in column 1, level 7, gives "17/".
    EXPECT_EQ(fieldLine(s, true, *parseWindowText("010101010101112")), "17/");
}

TEST(ReaderSimEncoding, Sr410Lines)
{
    const Deck deck = deckOf("sheet\nlines 3\nfront\n32\n.\n...............Z\n");
    // Each of the three counted lines ends with CR, and the unmarked middle line leaves an empty
    // entry.
    EXPECT_EQ(sr410Reply(deck.sheets[0]), "0312\r\r?S\r");
}

TEST(ReaderSimEncoding, LogBytes)
{
    // CR is shown as <CR> followed by a newline, so a log breaks after each command. Other
    // controls get their names, and a byte without a name, like 0xFD, is shown in hex.
    EXPECT_EQ(logByte(13), "<CR>\n");
    EXPECT_EQ(logByte(24), "<CAN>");
    EXPECT_EQ(logByte(19), "<DC3>");
    EXPECT_EQ(logByte('A'), "A");
    EXPECT_EQ(logByte(0xFD), "<xFD>");
}

TEST(ReaderSimCommands, OneSheet)
{
    // The first sheet reports 50 lines and a barcode, with one mark at column 1, level 3. The
    // second sheet has only status 5.
    ReaderSim sim(deckOf("sheet\nlines 50\nbarcode 12345678\nfront\n3\nsheet\nstatus 5\n"), false, false, {});
    // CAN then CR is acknowledged with ACK, while loading the window with DLE W and STX sends
    // nothing back.
    EXPECT_EQ(joined(sim.receive("\x18\r")), "\x06");
    EXPECT_EQ(joined(sim.receive("\x10W\r\x02"
                                 "010101010101112\r")),
              "");
    EXPECT_EQ(joined(sim.receive("?\r")), "0");
    // The line count is answered as three digits, so 50 becomes "050".
    EXPECT_EQ(joined(sim.receive("\x05T\r")), "050");
    // The field line of the one-line, one-column window is position 1, level 3, then "/" and CR.
    EXPECT_EQ(joined(sim.receive("\x10R*\r")), "13/\r");
    EXPECT_EQ(joined(sim.receive("\x13"
                                 "BA05\r")),
              "12345678\r");
    // The status now comes from the second sheet, which has no barcode, so the barcode request is
    // answered "?1".
    EXPECT_EQ(joined(sim.receive("?\r")), "5");
    EXPECT_EQ(joined(sim.receive("\x13"
                                 "BA05\r")),
              "?1\r");
    // This command gets no answer but leaves one note for takeNotes. After it, the status stays B
    // however often it is asked.
    EXPECT_EQ(joined(sim.receive("\x13R05\r")), "");
    EXPECT_EQ(sim.takeNotes().size(), 1u);
    EXPECT_EQ(joined(sim.receive("?\r")), "B");
    EXPECT_EQ(joined(sim.receive("?\r")), "B");
    // A command in pieces is answered once it is whole.
    EXPECT_EQ(joined(sim.receive("\x18")), "");
    EXPECT_EQ(joined(sim.receive("\r")), "\x06");
}

TEST(ReaderSimCommands, UnpromptedAndDuplex)
{
    // preloadWindow sets the window without the load command, and start() yields bytes before any
    // command arrives.
    ReaderSim sim(deckOf("sheet\nsheet\nstatus 40\n"), true, true, {});
    sim.preloadWindow("010101010101112");
    EXPECT_EQ(joined(sim.start()), "00");
    // A sheet with no grid lines counts 0 lines, sent as "000".
    EXPECT_EQ(joined(sim.receive("\x05T\r")), "000");
    // The data of sheet 1 and, unasked, the status of sheet 2.
    EXPECT_EQ(joined(sim.receive("\x10R*\r")), "/\r40");
    // The second sheet's data comes with "BB" after it, and from then on the data command gets no
    // answer.
    EXPECT_EQ(joined(sim.receive("\x10R*\r")), "/\rBB");
    EXPECT_EQ(joined(sim.receive("\x10R*\r")), "");
}

TEST(ReaderSimCommands, Faults)
{
    // noAck silences the reset's ACK. cutSheet and cutBytes end the first sheet's data after three
    // bytes. garbageSheet makes the second sheet's status come back as kGarbage.
    SimFaults f;
    f.noAck = true;
    f.garbageSheet = 2;
    f.cutSheet = 1;
    f.cutBytes = 3;
    ReaderSim sim(deckOf("sheet\nfront\n1111\nsheet\n"), false, false, f);
    EXPECT_EQ(joined(sim.receive("\x18\r")), "");
    // The status answer inside this input is not checked.
    sim.receive(
        "\x10W\r\x02"
        "010101010401112\r?\r");
    EXPECT_EQ(joined(sim.receive("\x10R*\r")), "112"); // of 11213141/
    EXPECT_EQ(joined(sim.receive("?\r")), kGarbage);

    // closeSheet and closeBytes end the first sheet's data after two bytes with closeAfter set,
    // while slowSheet and slowMs pace that same output at 5 ms a byte.
    SimFaults c;
    c.closeSheet = 1;
    c.closeBytes = 2;
    c.slowSheet = 1;
    c.slowMs = 5;
    ReaderSim closing(deckOf("sheet\nfront\n1111\n"), false, false, c);
    closing.receive(
        "\x10W\r\x02"
        "010101010401112\r?\r");
    const auto out = closing.receive("\x10R*\r");
    // The cut bytes, the close flag and the pace all arrive together in a single output.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].bytes, "11");
    EXPECT_TRUE(out[0].closeAfter);
    EXPECT_EQ(out[0].perByteMs, 5);
}

TEST(ReaderSimCommands, TimingAndTheExtraLine)
{
    // extraLine adds a second field line to the one-line window. feedMs shows up as the status
    // answer's delayMs, and linePauseMs is carried on the data output.
    SimFaults f;
    f.extraLine = true;
    SimTiming t;
    t.feedMs = 360;
    t.linePauseMs = 40;
    ReaderSim sim(deckOf("sheet\nfront\n1111\n"), false, false, f, 0, t);
    sim.receive(
        "\x10W\r\x02"
        "010101010401112\r");
    const auto status = sim.receive("?\r");
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0].delayMs, 360);
    const auto data = sim.receive("\x10R*\r");
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0].bytes, "11213141/\r19/\r");
    EXPECT_EQ(data[0].linePauseMs, 40);
}

// The line at 10,000 baud (1 ms a byte) with and without an adapter's 16 ms packets.
TEST(ReaderSimLine, BytesTakeTheirTimeAndComeInPackets)
{
    using std::chrono::milliseconds;
    const SimLine::Time t0{};
    bool closing = false;

    // At 10,000 baud each byte takes 1 ms, so "?" sent at t0 reaches the reader at 1 ms and CR
    // reaches it at 2 ms.
    SimLine plain(10000, 0);
    plain.fromProgram("?\r", t0);
    EXPECT_EQ(plain.atReader(t0 + milliseconds(1)), "?");
    EXPECT_EQ(plain.atReader(t0 + milliseconds(2)), "\r");
    // Bytes sent by the reader at 2 ms are due at 3, 4 and 5 ms. closing is raised only with the
    // last byte, and nextDue is empty once nothing is queued.
    plain.fromReader("abc", t0 + milliseconds(2), true);
    EXPECT_EQ(plain.nextDue(), t0 + milliseconds(3));
    EXPECT_EQ(plain.toProgram(t0 + milliseconds(4), closing), "ab");
    EXPECT_FALSE(closing);
    EXPECT_EQ(plain.toProgram(t0 + milliseconds(5), closing), "c");
    EXPECT_TRUE(closing);
    EXPECT_FALSE(plain.nextDue());

    // With 16 ms packets, arrived bytes are held until 16 ms after the packet's first byte. The
    // first byte lands at 1 ms, so nothing passes at 16 ms and bytes 1 to 17 pass at 17 ms. Byte
    // 18 lands at 18 ms, so the next packet is due at 34 ms.
    SimLine packets(10000, 16);
    closing = false;
    packets.fromReader(std::string(20, 'x'), t0);
    EXPECT_EQ(packets.toProgram(t0 + milliseconds(16), closing), "");         // first byte at 1 ms
    EXPECT_EQ(packets.toProgram(t0 + milliseconds(17), closing).size(), 17u); // bytes 1..17
    EXPECT_EQ(packets.nextDue(), t0 + milliseconds(18 + 16));
    EXPECT_EQ(packets.toProgram(t0 + milliseconds(40), closing).size(), 3u);
    EXPECT_FALSE(closing);

    // A baud of 0 adds no delay, so bytes pass at the instant they are sent.
    SimLine instant(0, 0);
    instant.fromReader("now", t0);
    EXPECT_EQ(instant.toProgram(t0, closing), "now");
}

} // namespace
} // namespace tarvel::sim
