// This run's tally: kept by Reader sheet by sheet, and the end-of-run summary and the
// status line made from it.
#include "core_support.h"

#include "common/cp1254.h"
#include "run/run_tally.h"

#include <algorithm>
#include <chrono>
#include <set>

namespace tarvel::test {
namespace {

using namespace std::chrono_literals;
using Reply = SheetStatus::Reply;
using Why = SheetToFeedAgain::Why;

// Splits at each '\r' and always keeps the piece after the last one. "a\rb" gives {"a", "b"}, text
// ending in '\r' gives an empty last element, and "" gives {""}.
std::vector<std::string> splitCr(const std::string& text)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t cr; (cr = text.find('\r', start)) != std::string::npos; start = cr + 1)
        out.push_back(text.substr(start, cr - start));
    out.push_back(text.substr(start));
    return out;
}

// An empty subclass that gives the tally tests their own suite name over RunFixture.
class RunTallyTest : public RunFixture {};

// Every way a run ends, through Reader: the numbers, the sheets to feed again with
// their places, and the end.
TEST_F(RunTallyTest, EveryWayARunEndsIsTallied)
{
    // The second member is false only for the empty tray. The refilled-hopper case shows that a
    // sheet reported with it is not counted as fed: three sheets, fed 2.
    const SheetStatus doubleFeed{"Çift kağıt geçti"_cp, true, Reply::NotAsked};
    const SheetStatus cover{"Kapak açık"_cp, true, Reply::GoOn};
    const SheetStatus jam{"Kağıt sıkıştı"_cp, true, Reply::Stop};
    const SheetStatus emptyGoOn{"Tepsi Boş"_cp, false, Reply::GoOn};
    // good and bad hold the same values and differ only in their outcome. Field 2's "75" in
    // dropped lies outside field 2's bounds of 1 and 50.
    const Sheet good{{{1, "AB"}, {2, "10"}}};
    const Sheet bad{{{1, "AB"}, {2, "10"}}, SheetOutcome::Faulty};
    const Sheet dropped{{{1, "AB"}, {2, "75"}}}; // out of its range, answered No
    const Sheet stopValue{{{1, "ZZ"}, {2, "10"}}};
    struct Case {
        const char* name;
        std::vector<Sheet> sheets;
        int durSayisi;
        int stopAtPump;
        RunEndWay end;
        int32_t fed, good, bad, without;
        std::vector<SheetToFeedAgain> feedAgain;
        std::string endStatus;
    } cases[] = {
        {.name = "empty hopper",
         .sheets = {good, bad, {{}, SheetOutcome::NextSheet, SheetOutcome::Validate, false, doubleFeed}, good},
         .durSayisi = 0,
         .stopAtPump = 0,
         .end = RunEndWay::EmptyHopper,
         .fed = 4,
         .good = 2,
         .bad = 1,
         .without = 1,
         .feedAgain = {{3, Why::Status, "Çift kağıt geçti"_cp, Reply::NotAsked}},
         .endStatus = "Tepsi Boş"_cp},
        {.name = "empty hopper refilled mid-run feeds nothing",
         .sheets = {good, {{}, SheetOutcome::NextSheet, SheetOutcome::Validate, false, emptyGoOn}, good},
         .durSayisi = 0,
         .stopAtPump = 0,
         .end = RunEndWay::EmptyHopper,
         .fed = 2,
         .good = 2,
         .bad = 0,
         .without = 0,
         .feedAgain = {},
         .endStatus = "Tepsi Boş"_cp},
        {.name = "stop-after count",
         .sheets = {good, {{}, SheetOutcome::NextSheet, SheetOutcome::Validate, false, cover}, bad, good},
         .durSayisi = 2,
         .stopAtPump = 0,
         .end = RunEndWay::SheetLimit,
         .fed = 3,
         .good = 1,
         .bad = 1,
         .without = 1,
         .feedAgain = {{2, Why::Status, "Kapak açık"_cp, Reply::GoOn}},
         .endStatus = ""},
        {.name = "stop button",
         .sheets = {good, good, good},
         .durSayisi = 0,
         .stopAtPump = 2,
         .end = RunEndWay::Stop,
         .fed = 2,
         .good = 2,
         .bad = 0,
         .without = 0,
         .feedAgain = {},
         .endStatus = ""},
        {.name = "reader status answered No",
         .sheets = {good, {{}, SheetOutcome::EndRun, SheetOutcome::Validate, false, jam}},
         .durSayisi = 0,
         .stopAtPump = 0,
         .end = RunEndWay::ReaderStatus,
         .fed = 2,
         .good = 1,
         .bad = 0,
         .without = 1,
         .feedAgain = {{2, Why::StatusEndedRun, "Kağıt sıkıştı"_cp, Reply::Stop}},
         .endStatus = "Kağıt sıkıştı"_cp},
        {.name = "reader fault",
         .sheets = {good, {{}, SheetOutcome::EndRun, SheetOutcome::Validate, false, {}, RunEnd::Cause::ReplyCut}},
         .durSayisi = 0,
         .stopAtPump = 0,
         .end = RunEndWay::ReaderFault,
         .fed = 2,
         .good = 1,
         .bad = 0,
         .without = 1,
         .feedAgain = {{2, Why::ReaderEnded, "", Reply::NotAsked}},
         .endStatus = ""},
        {.name = "dropped by the operator",
         .sheets = {good, dropped},
         .durSayisi = 0,
         .stopAtPump = 0,
         .end = RunEndWay::EmptyHopper,
         .fed = 2,
         .good = 1,
         .bad = 0,
         .without = 1,
         .feedAgain = {{2, Why::Dropped, "", Reply::NotAsked}},
         .endStatus = "Tepsi Boş"_cp},
        {.name = "stop value",
         .sheets = {good, stopValue, good},
         .durSayisi = 0,
         .stopAtPump = 0,
         .end = RunEndWay::StopValue,
         .fed = 2,
         .good = 2,
         .bad = 0,
         .without = 0,
         .feedAgain = {},
         .endStatus = ""},
    };
    // Every piece of run state is reset and the data file removed, so one case's counts, requests
    // and records cannot leak into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        p.settings.DurSayisi = c.durSayisi;
        p.state.DurIstegi = 0;
        p.state.readerEnd = {};
        op = ScriptedOperator{};
        link.sheets.assign(c.sheets.begin(), c.sheets.end());
        std::filesystem::remove(data());
        // Field 1 is of kind Ş and gets its stop value from the next typed answer. Field 2 is of
        // kind B with bounds "1" and "50".
        layout({fieldLine(2, "Ş"_cp, "", "", "ZZ"), fieldLine(2, "B", "1", "50")});
        // Stop values match without regard to case, so "zz" stops at the "ZZ" sheet.
        op.type("zz"); // the stop value
        // This No answers the range question that only the dropped sheet raises.
        op.answer(Answer::No);
        int pumps = 0;
        if (c.stopAtPump)
            op.onPump = [&] {
                if (++pumps == c.stopAtPump) p.state.DurIstegi = 1;
            };
        ASSERT_EQ(read(), ReadResult::RunEnded);
        const RunTally& t = p.state.tally;
        EXPECT_EQ(t.end, c.end);
        EXPECT_EQ((std::vector<int32_t>{t.fed, t.good, t.bad, t.withoutRecord}),
                  (std::vector<int32_t>{c.fed, c.good, c.bad, c.without}));
        EXPECT_EQ(t.feedAgain, c.feedAgain);
        EXPECT_EQ(t.endStatus, c.endStatus);
        // Once per sheet that did not end the run, and once at its end.
        EXPECT_GE(op.tallies, std::max(1, c.fed));
    }
}

