#include "run/output_files.h"

#include "common/cp1254.h"
#include "common/file_names.h"
#include "common/numbers.h"
#include "common/program_end.h"
#include "common/textutil.h"
#include "edition.h"
#include "layout/field_facts.h"
#include "link/serial/serial_commands.h"
#include "run/display_text.h"
#include "run/fixed_values.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarvel {

namespace {

const char* const kAppendQuestion1 = "Daha önceden okutulan kağıt sayısı : "_cp;
const char* const kAppendQuestion2 = "Bu kağıtlar önceden okutulan kağıtların üzerine eklensin mi?"_cp;
const char* const kWriteError = "Dosya yazma hatası"_cp;
const char* const kLastLineCut = "Veri dosyasının son satırı eksik: "_cp;

// The older edition says only "Dosya yazma hatası", without the case's number or the
// error's description.
std::string writeErrorText(std::optional<int> which, const FileError& why)
{
    if constexpr (kOlderEdition) return kWriteError;
    std::string text = kWriteError;
    if (which) text += " " + std::to_string(*which);
    return text + " " + why.description;
}

[[noreturn]] void endProgram(Operator& op, OutputFiles& files, std::optional<int> which, const FileError& why)
{
    files.closeAll();
    files.closeCapture();
    op.message(writeErrorText(which, why));
    throw ProgramEnd{"output file cannot be opened"};
}

void showErrorCounter(Operator& op, bool visible)
{
    op.setVisible("Label2(2)", visible);
    op.setVisible("Label2(3)", visible);
}

// Why a run cannot use a file: named, so the operator knows which one to change.
std::string refusalText(const std::filesystem::path& file, FileFault fault)
{
    const std::string name = nameText(file);
    if (fault == FileFault::InUse)
        return name +
               " dosyası başka bir okumada kullanılıyor.\r"
               "Bir dosyaya aynı anda tek okuma yazabilir."_cp;
    if (fault == FileFault::NameTooLong)
        return name +
               ": dosya adı bu klasör için çok uzun.\r"
               "Lütfen daha kısa bir dosya adı seçiniz."_cp;
    return name +
           " bir dosya değil (bir klasör ya da özel bir dosya).\r"
           "Lütfen başka bir dosya adı seçiniz."_cp;
}

// Where the old files went, one line each.
std::string keptText(const std::vector<KeptAside>& kept)
{
    std::string text = "Yarıda kalmış bir değiştirme tamamlandı; önceki dosyalar silinmedi:"_cp;
    for (const KeptAside& k : kept) text += "\r" + k.from + " dosyası "_cp + k.to + " adıyla saklandı."_cp;
    return text;
}

std::string noteUnfitText(const std::filesystem::path& file, bool moved)
{
    std::string text = nameText(journalPathOf(file).filename()) +
                       " notu dosyaya uymuyor (dosya kopyalanmış ya da başka bir programla değiştirilmiş olabilir)."_cp;
    if (moved)
        text += "\rSon satırın yarım kalan kısmı "_cp + nameText(tornPathOf(file).filename()) +
                " dosyasına ayrıldı; kayıt sayılmadı."_cp;
    return text;
}

// Every name the run may make beside the data file, for the check that they fit.
std::vector<std::filesystem::path> namesBeside(const std::filesystem::path& DosyaAdi)
{
    std::vector<std::filesystem::path> names;
    for (const std::filesystem::path& base : {DosyaAdi, errorPathOf(DosyaAdi), capturePathOf(DosyaAdi)})
        for (const std::filesystem::path& name : {base, journalPathOf(base), tornPathOf(base)}) names.push_back(name);
    return names;
}

// Told once the unfinished record of a killed run is set aside: which record it was
// and which sheet to read again. `number` is the record's place in its file, when known.
std::string tornText(bool errorFile, const std::filesystem::path& file, std::optional<int64_t> number)
{
    std::string text =
        errorFile ? "Hatalı kağıt dosyasının son kaydı yarım kalmış"_cp : "Veri dosyasının son kaydı yarım kalmış"_cp;
    if (number) text += ": " + decimalText(*number) + ". kayıt"_cp;
    text += "\rYarım kayıt "_cp + nameText(tornPathOf(file).filename()) +
            " dosyasına ayrıldı.\rOkuyucudan en son çıkan kağıdı yeniden okutunuz."_cp;
    return text;
}

struct ReadBack {
    int32_t lines = 0;
    std::string last;
    bool lastCut = false; // the file ends inside a line: what a crash or a full disk leaves
};

// Reads an existing data file in large blocks: counts its lines, collects the kind "G"
// values into the known-values list, and keeps the last line (only the last line's
// values and counters survive the read-back, so only it is split in full).
ReadBack readBack(Program& p, const OsFile& file)
{
    ReadBack rb;
    if (!file.isOpen()) return rb;

    struct Slice {
        size_t offset, width;
    };
    std::vector<Slice> gFields;
    size_t offset = 0;
    for (int i = 1; i <= p.layout.AlanSayisi; ++i) {
        const size_t w = recordWidth(p.layout, i);
        if (kindLetter(p.layout, i) == 'G') gFields.push_back({offset, w});
        offset += w;
    }

    // Room for one value per record and "G" field up front, so the list is not rebuilt
    // again and again while a large file is read (bounded for files of odd shape).
    if (!gFields.empty()) {
        const auto records = static_cast<size_t>(file.size().value_or(0)) / (offset + 2);
        auto& known = p.tables.KayitliDegerler;
        known.reserve(known.size() + std::min<size_t>(records * gFields.size(), size_t{1} << 22));
    }

    std::string key;
    auto handle = [&](std::string_view line) {
        countUp(rb.lines);
        for (const Slice& s : gFields) {
            const std::string_view v = safeMid(line, s.offset, s.width);
            key.assign(v);
            for (char& c : key) c = upperChar(c);
            p.tables.KayitliDegerler.insert(key);
        }
        rb.last.assign(line);
    };

    std::vector<char> buf(size_t{1} << 20);
    PieceLineReader lines;
    for (uint64_t at = 0;;) {
        const auto read = file.readAt(at, buf.data(), buf.size());
        const size_t got = std::holds_alternative<size_t>(read) ? std::get<size_t>(read) : 0;
        if (got == 0) break;
        at += got;
        lines.feed(std::string_view(buf.data(), got), handle);
    }
    rb.lastCut = lines.insideLine();
    lines.finish(handle);
    return rb;
}

void splitIntoFields(Program& p, std::string_view line)
{
    size_t pos = 0;
    for (int i = 1; i <= p.layout.AlanSayisi; ++i) {
        const size_t w = recordWidth(p.layout, i);
        p.tables.AlanDegeri.set(i, std::string(safeMid(line, pos, w)));
        pos += w;
    }
    for (int i = 1; i <= p.layout.AlanSayisi; ++i)
        if (kindLetter(p.layout, i) == 'R') p.tables.ArtanNumara.set(i, nextCounterFromRecord(p.tables.AlanDegeri[i]));
}

std::string nameOnly(const std::filesystem::path& path) { return nameText(path.filename()); }

} // namespace

