// The serial bytes a run keeps and gives back: bytes dropped before a command are kept
// as unasked, apart from the replies, and a replay meets them at the same places, so
// that recording the replay gives the same capture again.
#include "cycles/serial_cycle.h"
#include "readers/capture_link.h"
#include "readers/replay_link.h"
#include "support/scripted_operator.h"
#include "support/serial_fake_port.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <map>

namespace tarvel {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

struct SerialCapture : ::testing::Test {
    test::TempFolder folder;
    ScriptedOperator op;
    Program p;
    SerialCycle::Clock::time_point fakeNow{};
    SerialCycle::Options options;

    SerialCapture()
    {
        p.folder = folder.path();
        p.settings.Baglanti = 0;
        p.layout.CizgiSayisi = 13;
        p.layout.KoyulukEsigi = "3";
        p.layout.AlanSayisi = 1;
        p.layout.Win.set(1, "");
        p.layout.Tip.set(1, "T");
        p.layout.Harf.set(1, "ABCDE");
        p.layout.AlanTuru.set(1, "X2");
        p.layout.AlanUzunlugu.set(1, 1);
        p.state.BeklemeSiniri = 5;
        options.now = [this] { return fakeNow += 1s; };
    }

    // Two sheets through a port (recorded or not): the first read whole, the second
    // answered with a status the operator passes over.
    void twoSheets(SerialPort& port, CaptureRecorder& recorder, RecordingSerialPort* recording,
                   std::function<void()> sheetEnds)
    {
        SerialLink link(port, op, p.settings);
        SerialCycle cycle(p, op, link, options);
        // The capture beside the data file, claimed as a run claims it.
        RecordFile capture;
        std::filesystem::path name = p.state.DosyaAdi;
        name += ".cap";
        if (recorder.enabled()) {
            ASSERT_FALSE(capture.claim(name));
        }
        recorder.start(p, capture, false, op);
        if (recording) recording->sheetStarts(false);
        EXPECT_EQ(cycle.readSheet(), SheetOutcome::Validate);
        EXPECT_EQ(p.tables.AlanDegeri[1], "A");
        recorder.sheetRead(op);
        if (recording) recording->sheetStarts(false);
        sheetEnds();
        op.answer(Answer::Yes);
        EXPECT_EQ(cycle.readSheet(), SheetOutcome::NextSheet);
        recorder.sheetRead(op);
        recorder.stop();
    }

    std::vector<CaptureSheet> sheetsOf(const fs::path& cap)
    {
        CaptureReader r;
        const std::optional<FileError> err = r.open(cap);
        EXPECT_FALSE(err) << err->description;
        std::vector<CaptureSheet> out;
        CaptureSheet s;
        while (r.next(s) == CaptureReader::Next::Sheet) out.push_back(s);
        return out;
    }
};

TEST_F(SerialCapture, UnaskedBytesAreKeptApartAndReplayedWhereTheyCame)
{
    // The reader: each command's answer, and at each drop the bytes that came unasked
    // meanwhile (a late line before the first status, a stray byte before the count,
    // nothing before the data, a stray byte before the second status).
    test::FakeSerialPort port;
    std::map<std::string, std::string> answers{{"?\r", "0"}, {"\x05T\r", "013"}, {"\x10R*\r", "19/\r"}};
    port.onWrite = [&](const std::string& w) {
        port.feed(answers[w]);
        if (w == "?\r") answers["?\r"] = "1";
    };
    std::vector<std::string> unasked{"9/\r", "#", "", "\x15"};
    size_t drop = 0;
    port.onDrop = [&] { port.feed(drop < unasked.size() ? unasked[drop++] : ""); };

    p.state.DosyaAdi = folder.path() / "A.dat";
    {
        CaptureRecorder recorder;
        RecordingSerialPort recording(port, recorder);
        twoSheets(recording, recorder, &recording, [] {});
    }
    using X = SerialExchange;
    const std::vector<CaptureSheet> kept = sheetsOf(folder.path() / "A.dat.cap");
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].exchanges,
              (std::vector<CaptureExchange>{
                  {X::Unasked, "9/\r"}, {X::Status, "0"}, {X::Unasked, "#"}, {X::Lines, "013"}, {X::Front, "19/\r"}}));
    EXPECT_EQ(kept[1].exchanges, (std::vector<CaptureExchange>{{X::Unasked, "\x15"}, {X::Status, "1"}}));

    // The replay, recorded again: the same capture, sheet for sheet.
    ReplaySource source(op, folder.path() / "A.dat.cap");
    ASSERT_TRUE(source.open());
    ReplaySerialPort replay(source);
    replay.open();
    p.state.DosyaAdi = folder.path() / "B.dat";
    {
        CaptureRecorder recorder;
        RecordingSerialPort recording(replay, recorder);
        twoSheets(recording, recorder, &recording, [&] { replay.sheetStarts(); });
    }
    EXPECT_EQ(sheetsOf(folder.path() / "B.dat.cap"), kept);
    EXPECT_EQ(op.questions().size(), 2u);
    EXPECT_EQ(op.questions()[0], op.questions()[1]);
}

