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
    op.message(writeErrorText(which, why));
    throw ProgramEnd{"output file cannot be opened"};
}

void showErrorCounter(Operator& op, bool visible)
{
    op.setVisible("Label2(2)", visible);
    op.setVisible("Label2(3)", visible);
}

// Makes the claimed data file and, with a second tray, the error file ready for
// records; the error when one of them fails.
std::optional<FileError> startBoth(const Program& p, OutputFiles& files, RecordFile::Mode mode, Operator& op)
{
    std::optional<FileError> err = files.data.start(mode);
    const bool tray = p.settings.CiftCikisTepsisi == 1;
    if (tray && !err) err = files.error.start(mode);
    showErrorCounter(op, tray);
    return err;
}

// Why a run cannot use the file: named, so the operator knows which one to change.
std::string refusalText(const std::filesystem::path& file, FileFault fault)
{
    const std::string name = nameText(file);
    if (fault == FileFault::InUse)
        return name +
               " dosyası başka bir okumada kullanılıyor.\r"
               "Bir dosyaya aynı anda tek okuma yazabilir."_cp;
    return name +
           " bir dosya değil (bir klasör ya da özel bir dosya).\r"
           "Lütfen başka bir dosya adı seçiniz."_cp;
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

// The files a Replace keeps aside: the data file, and the error file when the run
// writes one; each only when it holds something.
std::vector<RecordFile*> filesToKeep(const Program& p, OutputFiles& files)
{
    std::vector<RecordFile*> out;
    for (RecordFile* f : {&files.data, &files.error}) {
        if (f == &files.error && p.settings.CiftCikisTepsisi != 1) continue;
        if (f->exists() && f->file().size().value_or(0) > 0) out.push_back(f);
    }
    return out;
}

std::string nameOnly(const std::filesystem::path& path) { return nameText(path.filename()); }

bool confirmReplace(const Program& p, Operator& op, OutputFiles& files, int32_t lines)
{
    const std::vector<RecordFile*> keep = filesToKeep(p, files);
    if (keep.empty()) return true;
    std::string text =
        "Önceden okutulan "_cp + decimalText(lines) + " kağıt silinmeyecek; eski dosyalar şu adlarla saklanacak:"_cp;
    for (RecordFile* f : keep)
        text += "\r  " + nameOnly(f->file().path()) + " -> " + nameOnly(keptAsidePathOf(f->file().path()));
    text += "\rYeni kağıtlar boş dosyaya yazılacak.\rDevam edilecek mi?"_cp;
    return op.question(text, Buttons::YesNo, Icon::Exclamation) == Answer::Yes;
}

// A copy of each old file under NAME.N before the file is emptied, noted for the
// run's summary; a copy that cannot be made ends the program as an emptying that
// fails does, with nothing emptied.
void keepAside(Program& p, Operator& op, OutputFiles& files)
{
    for (RecordFile* f : filesToKeep(p, files)) {
        auto kept = f->keepAside();
        if (const auto* err = std::get_if<FileError>(&kept)) endProgram(op, files, 3, *err);
        if (const auto& to = std::get<std::optional<std::filesystem::path>>(kept))
            p.state.tally.kept.push_back({nameOnly(f->file().path()), nameOnly(*to)});
    }
}

} // namespace

bool knownValueHas(const Program& p, std::string_view value) { return p.tables.KayitliDegerler.contains(upper(value)); }

void knownValueAdd(Program& p, std::string_view value) { p.tables.KayitliDegerler.insert(upper(value)); }

OpenResult DosyalariAc(Program& p, Operator& op, OutputFiles& files)
{
    const bool tray = p.settings.CiftCikisTepsisi == 1;
    const std::filesystem::path& name = p.state.DosyaAdi;
    std::filesystem::path errorName = name;
    errorName += ".hat";
    // Both files are claimed (checked and locked) before either is touched, so that a
    // refused run leaves both as they were.
    auto refuse = [&](const std::filesystem::path& which, const FileError& err) {
        files.closeAll();
        op.message(refusalText(which, err.fault), Icon::Exclamation);
        return OpenResult::Refused;
    };
    if (auto err = files.data.claim(name)) return refuse(name, *err);
    if (tray)
        if (auto err = files.error.claim(errorName)) return refuse(errorName, *err);

    auto recover = [&](RecordFile& file) -> uint64_t {
        auto r = file.recoverTornRecord();
        if (auto* err = std::get_if<FileError>(&r)) endProgram(op, files, std::nullopt, *err);
        return std::get<uint64_t>(r);
    };
    const bool dataTorn = recover(files.data) > 0;
    if (tray && recover(files.error) > 0) op.message(tornText(true, errorName, std::nullopt), Icon::Exclamation);

    if (!files.data.exists()) {
        if (auto err = startBoth(p, files, RecordFile::Mode::Replace, op)) endProgram(op, files, 1, *err);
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
            // One key must not empty a day's records: No is asked again, naming where
            // the old files go; No to that asks the first question again.
            if (a != Answer::No || confirmReplace(p, op, files, rb.lines)) break;
        }
        if (a == Answer::Yes) {
            if (auto err = startBoth(p, files, RecordFile::Mode::Append, op)) endProgram(op, files, 2, *err);
            files.appending = true;
            // The cut line is kept and ended, so that the next record starts a line of
            // its own instead of being joined to it.
            if (rb.lastCut)
                if (auto err = files.data.writeLine({})) endProgram(op, files, 2, *err);
        } else if (a == Answer::No) {
            keepAside(p, op, files);
            if (auto err = startBoth(p, files, RecordFile::Mode::Replace, op)) endProgram(op, files, 3, *err);
            p.state.KagitSayisi = 0;
        } else {
            files.closeAll();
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