bool knownValueHas(const Program& p, std::string_view value) { return p.tables.KayitliDegerler.contains(upper(value)); }

void knownValueAdd(Program& p, std::string_view value) { p.tables.KayitliDegerler.insert(upper(value)); }

std::filesystem::path errorPathOf(const std::filesystem::path& DosyaAdi)
{
    std::filesystem::path p = DosyaAdi;
    p += ".hat";
    return p;
}

std::filesystem::path capturePathOf(const std::filesystem::path& DosyaAdi)
{
    std::filesystem::path p = DosyaAdi;
    p += ".cap";
    return p;
}

uint64_t firstFreeNumber(const std::filesystem::path& DosyaAdi)
{
    for (uint64_t n = 1;; ++n) {
        bool free = true;
        for (const std::filesystem::path& base : {DosyaAdi, errorPathOf(DosyaAdi), capturePathOf(DosyaAdi)})
            free = free && !somethingAt(numberedPathOf(base, n));
        if (free) return n;
    }
}

namespace {

// The files of the run that hold something, in the order they are kept aside: the data
// file last, so that while any old file is still in place the data file is too. An
// empty file has nothing to keep and is simply written on.
std::vector<RecordFile*> presentFiles(OutputFiles& files)
{
    std::vector<RecordFile*> present;
    for (RecordFile* f : {&files.capture, &files.error, &files.data})
        if (f->exists() && f->file().size().value_or(1) > 0) present.push_back(f);
    return present;
}

// Replace asked again, naming where the old files go: one key must not empty a day's
// records. No to it asks the append question again.
bool confirmReplace(const Program& p, Operator& op, OutputFiles& files, int32_t lines)
{
    const std::vector<RecordFile*> keep = presentFiles(files);
    if (keep.empty()) return true;
    const uint64_t n = firstFreeNumber(p.state.DosyaAdi);
    std::string text =
        "Önceden okutulan "_cp + decimalText(lines) + " kağıt silinmeyecek; eski dosyalar şu adlarla saklanacak:"_cp;
    for (auto f = keep.rbegin(); f != keep.rend(); ++f) // the data file first
        text += "\r  " + nameOnly((*f)->path()) + " -> " + nameOnly(numberedPathOf((*f)->path(), n));
    text += "\rYeni kağıtlar boş dosyaya yazılacak.\rDevam edilecek mi?"_cp;
    return op.question(text, Buttons::YesNo, Icon::Exclamation) == Answer::Yes;
}

// Where a file went, for the run's summary: each ahead of the ones moved before it in the
// same keeping aside (from `first` on), so that the data file, moved last, is named first.
void noteKept(Program& p, size_t first, const std::filesystem::path& from, const std::filesystem::path& to)
{
    auto& kept = p.state.tally.kept;
    kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(std::min(first, kept.size())),
                {nameOnly(from), nameOnly(to)});
}

