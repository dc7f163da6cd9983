#include "run/output_files.h"

#include "common/cp1254.h"
#include "common/file_names.h"
#include "common/numbers.h"
#include "common/program_end.h"
#include "common/textutil.h"
#include "edition.h"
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
std::string writeErrorText(std::optional<int> which, const std::string& why)
{
    if constexpr (kOlderEdition) return kWriteError;
    std::string text = kWriteError;
    if (which) text += " " + std::to_string(*which);
    return text + " " + why;
}

[[noreturn]] void endProgram(Operator& op, OutputFiles& files, std::optional<int> which, const std::string& why)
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
std::string keptText(const std::vector<KeptFile>& kept, bool finished)
{
    std::string text = finished ? "Yarıda kalmış bir değiştirme tamamlandı; önceki dosyalar silinmedi:"_cp
                                : "Önceki dosyalar silinmedi:"_cp;
    // The data file is moved last and named first.
    for (auto k = kept.rbegin(); k != kept.rend(); ++k)
        text += "\r" + nameText(k->from.filename()) + " dosyası "_cp + nameText(k->to.filename()) +
                " adıyla saklandı."_cp;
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
    std::string carry;
    char lastByte = '\n';
    bool afterCr = false; // the previous block ended with CR: a leading LF belongs to it
    for (uint64_t at = 0;;) {
        const auto read = file.readAt(at, buf.data(), buf.size());
        const size_t got = std::holds_alternative<size_t>(read) ? std::get<size_t>(read) : 0;
        if (got == 0) break;
        at += got;
        lastByte = buf[got - 1];
        const char* b = buf.data();
        const char* end = b + got;
        const char* s = b;
        if (afterCr && *s == '\n') ++s;
        afterCr = false;
        for (const char* c = s; c < end; ++c) {
            if (*c != '\r' && *c != '\n') continue;
            if (carry.empty()) {
                handle(std::string_view(s, static_cast<size_t>(c - s)));
            } else {
                carry.append(s, c);
                handle(carry);
                carry.clear();
            }
            if (*c == '\r') {
                if (c + 1 < end && c[1] == '\n') ++c;
                else if (c + 1 == end) afterCr = true;
            }
            s = c + 1;
        }
        carry.append(s, end);
    }
    if (!carry.empty()) handle(carry);
    rb.lastCut = lastByte != '\r' && lastByte != '\n';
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

} // namespace

bool knownValueHas(const Program& p, std::string_view value) { return p.tables.KayitliDegerler.contains(upper(value)); }

void knownValueAdd(Program& p, std::string_view value) { p.tables.KayitliDegerler.insert(upper(value)); }

size_t recordWidth(const Layout& layout, int field)
{
    const double w = roundHalfEven(leadingNumber(layout.KayitUzunlugu[field]));
    if (!(w > 0)) return 0;
    return w > 1e9 ? size_t{1000000000} : static_cast<size_t>(w);
}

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

// The files of the run that are there, in the order they are kept aside: the data file
// last, so that while any old file is still in place the data file is too.
std::vector<RecordFile*> presentFiles(OutputFiles& files)
{
    std::vector<RecordFile*> present;
    for (RecordFile* f : {&files.capture, &files.error, &files.data})
        if (f->exists()) present.push_back(f);
    return present;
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
    std::vector<KeptFile> kept;
    for (RecordFile* f : present) {
        const std::filesystem::path to = numberedPathOf(f->path(), n);
        if (auto err = f->keepAside(to)) return err;
        p.state.keptAside.push_back({f->path(), to});
    }
    if (auto err = syncFolder(name.parent_path(), p.fileWatch)) return err;
    return files.data.noteKeepAs(0);
}

// A run cut off while it kept the old files aside: the rest follow under the noted N.
std::optional<FileError> finishKeepingAside(Program& p, OutputFiles& files, uint64_t n)
{
    for (RecordFile* f : presentFiles(files)) {
        const std::filesystem::path to = numberedPathOf(f->path(), n);
        if (somethingAt(to)) continue; // not ours to replace: the file stays where it is
        if (auto err = f->keepAside(to)) return err;
        p.state.keptAside.push_back({f->path(), to});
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
    p.state.keptAside.clear();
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

    auto fail = [&](std::optional<int> which, const FileError& err) { endProgram(op, files, which, err.description); };
    if (const auto& note = files.data.noteFound(); note && note->keepAs != 0) {
        if (auto err = finishKeepingAside(p, files, note->keepAs)) fail(std::nullopt, *err);
        op.message(keptText(p.state.keptAside, true), Icon::Exclamation);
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
    // file the run needs has been claimed and its note can be written.
    // The answer No is told where the old files went; a new data file started beside
    // an old batch's error file or capture keeps them aside without a word (the run's
    // keptAside says it).
    auto startAfresh = [&](int which, bool tell) {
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
        const size_t before = p.state.keptAside.size();
        if (auto err = keepAside(p, files)) fail(which, *err);
        if (tell && p.state.keptAside.size() > before)
            op.message(
                keptText({p.state.keptAside.begin() + static_cast<std::ptrdiff_t>(before), p.state.keptAside.end()},
                         false),
                Icon::Information);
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
        if (startAfresh(1, false) == OpenResult::Refused) return OpenResult::Refused;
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
        const Answer a = op.question(std::string(kAppendQuestion1) + decimalText(rb.lines) + "\r" + kAppendQuestion2,
                                     Buttons::YesNoCancel, Icon::Stop);
        if (a == Answer::Yes) {
            if (start(2) == OpenResult::Refused) return OpenResult::Refused;
            files.appending = true;
            // The cut line is kept and ended, so that the next record starts a line of
            // its own instead of being joined to it.
            if (rb.lastCut)
                if (auto err = files.data.writeLine({})) fail(2, *err);
        } else if (a == Answer::No) {
            if (startAfresh(3, true) == OpenResult::Refused) return OpenResult::Refused;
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
    for (int b = 0; b <= 5; ++b) {
        if (p.tables.AlanDegeri[344 + b] != "E") continue;
        for (int f = 24 + b; f <= 336 + b; f += 8) p.tables.AlanDegeri.set(f, " ");
    }
}

bool KayitYaz(Program& p, Operator& op, OutputFiles& files, SheetDisplay& display)
{
    display.start(p);
    applyBlankRule(p);
    for (int i = 1; i <= p.layout.AlanSayisi; ++i)
        if (kindLetter(p.layout, i) != 'Q') display.addField(p, i);
    const std::string line = recordLine(p, p.settings.AyirmaKullan == 1);
    if (auto err = files.data.writeLine(line)) {
        op.message(writeErrorText(std::nullopt, err->description));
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
            op.message(writeErrorText(std::nullopt, err->description));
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
        else if (p.settings.SR410 != 1) link.Port_Yaz("\x13R05");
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

std::string undecodedValue(const Layout& layout, int field)
{
    const std::string& mark = layout.HataIsareti;
    return std::string(recordWidth(layout, field), mark.empty() ? '*' : mark[0]);
}

} // namespace tarvel
