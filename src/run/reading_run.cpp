/*
 * The Read command and the reading run. ReadCommand refuses a Nanhao reader on USB, finds the
 * layout, makes the data file name whole with its extension, and hands over to runWithFiles.
 * runWithFiles wraps runReader, which loads the layout, opens the output files through
 * DosyalariAc, asks the values, builds the link's sheet cycle and loops one sheet at a time until
 * a stop request, the sheet limit, a reader end or a failed write. In oneSheet each sheet is read
 * by the cycle, judged by validation, may still be faulted by beforeRecord, and is then written by
 * KayitYaz or HataliKayitYaz. ScopeExit guards end the capture, close the files and set the window
 * idle however the run ends.
 */
#include "run/reading_run.h"

#include "common/cp1254.h"
#include "common/file_names.h"
#include "common/numbers.h"
#include "common/program_end.h"
#include "common/scope_exit.h"
#include "common/textutil.h"
#include "layout/layout_files.h"
#include "layout/layout_loader.h"
#include "run/display_text.h"
#include "run/fixed_values.h"
#include "run/output_files.h"
#include "run/validation.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace tarvel {

namespace {

const char* const kLayoutMissingTr = "Dosya bulunamadı. Lütfen başka dosya ismi girin ya da yeni form hazırlayınız."_cp;
const char* const kLayoutMissingEn = "File not found. Please select another one or create a new one";
// The Nanhao maker has no USB reading cycle; rather than write empty records without
// end, Read refuses that combination.
const char* const kNanhaoUsb =
    "Nanhao okuyucu USB bağlantısıyla okunamaz. Lütfen ayarlardan Com1, Com2 "
    "ya da USB 731 bağlantısını seçiniz."_cp;
// Shown when makeSheetCycle returns no cycle, after which the run ends with nothing read.
const char* const kNoCycle = "Bu bağlantı için okuma döngüsü yok."_cp;

// Every maker other than Sekonic counts as Nanhao here.
bool isNanhaoOnUsb(const Settings& s) { return !s.isSekonic() && s.isUsb(); }

// The missing layout named, with the folder it was looked for in, before the Read
// command's own words.
std::string layoutMissingMessage(const Settings& set, const std::filesystem::path& folder,
                                 const std::filesystem::path& name)
{
    // Lisan 1 selects English; any other value gives Turkish.
    const bool english = set.Lisan == 1;
    const std::string where = nameText(folder);
    std::string head;
    // There are three cases: no name, a name that is not a plain layout name, and a plain name
    // whose .fmt is absent. For example, the English text for "abc" reads "Layout file abc.fmt not
    // found in the program folder …".
    if (name.empty()) head = english ? "No layout file is chosen." : "Form dosyası seçilmedi."_cp;
    else if (!isPlainLayoutName(name))
        head = english ? "\"" + nameText(name) + "\" is not a layout name in the program folder " + where + "."
                       : "\""_cp + nameText(name) + "\" program klasörü "_cp + where + " içinde bir form adı değil."_cp;
    else
        head = english ? "Layout file " + nameText(name) + ".fmt not found in the program folder " + where + "."
                       : "Form dosyası "_cp + nameText(name) + ".fmt program klasöründe bulunamadı: "_cp + where;
    // "\r" puts the specific reason before the command's general words.
    return head + "\r" + (english ? kLayoutMissingEn : kLayoutMissingTr);
}

// Every file of the run is opened by a whole path; the run still makes the program
// folder current, as the reader maker's library may look for its own files there.
void enterFolder(const Program& p)
{
    if (p.folder.empty()) return;
    std::error_code ec;
    // The error_code overload means a folder that cannot be entered leaves the current folder as
    // it was, and the run goes on.
    std::filesystem::current_path(p.folder, ec);
}

// A name made whole before the run changes the current folder: a relative one is
// taken in the program folder.
std::filesystem::path wholePath(const Program& p, const std::filesystem::path& name)
{
    std::error_code ec;
    // With folder /prog, "out.dat" becomes /prog/out.dat, while an absolute name is kept as given.
    // If absolute() fails and gives an empty path, the joined path is used instead.
    const std::filesystem::path inFolder = name.is_absolute() || p.folder.empty() ? name : p.folder / name;
    const std::filesystem::path whole = std::filesystem::absolute(inFolder, ec);
    return whole.empty() ? inFolder : whole;
}

// Stopping on the stop request or the sheet limit.
void stopRun(Program& p, OutputFiles& files, ReaderLink& link)
{
    // runReader never clears DurIstegi, so it is cleared here; a stop request left at 1 would end
    // the next run before its first sheet.
    p.state.DurIstegi = 0;
    files.closeAll();
    link.OMR_EjectSheet(1);
    link.OMR_MoveHopper(0);
}

SheetResult recordFaulty(Program& p, Operator& op, OutputFiles& files, ReaderLink& link)
{
    // The sheet goes to the capture before its record, the order ReaderLink asks for.
    link.sheetRead();
    return HataliKayitYaz(p, op, files, link) ? SheetResult::Bad : SheetResult::WriteFailed;
}

SheetResult oneSheet(Program& p, Operator& op, ReaderLink& link, SheetCycle& cycle, OutputFiles& files,
                     SheetDisplay& display)
{
    // Cleared before each read. A Faulty cycle that filled AlanDegeri sets it true; otherwise
    // markUndecodedSheet writes error marks instead of the previous sheet's values.
    p.state.fieldsDecoded = false;
    switch (cycle.readSheet()) {
    case SheetOutcome::EndRun: return SheetResult::EndRun;
    case SheetOutcome::NextSheet: return SheetResult::Skipped;
    case SheetOutcome::Faulty:
        p.state.KagitGecerli = false;
        if (!p.state.fieldsDecoded) markUndecodedSheet(p);
        return recordFaulty(p, op, files, link);
    case SheetOutcome::Validate: break;
    }
    // The cycle asked for validation, so the fields hold this sheet's values and any later error
    // record keeps them.
    p.state.fieldsDecoded = true;
    switch (validateSheet(p, op)) {
    case SheetVerdict::Dropped: return SheetResult::Dropped;
    case SheetVerdict::Faulty: return recordFaulty(p, op, files, link);
    case SheetVerdict::Completed: break;
    }
    // beforeRecord can still skip the sheet or end the run. Its Faulty only clears KagitGecerli,
    // so the check below sends the sheet to the error file.
    switch (cycle.beforeRecord()) {
    case SheetOutcome::NextSheet: return SheetResult::Skipped;
    case SheetOutcome::EndRun: return SheetResult::EndRun;
    case SheetOutcome::Faulty: p.state.KagitGecerli = false; break;
    case SheetOutcome::Validate: break;
    }
    if (!p.state.KagitGecerli) return recordFaulty(p, op, files, link);
    link.sheetRead();
    // WriteFailed makes the loop end the run.
    return KayitYaz(p, op, files, display) ? SheetResult::Good : SheetResult::WriteFailed;
}

// How a run that a sheet ended, ended.
RunEndWay sheetEndWay(const RunState& s, SheetResult result)
{
    // The order decides the result: a failed write first, then a reader fault, then a status
    // message with no sheet in hand (an empty hopper), and otherwise the reader's status.
    if (result == SheetResult::WriteFailed) return RunEndWay::WriteFailed;
    if (s.readerEnd.cause != RunEnd::Cause::None) return RunEndWay::ReaderFault;
    if (!s.sheetStatus.message.empty() && !s.sheetStatus.sheetInHand) return RunEndWay::EmptyHopper;
    return RunEndWay::ReaderStatus;
}

ReadResult runReader(Program& p, Operator& op, ReaderLink& link, OutputFiles& files)
{
    Settings& set = p.settings;
    RunState& s = p.state;
    // Per-run state is reset so that the summary and the sheet places describe this run only.
    s.sheetInRun = 0;
    s.readerEnd = {};
    s.stopValueMet = false;
    tallyStart(s.tally);
    enterFolder(p);
    // Every counter field restarts at "1" at the start of each run.
    p.tables.ArtanNumara.fill("1");
    // Only Sekonic readers are connected here; other makers start without it.
    if (set.isSekonic()) {
        if (set.isUsb()) link.USB_Hazirla();
        else link.startSerialRun();
    }
    op.setText("Label13", titleStripText(nameText(s.DosyaAdi)));

    WindowHook hook;
    // Only Sekonic on a serial connection gets the window hook; other cases pass an empty hook and
    // send nothing while the layout loads.
    if (set.isSekonic() && set.isSerial())
        hook = [&link](const std::string& Win, const std::string& Tip) { link.Window(Win, Tip); };
    if (FmtYukle(s.fmt_dosya, p.layout, op, hook) == LoadResult::Refused) return ReadResult::LayoutRefused;

    // Both flags must be set before DosyalariAc, which decides from them which files to claim.
    files.keepCapture = link.keepsCapture();
    files.captureLeftAlone = link.readsFile(capturePathOf(s.DosyaAdi));
    if (DosyalariAc(p, op, files) == OpenResult::Refused) return ReadResult::DataFileRefused;
    if (files.keepCapture) {
        // The capture starts only once its file is claimed and open, continuing it when the data
        // file is appended. If an old capture was moved aside, the tally records its old and new
        // names.
        link.startCapture(files.capture, files.appending);
        if (const auto& kept = files.capture.keptAs())
            s.tally.kept.push_back({nameText(files.capture.path().filename()), nameText(kept->filename())});
    }
    op.setText("Label2(0)", decimalText(s.KagitSayisi));
    op.setText("Label2(3)", decimalText(s.HataliSayisi));
    DegerleriSor(p, op);
    s.OkunanSayisi = 0;
    // These steps come before makeSheetCycle because the cycle's beforeFirstSheet must not repeat
    // the sequence number or the barcode set-up.
    s.BaskiSiraNo = 1;
    if (set.Barkod == 1) link.setUpBarcode();

    std::unique_ptr<SheetCycle> cycle = link.makeSheetCycle();
    // With no cycle for this connection, the files are closed and the tally ends as NoCycle.
    if (!cycle) {
        op.message(kNoCycle);
        files.closeAll();
        tallyEnd(s.tally, RunEndWay::NoCycle);
        op.runTallied();
        return ReadResult::RunEnded;
    }
    cycle->beforeFirstSheet();

    SheetDisplay display;
    s.tally.startTime = RunTally::Clock::now();
    for (;;) {
        // The stop is checked before each sheet, so the sheet in hand is finished first.
        // stopValueMet tells a stop value apart from the Stop button.
        if (s.DurIstegi == 1) {
            tallyEnd(s.tally, s.stopValueMet ? RunEndWay::StopValue : RunEndWay::Stop);
            stopRun(p, files, link);
            break;
        }
        display.clear();
        op.pumpEvents();
        ++s.sheetInRun;
        s.sheetStatus = {};
        const SheetResult result = oneSheet(p, op, link, *cycle, files, display);
        // A sheet that got no record is kept in the capture too: a replay meets the
        // same statuses and questions.
        link.sheetRead();
        tallySheet(s.tally, result, s.sheetStatus, s.readerEnd.cause != RunEnd::Cause::None);
        if (result == SheetResult::EndRun || result == SheetResult::WriteFailed) {
            tallyEnd(s.tally, sheetEndWay(s, result));
            const RunEndWay way = s.tally.end;
            // endStatus keeps the reader's message only for the two status endings.
            if (way == RunEndWay::ReaderStatus || way == RunEndWay::EmptyHopper)
                s.tally.endStatus = s.sheetStatus.message;
            files.closeAll();
            break;
        }
        if (result == SheetResult::Good || result == SheetResult::Bad) {
            // Only sheets that got a good or bad record count toward the limit. With DurSayisi 50,
            // the 50th recorded sheet stops the run; a DurSayisi of 0 sets no limit.
            countUp(s.OkunanSayisi);
            if (set.DurSayisi >= 1 && s.OkunanSayisi == set.DurSayisi) {
                tallyEnd(s.tally, RunEndWay::SheetLimit);
                stopRun(p, files, link);
                break;
            }
        }
        op.runTallied();
        // Readers other than Sekonic get a pause between sheets.
        if (!set.isSekonic()) nanhaoPause(p, op);
    }
    op.runTallied();
    return ReadResult::RunEnded;
}

// The run's capture and files, closed however the run ends.
ReadResult runWithFiles(Program& p, Operator& op, ReaderLink& link)
{
    OutputFiles files;
    // Runs on return and on exceptions alike: the link ends its capture before the files close.
    const ScopeExit closed([&link, &files] {
        link.endCapture();
        files.closeAll();
        files.closeCapture();
    });
    // A run the program's end or the terminal's last answer cut short still has its
    // tally ended, for the summary.
    try {
        return runReader(p, op, link, files);
    } catch (const ProgramEnd&) {
        // The tally is ended for the summary, and the exception is rethrown unchanged.
        tallyEnd(p.state.tally, RunEndWay::ProgramEnded);
        throw;
    } catch (const AnswersExhausted&) {
        tallyEnd(p.state.tally, RunEndWay::AnswersRanOut);
        throw;
    }
}

} // namespace