// The second sheet's value is out of range, and no answer is scripted for the question.
// ReadCommand therefore lets AnswersExhausted out, yet the tally still records how the run ended
// and the one good sheet.
TEST_F(RunTallyTest, ProgramEndAndAnswersRunningOutEndTheTally)
{
    layout({fieldLine(2, "K"), fieldLine(2, "B", "1", "50")});
    sheet({{1, "AB"}, {2, "10"}});
    sheet({{1, "AB"}, {2, "75"}}); // the range question finds no answer
    op.chooseFile((dir / "EXAM").string());
    EXPECT_THROW(ReadCommand(p, op, link, "L"), AnswersExhausted);
    EXPECT_EQ(p.state.tally.end, RunEndWay::AnswersRanOut);
    EXPECT_EQ(p.state.tally.good, 1);
}

// Builds 20 good sheets, 1 bad, 2 skipped with a status, 1 dropped, and an end whose status has
// false as its second member. That gives 24 fed, 20 recorded, 1 bad and 3 without a record, so
// sheets 22, 23 and 24 are to be fed again. The run lasts 8 minutes 30 seconds from the clock's
// epoch.
RunTally sampleTally()
{
    RunTally t;
    tallyStart(t, RunTally::Clock::time_point{});
    for (int i = 0; i < 20; ++i) tallySheet(t, SheetResult::Good, {}, false);
    tallySheet(t, SheetResult::Bad, {}, false);
    tallySheet(t, SheetResult::Skipped, {"Çift kağıt geçti"_cp, true, Reply::NotAsked}, false);
    tallySheet(t, SheetResult::Skipped, {"Ana gövde : Kapak açık\r"_cp, true, Reply::GoOn}, false);
    tallySheet(t, SheetResult::Dropped, {}, false);
    tallySheet(t, SheetResult::EndRun, {"Tepsi Boş"_cp, false, Reply::Stop}, false);
    tallyEnd(t, RunEndWay::EmptyHopper, RunTally::Clock::time_point{} + 8min + 30s);
    t.endStatus = "Tepsi Boş"_cp;
    return t;
}

