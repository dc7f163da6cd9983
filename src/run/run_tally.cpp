/*
 * Keeps the run's tally and turns it into the window's status line and the end-of-run summary.
 * tallyStart resets the tally and stamps the start, tallySheet counts each sheet and lists the
 * ones left without a record, and tallyEnd stamps how and when the run ended. elapsed measures to
 * the end stamp once the run has ended, otherwise to now. Every text is built in either language
 * from Said pairs, with Turkish as Windows-1254.
 */
#include "run/run_tally.h"

#include "common/cp1254.h"
#include "common/numbers.h"

#include <cmath>
#include <cstdio>

namespace tarvel {

namespace {

using std::chrono::milliseconds;

// One text in both interface languages; Turkish as Windows-1254.
struct Said {
    const char* tr;
    const char* en;
    // Lisan 1 picks the English text; any other value picks the Turkish one.
    const char* in(int Lisan) const { return Lisan == 1 ? en : tr; }
};

Said endSaid(RunEndWay way)
{
    switch (way) {
    case RunEndWay::Running: return {"Okuma sürüyor."_cp, "Reading."};
    case RunEndWay::EmptyHopper:
        return {"Okuma bitti: tepside kağıt kalmadı."_cp, "Reading ended: the hopper is empty."};
    case RunEndWay::Stop: return {"Okuma Dur ile durduruldu."_cp, "Reading stopped by Stop."};
    case RunEndWay::StopValue:
        return {"Okuma durdu: durma değeri okundu."_cp, "Reading stopped: a stop value was read."};
    case RunEndWay::SheetLimit:
        return {"Okuma durdu: kağıt sayısı sınıra ulaştı."_cp, "Reading stopped: the sheet limit was reached."};
    case RunEndWay::ReaderStatus: return {"Okuma okuyucu hatasıyla bitti."_cp, "Reading ended on a reader error."};
    case RunEndWay::ReaderFault:
        return {"Okuma bitti: okuyucu cevap vermedi ya da eksik cevap verdi."_cp,
                "Reading ended: the reader did not answer, or answered in part."};
    case RunEndWay::WriteFailed:
        return {"Okuma bitti: kayıt yazılamadı."_cp, "Reading ended: a record could not be written."};
    case RunEndWay::NoCycle:
        return {"Okuma yapılamadı: bu bağlantının okuma döngüsü yok."_cp,
                "No reading: this connection has no reading cycle."};
    case RunEndWay::ProgramEnded: return {"Okuma bitti; program kapanıyor."_cp, "Reading ended; the program closes."};
    case RunEndWay::AnswersRanOut: return {"Okuma bitti: cevaplar tükendi."_cp, "Reading ended: no answer left."};
    }
    // Reached only by a value outside the enum, which gets empty texts.
    return {"", ""};
}

Said replySaid(SheetStatus::Reply reply)
{
    switch (reply) {
    case SheetStatus::Reply::NotAsked: return {"okuyucu geçti"_cp, "passed over by the reader"};
    case SheetStatus::Reply::GoOn: return {"\"Evet\" ile devam edildi"_cp, "went on after \"Yes\""};
    case SheetStatus::Reply::Stop: return {"\"Hayır\" ile okuma durdu"_cp, "reading stopped after \"No\""};
    }
    return {"", ""};
}

std::string whatHappened(const SheetToFeedAgain& s, int Lisan)
{
    using Why = SheetToFeedAgain::Why;
    // The reader's message leads, followed by " - ", only when there is one; otherwise the text
    // starts with the reason itself.
    std::string text = s.status.empty() ? std::string() : s.status + " - ";
    switch (s.why) {
    case Why::Status:
    // Both status reasons are told by the operator's reply to the status question.
    case Why::StatusEndedRun: text += replySaid(s.reply).in(Lisan); break;
    case Why::Dropped:
        text +=
            Said{"bir soruya \"Hayır\" cevabıyla kaydedilmedi"_cp, "not saved after \"No\" to a question"}.in(Lisan);
        break;
    case Why::ReaderEnded:
        text += Said{"okuyucunun cevabı eksik kaldı"_cp, "the reader's answer was incomplete"}.in(Lisan);
        break;
    case Why::NotWritten: text += Said{"kaydı yazılamadı"_cp, "its record could not be written"}.in(Lisan); break;
    }
    return text;
}

// A message of several CR-separated lines as one line of the summary.
std::string oneLine(const std::string& message)
{
    std::string out;
    for (const char c : message) {
        // A CR or LF becomes " / " after the spaces before it are trimmed, but never at the start
        // or twice in a row. For example, "A \r\rB" gives "A / B".
        if (c == '\r' || c == '\n') {
            while (!out.empty() && out.back() == ' ') out.pop_back();
            if (!out.empty() && !out.ends_with(" / ")) out += " / ";
        } else {
            out += c;
        }
    }
    while (out.ends_with(" / ")) out.resize(out.size() - 3);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string perMinuteText(double perMinute, int Lisan)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", perMinute);
    std::string text = buf;
    // Turkish takes a decimal comma, so 12.5 shows as "12,5".
    if (Lisan != 1)
        for (char& c : text)
            if (c == '.') c = ',';
    return text;
}

} // namespace

milliseconds RunTally::elapsed(Clock::time_point now) const
{
    // A tally that was never started reports no time.
    if (!started) return milliseconds(0);
    // While running, the time runs up to now; once ended, it stays frozen at endTime, whatever now
    // is passed.
    const Clock::time_point until = end == RunEndWay::Running ? now : endTime;
    return std::chrono::duration_cast<milliseconds>(until - startTime);
}

void tallyStart(RunTally& t, RunTally::Clock::time_point now)
{
    // Assigning a fresh tally drops the counts, feedAgain, kept and end of any earlier run.
    t = RunTally{};
    t.started = true;
    t.startTime = now;
}

void tallySheet(RunTally& t, SheetResult result, const SheetStatus& status, bool readerEnded)
{
    using Why = SheetToFeedAgain::Why;
    // A status with no sheet in hand (an empty hopper) fed nothing.
    if (!status.message.empty() && !status.sheetInHand) return;
    // fed is counted before the switch, so a feedAgain entry's place is the sheet's number in the
    // run, starting at 1.
    countUp(t.fed);
    Why why = Why::Status;
    switch (result) {
    // Good and Bad sheets have a record, so they return here and never reach withoutRecord or
    // feedAgain.
    case SheetResult::Good: countUp(t.good); return;
    case SheetResult::Bad: countUp(t.bad); return;
    case SheetResult::Skipped: why = Why::Status; break;
    case SheetResult::Dropped: why = Why::Dropped; break;
    case SheetResult::WriteFailed: why = Why::NotWritten; break;
    case SheetResult::EndRun:
        // readerEnded takes precedence over a message. An EndRun with neither a reader end nor a
        // message is also put down to the reader.
        if (readerEnded) why = Why::ReaderEnded;
        else if (!status.message.empty()) why = Why::StatusEndedRun;
        else why = Why::ReaderEnded;
        break;
    }
    // Skipped, Dropped, WriteFailed and EndRun sheets each count as without a record and are
    // listed to feed again.
    countUp(t.withoutRecord);
    t.feedAgain.push_back({t.fed, why, status.message, status.reply});
}

void tallyEnd(RunTally& t, RunEndWay way, RunTally::Clock::time_point now)
{
    // Only the first end counts. A later call keeps the first way and time, and a tally that never
    // started is left alone.
    if (!t.started || t.end != RunEndWay::Running) return;
    t.end = way;
    t.endTime = now;
}

double sheetsPerMinute(int32_t sheets, milliseconds elapsed)
{
    // Under one second the rate would be meaningless and could divide by zero, so 0 is shown.
    if (elapsed < std::chrono::seconds(1)) return 0.0;
    // For example, 30 sheets over 90000 ms gives 30 * 60000 / 90000 = 20.0 a minute.
    return static_cast<double>(sheets) * 60000.0 / static_cast<double>(elapsed.count());
}

std::string elapsedText(milliseconds elapsed)
{
    // Whole seconds, truncated, with a negative duration held at 0.
    const int64_t s = std::max<int64_t>(0, elapsed.count() / 1000);
    char buf[40];
    // For example, 3725 s shows as "1:02:05" and 125 s as "2:05".
    if (s >= 3600)
        std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                      static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    else std::snprintf(buf, sizeof buf, "%lld:%02lld", static_cast<long long>(s / 60), static_cast<long long>(s % 60));
    return buf;
}

std::string tallyStatusLine(const RunTally& t, int32_t OkunanSayisi, int32_t DurSayisi, int Lisan, milliseconds elapsed)
{
    const bool en = Lisan == 1;
    std::string line = en ? "This run: fed " : "Bu okuma: beslenen "_cp;
    line += decimalText(t.fed);
    line += en ? ", recorded " : ", kaydedilen "_cp;
    line += decimalText(t.good);
    line += en ? ", bad " : ", hatalı "_cp;
    line += decimalText(t.bad);
    line += en ? ", without record " : ", kaydı olmayan "_cp;
    line += decimalText(t.withoutRecord);
    line += "  |  " + elapsedText(elapsed);
    line += ", " + perMinuteText(sheetsPerMinute(t.fed, elapsed), Lisan);
    line += en ? " sheets/min" : " kağıt/dk"_cp;
    line += en ? "  |  counted for the limit: " : "  |  sınır için sayılan: "_cp;
    line += decimalText(OkunanSayisi);
    // The limit is appended only when one is set, as in "12 / 50".
    if (DurSayisi >= 1) line += " / " + decimalText(DurSayisi);
    return line;
}

std::string runSummaryText(const RunTally& t, int32_t OkunanSayisi, int32_t DurSayisi, int Lisan,
                           const std::vector<KeptAside>& kept)
{
    const bool en = Lisan == 1;
    std::string text = endSaid(t.end).in(Lisan);
    // A multi-line end status is flattened into one bracketed line after the end text.
    if (!t.endStatus.empty()) text += " (" + oneLine(t.endStatus) + ")";
    text += '\r';
    text += en ? "Sheets fed: " : "Beslenen kağıt: "_cp;
    text += decimalText(t.fed);
    text += en ? ", recorded: " : ", kaydedilen: "_cp;
    text += decimalText(t.good);
    text += en ? ", bad: " : ", hatalı: "_cp;
    text += decimalText(t.bad);
    text += en ? ", without a record: " : ", kaydı olmayan: "_cp;
    text += decimalText(t.withoutRecord);
    text += '\r';
    // Measured with the default now, so an ended run reports its fixed length.
    const milliseconds elapsed = t.elapsed();
    text += en ? "Time: " : "Süre: "_cp;
    text += elapsedText(elapsed) + ", " + perMinuteText(sheetsPerMinute(t.fed, elapsed), Lisan);
    text += en ? " sheets a minute; counted for the limit: " : " kağıt/dakika; sınır için sayılan: "_cp;
    text += decimalText(OkunanSayisi);
    if (DurSayisi >= 1) text += " / " + decimalText(DurSayisi);
    text += '\r';
    if (t.feedAgain.empty()) {
        text += en ? "No sheet to feed again." : "Yeniden okutulacak kağıt yok."_cp;
        text += '\r';
    } else {
        text += en ? "Feed these sheets again:" : "Yeniden okutulacak kağıtlar:"_cp;
        text += '\r';
        for (const SheetToFeedAgain& s : t.feedAgain) {
            text += en ? "  sheet " + decimalText(s.place) + ": " : "  " + decimalText(s.place) + ". kağıt: "_cp;
            // The status is flattened to one line before whatHappened adds the reason.
            text += whatHappened({s.place, s.why, oneLine(s.status), s.reply}, Lisan);
            text += '\r';
        }
    }
    if (!t.kept.empty() || !kept.empty()) {
        text += en ? "Old files kept:" : "Eski dosyalar saklandı:"_cp;
        text += '\r';
        // The tally's own kept files are listed first, then those the caller passes.
        for (const auto* list : {&t.kept, &kept})
            for (const KeptAside& k : *list) text += "  " + k.from + " -> " + k.to + '\r';
    }
    // Every branch above ends the text with CR, so this drops only the final one.
    text.pop_back();
    return text;
}

} // namespace tarvel