TEST_F(SerialCapture, AnOlderCaptureWithoutUnaskedBytesStillReplays)
{
    // Version 1 kept the bytes dropped before "?" as an exchange of no command.
    CaptureHead head = captureHeadOf(p, 0, {"010501010501112"});
    head.version = 1;
    CaptureSheet first, second;
    first.exchanges = {{SerialExchange::Other, "9/\r"},
                       {SerialExchange::Status, "0"},
                       {SerialExchange::Lines, "013"},
                       {SerialExchange::Front, "19/\r"}};
    second.exchanges = {{SerialExchange::Status, "1"}};
    {
        RecordFile file;
        ASSERT_FALSE(file.claim(folder.path() / "old.cap"));
        CaptureWriter w;
        ASSERT_FALSE(w.open(file, head, false));
        ASSERT_FALSE(w.write(first));
        ASSERT_FALSE(w.write(second));
    }
    ReplaySource source(op, folder.path() / "old.cap");
    ASSERT_TRUE(source.open());
    ReplaySerialPort replay(source);
    replay.open();
    CaptureRecorder none;
    none.setEnabled(false);
    twoSheets(replay, none, nullptr, [&] { replay.sheetStarts(); });
    EXPECT_EQ(op.questions().size(), 1u);
}

// A Nanhao reader sends each status unasked once the sheet before it is over: a replay
// gives every captured sheet its status in turn, never into the wait that ends a data
// reply, and none after the last.
TEST_F(SerialCapture, StatusesSentUnaskedReplayForEverySheet)
{
    p.settings.OkuyucuMarka = "Nanhao";
    p.settings.MarkaSecimi = 1;
    const CaptureHead head = captureHeadOf(p, 0, {});
    ASSERT_TRUE(head.nanhao);
    CaptureSheet sheet;
    sheet.exchanges = {{SerialExchange::Status, "0"}, {SerialExchange::Lines, "013"}, {SerialExchange::Front, "19/\r"}};
    {
        RecordFile file;
        ASSERT_FALSE(file.claim(folder.path() / "N.cap"));
        CaptureWriter w;
        ASSERT_FALSE(w.open(file, head, false));
        for (int n = 0; n < 3; ++n) ASSERT_FALSE(w.write(sheet));
    }
    ReplaySource source(op, folder.path() / "N.cap");
    ASSERT_TRUE(source.open());
    ReplaySerialPort replay(source);
    replay.open();
    SerialLink link(replay, op, p.settings);
    SerialCycle cycle(p, op, link, options);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        p.tables.AlanDegeri.set(1, "");
        replay.sheetStarts();
        ASSERT_EQ(cycle.readSheet(), SheetOutcome::Validate);
        EXPECT_EQ(p.tables.AlanDegeri[1], "A");
    }
    replay.sheetStarts();
    EXPECT_EQ(cycle.readSheet(), SheetOutcome::EndRun);
    EXPECT_EQ(p.state.readerEnd.cause, RunEnd::Cause::NoStatus);
}

} // namespace
} // namespace tarvel