TEST(RunSummary, BothLanguagesNameTheSheetsToFeedAgain)
{
    const RunTally t = sampleTally();
    // The arguments after the tally are the count for the limit, the limit, the language and the
    // old files kept. A limit of 0 leaves out " / limit". 24 sheets in 8.5 minutes is about 2.82,
    // shown as "2,8" in Turkish and "2.8" in English. Sheet 23's status ends in "\r", but its
    // summary line carries no trace of it. The "Old files kept" section appears only when renames
    // are passed.
    EXPECT_EQ(splitCr(runSummaryText(t, 21, 0, 0)),
              (std::vector<std::string>{
                  "Okuma bitti: tepside kağıt kalmadı. (Tepsi Boş)"_cp,
                  "Beslenen kağıt: 24, kaydedilen: 20, hatalı: 1, kaydı olmayan: 3"_cp,
                  "Süre: 8:30, 2,8 kağıt/dakika; sınır için sayılan: 21"_cp,
                  "Yeniden okutulacak kağıtlar:"_cp,
                  "  22. kağıt: Çift kağıt geçti - okuyucu geçti"_cp,
                  "  23. kağıt: Ana gövde : Kapak açık - \"Evet\" ile devam edildi"_cp,
                  "  24. kağıt: bir soruya \"Hayır\" cevabıyla kaydedilmedi"_cp,
              }));
    EXPECT_EQ(splitCr(runSummaryText(t, 21, 145, 1, {{"EXAM.dat", "EXAM.dat.1"}})),
              (std::vector<std::string>{
                  "Reading ended: the hopper is empty. (Tepsi Boş)"_cp,
                  "Sheets fed: 24, recorded: 20, bad: 1, without a record: 3",
                  "Time: 8:30, 2.8 sheets a minute; counted for the limit: 21 / 145",
                  "Feed these sheets again:",
                  "  sheet 22: Çift kağıt geçti - passed over by the reader"_cp,
                  "  sheet 23: Ana gövde : Kapak açık - went on after \"Yes\""_cp,
                  "  sheet 24: not saved after \"No\" to a question",
                  "Old files kept:",
                  "  EXAM.dat -> EXAM.dat.1",
              }));
}

TEST(RunSummary, EveryEndHasItsOwnFirstLineInBothLanguages)
{
    // Lists every RunEndWay used here, so that each one's first summary line can be checked to
    // differ from all the others.
    const RunEndWay ways[] = {RunEndWay::EmptyHopper,  RunEndWay::Stop,         RunEndWay::StopValue,
                              RunEndWay::SheetLimit,   RunEndWay::ReaderStatus, RunEndWay::ReaderFault,
                              RunEndWay::WriteFailed,  RunEndWay::NoCycle,      RunEndWay::ProgramEnded,
                              RunEndWay::AnswersRanOut};
    for (const int Lisan : {0, 1}) {
        std::set<std::string> firstLines;
        for (const RunEndWay way : ways) {
            RunTally t;
            tallyStart(t);
            tallyEnd(t, way);
            // With nothing fed, there must still be at least four lines, and the last one must say
            // that no sheet is to be fed again.
            const std::vector<std::string> lines = splitCr(runSummaryText(t, 0, 0, Lisan));
            ASSERT_GE(lines.size(), 4u);
            EXPECT_TRUE(firstLines.insert(lines[0]).second) << lines[0];
            EXPECT_EQ(lines.back(), Lisan == 1 ? "No sheet to feed again." : "Yeniden okutulacak kağıt yok."_cp);
        }
    }
}

TEST(RunSummary, StatusLineAndTimes)
{
    const RunTally t = sampleTally();
    // The status line uses the same counts and rate as the summary, separated by "  |  ". Passing
    // 0ms shows 0:00 and a rate of 0,0.
    EXPECT_EQ(tallyStatusLine(t, 21, 145, 1, 8min + 30s),
              "This run: fed 24, recorded 20, bad 1, without record 3  |  8:30, 2.8 sheets/min  |  "
              "counted for the limit: 21 / 145");
    EXPECT_EQ(tallyStatusLine(t, 21, 0, 0, 0ms),
              "Bu okuma: beslenen 24, kaydedilen 20, hatalı 1, kaydı olmayan 3  |  0:00, 0,0 kağıt/dk  |  "
              "sınır için sayılan: 21"_cp);
    const struct {
        std::chrono::milliseconds ms;
        const char* text;
    } times[] = {{.ms = 0ms, .text = "0:00"},      {.ms = 59999ms, .text = "0:59"},
                 {.ms = 60s, .text = "1:00"},      {.ms = 3599s, .text = "59:59"},
                 {.ms = 3600s, .text = "1:00:00"}, {.ms = 100h + 1s, .text = "100:00:01"}};
    for (const auto& c : times) EXPECT_EQ(elapsedText(c.ms), c.text);
    EXPECT_DOUBLE_EQ(sheetsPerMinute(10, 5min), 2.0);
    // Under one second of run time the rate is 0 rather than a huge number.
    EXPECT_DOUBLE_EQ(sheetsPerMinute(10, 999ms), 0.0);
    // A tally still running counts to now; an ended one keeps its time.
    EXPECT_EQ(t.elapsed(RunTally::Clock::now()), 8min + 30s);
}

} // namespace
} // namespace tarvel::test