std::filesystem::path withDataExtension(const std::filesystem::path& path, const std::string& DosyaUzantisi)
{
    // Characters, not bytes: the name's text is Windows-1254, one byte a character.
    const std::string text = nameText(path);
    // Only the last four characters are compared, ignoring case. With extension "dat", "out.DAT"
    // is kept, "out" becomes "out.dat" and "a.txt" becomes "a.txt.dat". A name shorter than four
    // characters is compared whole.
    const std::string tail = text.size() >= 4 ? text.substr(text.size() - 4) : text;
    if (upper(tail) == "." + upper(DosyaUzantisi)) return path;
    std::filesystem::path out = path;
    out += textName("." + DosyaUzantisi);
    return out;
}

int32_t serialWaitLimit(const Settings& s)
{
    // At OkumaSurati 0 the limit is BeklemeSayisi; otherwise it is 4.5 times that, so 200 gives
    // 900. A product outside the 32-bit range falls back to BeklemeSayisi.
    if (s.OkumaSurati == 0) return s.BeklemeSayisi;
    return toInt32(static_cast<double>(s.BeklemeSayisi) * 4.5).value_or(s.BeklemeSayisi);
}

void nanhaoPause(Program& p, Operator& op)
{
    using Clock = std::chrono::steady_clock;
    // A zero or negative interval gives one event pump and no wait. Otherwise the pause ends after
    // two ticks or twice the interval, so 250 ms gives at most 500 ms.
    const int interval = p.settings.pauseIntervalMs > 0 ? p.settings.pauseIntervalMs : 0;
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(2 * interval);
    // Reset so that only ticks counted during this pause end it.
    p.state.TikSayaci = 0;
    for (;;) {
        op.pumpEvents();
        if (p.state.TikSayaci >= 2 || Clock::now() >= until) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

ReadResult Reader(Program& p, Operator& op, ReaderLink& link)
{
    // Runs with the layout and data file already in p.state and skips ReadCommand's checks; the
    // window is set idle afterwards.
    const ScopeExit idle([&op] { op.setRunning(false); });
    return runWithFiles(p, op, link);
}

ReadResult ReadCommand(Program& p, Operator& op, ReaderLink& link, const std::filesystem::path& layoutName,
                       const std::optional<std::filesystem::path>& chosenDataFile)
{
    Settings& set = p.settings;
    op.setRunning(true);
    // The window is idle again however the command ends: refused, without a data file,
    // after the run, or by an exception (the end of the program).
    const ScopeExit idle([&op] { op.setRunning(false); });
    if (isNanhaoOnUsb(set)) {
        op.message(kNanhaoUsb, Icon::Exclamation);
        return ReadResult::Refused;
    }
    // Baglanti 0 and 1 get the serial preparation and the serial wait limit.
    if (set.Baglanti == 0 || set.Baglanti == 1) {
        link.prepareSerialRead();
        p.state.BeklemeSiniri = serialWaitLimit(set);
    }

    // A layout name is a file name in the program folder: anything else is missing.
    const std::optional<std::filesystem::path> layoutFile = findLayoutFile(p.folder, layoutName);
    if (!layoutFile) {
        op.message(layoutMissingMessage(set, p.folder, layoutName));
        return ReadResult::LayoutMissing;
    }
    std::error_code ec;
    // The layout path is made whole before enterFolder changes the current folder; if absolute()
    // fails, the found path is kept.
    p.state.fmt_dosya = std::filesystem::absolute(*layoutFile, ec);
    if (p.state.fmt_dosya.empty()) p.state.fmt_dosya = *layoutFile;

    std::filesystem::path chosen;
    if (chosenDataFile) {
        chosen = *chosenDataFile;
    } else {
        FileChoiceRequest req;
        req.title = "Dosya Aç"_cp;
        req.filters = {
            {"Veri Dosyaları"_cp, "*.dat; *.txt"}, {"Metin Dosyaları"_cp, "*.txt"}, {"Tüm Dosyalar"_cp, "*.*"}};
        chosen = op.chooseDataFile(req);
    }
    // An empty name means no file was chosen: nothing runs and no files are touched.
    if (chosen.empty()) return ReadResult::NoDataFile;
    // The extension is added and the name made whole against the program folder before the run
    // changes folders.
    p.state.DosyaAdi = existingName(wholePath(p, withDataExtension(chosen, set.DosyaUzantisi)));
    // The link has already shown its message; the run does not start.
    if (link.refusesDataFile(p.state.DosyaAdi)) return ReadResult::NoDataFile;
    return runWithFiles(p, op, link);
}

} // namespace tarvel