// Moves the old files to NAME.n (one n for all), noted first in the data file's note
// so that a run cut off half-way is finished by the next one (finishKeepingAside).
std::optional<FileError> keepAside(Program& p, OutputFiles& files)
{
    const std::vector<RecordFile*> present = presentFiles(files);
    if (present.empty()) return std::nullopt;
    const std::filesystem::path& name = p.state.DosyaAdi;
    const uint64_t n = firstFreeNumber(name);
    for (RecordFile* f : present)
        if (nameTooLong(numberedPathOf(f->path(), n)))
            return FileError{FileFault::NameTooLong,
                             nameText(numberedPathOf(f->path(), n).filename()) + ": " + "File name too long"};
    if (auto err = files.data.noteKeepAs(n)) return err;
    const size_t first = p.state.tally.kept.size();
    for (RecordFile* f : present) {
        const std::filesystem::path to = numberedPathOf(f->path(), n);
        if (auto err = f->keepAside(to)) return err;
        noteKept(p, first, f->path(), to);
    }
    if (auto err = syncFolder(name.parent_path(), p.fileWatch)) return err;
    return files.data.noteKeepAs(0);
}

// A run cut off while it kept the old files aside: the rest follow under the noted N.
std::optional<FileError> finishKeepingAside(Program& p, OutputFiles& files, uint64_t n)
{
    const size_t first = p.state.tally.kept.size();
    for (RecordFile* f : presentFiles(files)) {
        const std::filesystem::path to = numberedPathOf(f->path(), n);
        if (somethingAt(to)) continue; // not ours to replace: the file stays where it is
        if (auto err = f->keepAside(to)) return err;
        noteKept(p, first, f->path(), to);
    }
    if (auto err = syncFolder(p.state.DosyaAdi.parent_path(), p.fileWatch)) return err;
    return files.data.noteKeepAs(0);
}

// Makes the files of the run ready for records: made when missing, continued when
// there. A file another run made first is a refusal; any other failure its error.
struct StartFailure {
    std::filesystem::path file;
    FileError error;
};
std::optional<StartFailure> startAll(const Program& p, OutputFiles& files, Operator& op)
{
    const bool tray = p.settings.CiftCikisTepsisi == 1;
    showErrorCounter(op, tray);
    if (auto err = files.data.start()) return StartFailure{files.data.path(), *err};
    if (tray)
        if (auto err = files.error.start()) return StartFailure{files.error.path(), *err};
    if (files.keepCapture)
        if (auto err = files.capture.startWithoutJournal()) return StartFailure{files.capture.path(), *err};
    return std::nullopt;
}

} // namespace

