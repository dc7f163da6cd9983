#include "run/output_files.h"

#include "common/numbers.h"
#include "common/program_end.h"
#include "common/textutil.h"
#include "edition.h"
#include "run/display_text.h"
#include "run/fixed_values.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tarvel {

namespace {

std::string errorText(int err) { return std::strerror(err); }

// A write past the process's file-size limit is cut short and the next one ends the
// process with SIGXFSZ, leaving part of a line behind: such a record is refused before
// any of its bytes go.
bool beyondFileSizeLimit(const struct stat& st, size_t adding)
{
    rlimit lim{};
    if (::getrlimit(RLIMIT_FSIZE, &lim) != 0 || lim.rlim_cur == RLIM_INFINITY) return false;
    return static_cast<rlim_t>(st.st_size) + adding > lim.rlim_cur;
}

const char* const kAppendQuestion1 = "Daha \xF6nceden okutulan ka\xF0\xFDt say\xFDs\xFD : ";
const char* const kAppendQuestion2 =
    "Bu ka\xF0\xFDtlar \xF6nceden okutulan ka\xF0\xFDtlar\xFDn \xFCzerine eklensin mi?";
const char* const kWriteError = "Dosya yazma hatas\xFD";
const char* const kLastLineCut = "Veri dosyas\xFDn\xFDn son sat\xFDr\xFD eksik: ";

// The older edition says only "Dosya yazma hatası", without the case's number or the
// error's description.
std::string writeErrorText(std::optional<int> which, const std::string& why)
{
    if constexpr (kOlderEdition) return kWriteError;
    std::string text = kWriteError;
    if (which) text += " " + std::to_string(*which);
    return text + " " + why;
}

[[noreturn]] void endProgram(Operator& op, OutputFiles& files, int which, const std::string& why)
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

// Opens the data file and, with a second tray, the error file; the error's
// description when one of them fails.
std::optional<std::string> openBoth(const Program& p, OutputFiles& files, RecordFile::Mode mode,
                                    Operator& op)
{
    std::optional<std::string> err = files.data.open(p.state.DosyaAdi, mode);
    const bool tray = p.settings.CiftCikisTepsisi == 1;
    std::filesystem::path errorFile = p.state.DosyaAdi;
    errorFile += ".hat";
    if (tray && !err) err = files.error.open(errorFile, mode);
    showErrorCounter(op, tray);
    return err;
}

struct ReadBack {
    int32_t lines = 0;
    std::string last;
    bool lastCut = false; // the file ends inside a line: what a crash or a full disk leaves
};

// Reads an existing data file in large blocks: counts its lines, collects the kind "G"
// values into the known-values list, and keeps the last line (only the last line's
// values and counters survive the read-back, so only it is split in full).
ReadBack readBack(Program& p, const std::filesystem::path& path)
{
    ReadBack rb;
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return rb;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return rb;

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
        const auto records = static_cast<size_t>(st.st_size) / (offset + 2);
        auto& known = p.tables.KayitliDegerler;
        known.reserve(known.size() + std::min<size_t>(records * gFields.size(), size_t{1} << 22));
    }

    std::string key;
    auto handle = [&](std::string_view line) {
        ++rb.lines;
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
    for (;;) {
        const ssize_t got = ::read(fd, buf.data(), buf.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        lastByte = buf[static_cast<size_t>(got) - 1];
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
    ::close(fd);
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
        if (kindLetter(p.layout, i) == 'R')
            p.tables.ArtanNumara.set(i, nextCounterFromRecord(p.tables.AlanDegeri[i]));
}

} // namespace

std::optional<std::string> RecordFile::open(const std::filesystem::path& path, Mode mode)
{
    close();
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == Mode::Append ? O_APPEND : O_TRUNC);
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) return errorText(errno);
    m_fd = fd;
    return std::nullopt;
}

std::optional<std::string> RecordFile::writeLine(std::string_view line)
{
    if (m_fd < 0) return errorText(EBADF);
    std::string out;
    out.reserve(line.size() + 2);
    out.append(line);
    out.append("\r\n");
    struct stat st{};
    const bool sized = ::fstat(m_fd, &st) == 0;
    if (sized && S_ISREG(st.st_mode) && beyondFileSizeLimit(st, out.size())) return errorText(EFBIG);
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::write(m_fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : EIO;
            // Never leave part of a line behind: the file ends with its last whole record.
            if (done > 0 && sized && S_ISREG(st.st_mode)) {
                if (::ftruncate(m_fd, st.st_size) != 0) { /* the error below says enough */ }
            }
            return errorText(err);
        }
        done += static_cast<size_t>(n);
    }
    return std::nullopt;
}

void RecordFile::close()
{
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

bool knownValueHas(const Program& p, std::string_view value)
{
    return p.tables.KayitliDegerler.contains(upper(value));
}

void knownValueAdd(Program& p, std::string_view value)
{
    p.tables.KayitliDegerler.insert(upper(value));
}

size_t recordWidth(const Layout& layout, int field)
{
    const double w = roundHalfEven(leadingNumber(layout.KayitUzunlugu[field]));
    if (!(w > 0)) return 0;
    return w > 1e9 ? size_t{1000000000} : static_cast<size_t>(w);
}

void DosyalariAc(Program& p, Operator& op, OutputFiles& files)
{
    std::error_code ec;
    if (!std::filesystem::exists(p.state.DosyaAdi, ec)) {
        if (auto err = openBoth(p, files, RecordFile::Mode::Replace, op))
            endProgram(op, files, 1, *err);
        p.state.KagitSayisi = 0;
    } else {
        const ReadBack rb = readBack(p, p.state.DosyaAdi);
        splitIntoFields(p, rb.last);
        p.state.KagitSayisi = rb.lines;
        op.setText("Label8", lastRecordPanelText(p.layout, rb.last));
        op.setText("Label14", decimalText(rb.lines));
        if (rb.lastCut) op.message(kLastLineCut + decimalText(rb.lines) + ". sat\xFDr");
        const Answer a = op.question(std::string(kAppendQuestion1) + decimalText(rb.lines) + "\r" +
                                         kAppendQuestion2,
                                     Buttons::YesNoCancel, Icon::Stop);
        if (a == Answer::Yes) {
            if (auto err = openBoth(p, files, RecordFile::Mode::Append, op))
                endProgram(op, files, 2, *err);
            files.appending = true;
            // The cut line is kept and ended, so that the next record starts a line of
            // its own instead of being joined to it.
            if (rb.lastCut)
                if (auto err = files.data.writeLine({})) endProgram(op, files, 2, *err);
        } else if (a == Answer::No) {
            if (auto err = openBoth(p, files, RecordFile::Mode::Replace, op))
                endProgram(op, files, 3, *err);
            p.state.KagitSayisi = 0;
        } else {
            files.closeAll();
            throw ProgramEnd{"Cancel to the append question"};
        }
    }
    op.setText("Label2(0)", decimalText(p.state.KagitSayisi));
    op.setText("Label2(3)", decimalText(p.state.HataliSayisi));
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
        op.message(writeErrorText(std::nullopt, *err));
        return false;
    }
    display.finish(op);
    ++p.state.KagitSayisi;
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
        ++p.state.HataliSayisi;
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