OpenResult DosyalariAc(Program& p, Operator& op, OutputFiles& files)
{
    const bool tray = p.settings.CiftCikisTepsisi == 1;
    const std::filesystem::path& name = p.state.DosyaAdi;
    const std::filesystem::path errorName = errorPathOf(name);
    const std::filesystem::path captureName = capturePathOf(name);
    // A refused run leaves every file as it was; an empty file it made for itself goes.
    auto refuse = [&](const std::filesystem::path& which, FileFault fault) {
        files.data.discardIfUnused();
        files.error.discardIfUnused();
        files.capture.discardIfUnused();
        op.message(refusalText(which, fault), Icon::Exclamation);
        return OpenResult::Refused;
    };
    // Every name the run may need must fit, or it would fail half-way later.
    for (const std::filesystem::path& n : namesBeside(name))
        if (nameTooLong(n)) return refuse(n, FileFault::NameTooLong);

    // Every file is claimed (checked and locked) before any is touched.
    if (auto r = files.data.claim(name, p.fileWatch)) return refuse(r->file, r->error.fault);
    if (tray || somethingAt(errorName))
        if (auto r = files.error.claim(errorName, p.fileWatch)) return refuse(r->file, r->error.fault);
    if ((files.keepCapture || somethingAt(captureName)) && !files.captureLeftAlone)
        if (auto r = files.capture.claim(captureName, p.fileWatch)) return refuse(r->file, r->error.fault);

    auto fail = [&](std::optional<int> which, const FileError& err) { endProgram(op, files, which, err); };
    if (const auto& note = files.data.noteFound(); note && note->keepAs != 0) {
        if (auto err = finishKeepingAside(p, files, note->keepAs)) fail(std::nullopt, *err);
        op.message(keptText(p.state.tally.kept), Icon::Exclamation);
    }

    auto recover = [&](RecordFile& file) {
        auto r = file.recoverTornRecord();
        if (auto* err = std::get_if<FileError>(&r)) fail(std::nullopt, *err);
        const RecordFile::Recovery done = std::get<RecordFile::Recovery>(r);
        if (done.noteUnfit) op.message(noteUnfitText(file.path(), done.moved > 0), Icon::Exclamation);
        return done.moved > 0 && !done.noteUnfit;
    };
    const bool dataTorn = recover(files.data);
    if (recover(files.error)) op.message(tornText(true, errorName, std::nullopt), Icon::Exclamation);

    // Replace, or a new data file: what the old batch left is kept aside, once every
    // file the run needs has been claimed and its note can be written. Replace's second
    // question named where they go; the run's summary names them again.
    auto startAfresh = [&](int which) {
        // A note another run made and holds meanwhile: that run has the file.
        auto prepare = [&](RecordFile& file) {
            auto err = file.prepareJournal();
            if (err && err->fault == FileFault::InUse) return false;
            if (err) fail(which, *err);
            return true;
        };
        if (const auto& err = files.data.writeError()) fail(which, *err);
        if (!prepare(files.data)) return refuse(files.data.path(), FileFault::InUse);
        if (tray && !prepare(files.error)) return refuse(files.error.path(), FileFault::InUse);
        if (auto err = keepAside(p, files)) fail(which, *err);
        return OpenResult::Opened;
    };
    auto start = [&](int which) {
        if (auto f = startAll(p, files, op)) {
            if (f->error.fault == FileFault::InUse) return refuse(f->file, FileFault::InUse);
            fail(which, f->error);
        }
        return OpenResult::Opened;
    };

    if (!files.data.exists()) {
        if (startAfresh(1) == OpenResult::Refused) return OpenResult::Refused;
        if (start(1) == OpenResult::Refused) return OpenResult::Refused;
        p.state.KagitSayisi = 0;
    } else {
        const ReadBack rb = readBack(p, files.data.file());
        splitIntoFields(p, rb.last);
        p.state.KagitSayisi = rb.lines;
        op.setText("Label8", lastRecordPanelText(p.layout, rb.last));
        op.setText("Label14", decimalText(rb.lines));
        if (dataTorn) op.message(tornText(false, name, int64_t{rb.lines} + 1), Icon::Exclamation);
        if (rb.lastCut) op.message(kLastLineCut + decimalText(rb.lines) + ". satır"_cp);
        Answer a = Answer::Cancel;
        for (;;) {
            a = op.question(std::string(kAppendQuestion1) + decimalText(rb.lines) + "\r" + kAppendQuestion2,
                            Buttons::YesNoCancel, Icon::Stop);
            if (a != Answer::No || confirmReplace(p, op, files, rb.lines)) break;
        }
        if (a == Answer::Yes) {
            if (start(2) == OpenResult::Refused) return OpenResult::Refused;
            files.appending = true;
            // The cut line is kept and ended, so that the next record starts a line of
            // its own instead of being joined to it.
            if (rb.lastCut)
                if (auto err = files.data.writeLine({})) fail(2, *err);
        } else if (a == Answer::No) {
            if (startAfresh(3) == OpenResult::Refused) return OpenResult::Refused;
            if (start(3) == OpenResult::Refused) return OpenResult::Refused;
            p.state.KagitSayisi = 0;
        } else {
            files.closeAll();
            files.closeCapture();
            throw ProgramEnd{"Cancel to the append question"};
        }
    }
    op.setText("Label2(0)", decimalText(p.state.KagitSayisi));
    op.setText("Label2(3)", decimalText(p.state.HataliSayisi));
    return OpenResult::Opened;
}

std::string recordLine(const Program& p, bool separators)
{
    std::string out;
    const int n = p.layout.AlanSayisi;
    for (int i = 1; i <= n; ++i) {
        if (kindLetter(p.layout, i) == 'Q') continue;
        out += p.tables.AlanDegeri[i];
        if (separators && i != n) out += p.settings.Ayirici;
    }
    return out;
}

void applyBlankRule(Program& p)
{
    for (int f = 24; f <= 341; ++f)
        if (standsForE(p, f, 6)) p.tables.AlanDegeri.set(f, " ");
}

bool KayitYaz(Program& p, Operator& op, OutputFiles& files, SheetDisplay& display)
{
    display.start(p);
    applyBlankRule(p);
    for (int i = 1; i <= p.layout.AlanSayisi; ++i)
        if (kindLetter(p.layout, i) != 'Q') display.addField(p, i);
    const std::string line = recordLine(p, p.settings.AyirmaKullan == 1);
    if (auto err = files.data.writeLine(line)) {
        op.message(writeErrorText(std::nullopt, *err));
        return false;
    }
    display.finish(op);
    countUp(p.state.KagitSayisi);
    op.setText("Label2(0)", decimalText(p.state.KagitSayisi));
    return true;
}

bool HataliKayitYaz(Program& p, Operator& op, OutputFiles& files, ReaderLink& link)
{
    bool written = true;
    if (files.error.isOpen()) {
        if (auto err = files.error.writeLine(recordLine(p, false))) {
            op.message(writeErrorText(std::nullopt, *err));
            written = false;
        }
    }
    if (written) {
        countUp(p.state.HataliSayisi);
        op.setText("Label2(3)", decimalText(p.state.HataliSayisi));
    }
    if (p.settings.isSekonic()) {
        // The sheet goes to the reject tray even when its record could not be written.
        if (p.settings.isUsb()) link.OMR_EjectSheet(2);
        else if (p.settings.SR410 != 1) link.Port_Yaz(std::string(serial_command::kReject));
        if (written && p.settings.HatadaDur == 1 && !p.state.HataliPencereler.empty())
            op.message(p.state.HataliPencereler + " nolu pencere(ler)de hata var!");
    }
    return written;
}

void markUndecodedSheet(Program& p)
{
    // No field of this sheet was checked, so the faulty-windows list of the previous
    // sheet must not be shown for it.
    p.state.HataliPencereler.clear();
    for (int i = 1; i <= p.layout.AlanSayisi; ++i)
        if (kindLetter(p.layout, i) != 'Q') p.tables.AlanDegeri.set(i, undecodedValue(p.layout, i));
}

} // namespace tarvel
