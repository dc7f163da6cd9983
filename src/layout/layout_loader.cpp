#include "layout/layout_loader.h"

#include "common/numbers.h"
#include "common/text1254.h"
#include "common/textutil.h"
#include "edition.h"
#include "platform/os_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <variant>

namespace tarvel {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr int kMaxPieces = 80;
constexpr int kTwipsPerCell = 30;
constexpr int kMirrorMargin = 150; // twips: a mirrored point is drawn this far from the edge
constexpr Rgb kPreviewColour{128, 0, 128};

// Real layouts are a few kilobytes (500 fields at most); a file far beyond that is
// refused before it is read whole.
constexpr uint64_t kLayoutFileLimit = uint64_t{16} << 20;

std::variant<std::string, FileError> readLayoutFile(const std::filesystem::path& file)
{
    return readWholeFile(file, kLayoutFileLimit);
}

bool isPureAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Layouts are Windows-1254. One saved by an editor as UTF-8 (without a mark) reads
// the same once converted; text that is not valid UTF-8 is already single-byte.
std::string toCp1254(std::string bytes)
{
    if (!isPureAscii(bytes) && isValidUtf8(bytes)) return utf8ToCp1254(bytes);
    return bytes;
}

// The values of a line, each closed by "=": value k (1-based) is values[k-1]. A line
// that ends early leaves the later values empty. After the tenth "=" the rest of the
// line is one text, "=" included.
struct Values {
    static constexpr int kCount = 10;
    std::array<std::string_view, kCount> v{};
    std::string_view rest;

    std::string_view operator[](int k) const { return v[static_cast<size_t>(k - 1)]; }
};

Values splitValues(std::string_view line, int count)
{
    Values out;
    size_t pos = 0;
    for (int k = 0; k < count; ++k) {
        const size_t eq = line.find('=', pos);
        if (eq == std::string_view::npos) {
            out.v[static_cast<size_t>(k)] = line.substr(pos);
            return out;
        }
        out.v[static_cast<size_t>(k)] = line.substr(pos, eq - pos);
        pos = eq + 1;
    }
    out.rest = line.substr(pos);
    return out;
}

// "At least two digits": one character gets a leading "0".
std::string twoDigits(int64_t n)
{
    std::string t = decimalText(n);
    if (t.size() < 2) t.insert(t.begin(), '0');
    return t;
}

// A number kept in a text table: whole numbers as plain digits, fractions and anything
// beyond as the general form, so that reading it back gives the same number.
std::string numberText(double n)
{
    if (std::fabs(n) < 1e15 && n == std::trunc(n)) return decimalText(static_cast<int64_t>(n));
    std::array<char, 32> buf{};
    std::snprintf(buf.data(), buf.size(), "%.15g", n);
    return buf.data();
}

// The usual one to four plain digits, read directly; anything else goes through the
// full reading rules.
std::optional<int16_t> plainDigits(std::string_view text)
{
    if (text.empty() || text.size() > 4) return std::nullopt;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return static_cast<int16_t>(v);
}

// "integer": a value beyond 16 bits gives nothing.
std::optional<int16_t> int16Of(std::string_view text)
{
    if (auto v = plainDigits(text)) return v;
    return textToInt16(text);
}

// "number": the leading numeric part, rounded, halves to the even neighbour.
double number(std::string_view text)
{
    if (auto v = plainDigits(text)) return *v;
    return roundHalfEven(leadingNumber(text));
}

void setInt16(PerField<int16_t>& table, int i, std::string_view text)
{
    if (auto v = int16Of(text)) table.set(i, *v);
}

// The threshold is kept as hexadecimal text; a value that is no number leaves the
// threshold as it was.
void readThreshold(std::string_view text, std::string& KoyulukEsigi)
{
    const auto n = wholeNumber(text);
    if (!n) return;
    if (auto v = toInt32(*n)) KoyulukEsigi = hexText(*v);
}

bool hasNonBlank(std::string_view text) { return text.find_first_not_of(' ') != std::string_view::npos; }

int floorDiv(int a, int b)
{
    int q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
int ceilDiv(int a, int b) { return -floorDiv(-a, b); }

// The cells of one rectangle, as points in twips; mirrored in both directions for a
// sheet read the other way round. Only cells whose point lies on the picture are
// visited, so a rectangle of absurd size costs no more than the picture holds.
void plotArea(const PreviewArea& a, bool mirrored, Rgb colour, Operator& op)
{
    const int width = op.previewWidthTwips();
    const int height = op.previewHeightTwips();
    if (width < 0 || height < 0) return;
    const int shift = mirrored ? -kMirrorMargin : 0;
    // Visible: 0 <= 30*c (+ shift) <= size, for the unmirrored and the mirrored form alike.
    const int colLo = ceilDiv(shift, kTwipsPerCell);
    const int colHi = floorDiv(width + shift, kTwipsPerCell);
    const int rowLo = ceilDiv(shift, kTwipsPerCell);
    const int rowHi = floorDiv(height + shift, kTwipsPerCell);
    const int r0 = std::max(a.v1, rowLo), r1 = std::min(a.v2, rowHi);
    const int c0 = std::max(a.v3, colLo), c1 = std::min(a.v4, colHi);
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            if (mirrored)
                op.plot(width - kTwipsPerCell * c - kMirrorMargin, height - kTwipsPerCell * r - kMirrorMargin, colour);
            else op.plot(kTwipsPerCell * c, kTwipsPerCell * r, colour);
        }
    }
}

// The older edition takes a layout saved with a UTF-16 byte-order mark: the mark's two
// bytes (read as "\xFF\xFE" in the code page) are dropped from line 1, which is then
// read as usual.
std::string_view headerLine(std::string_view line)
{
    if constexpr (kOlderEdition)
        if (line.starts_with("\xFF\xFE")) line.remove_prefix(2);
    return line;
}

// Texts of the refusals.
std::string refusalUtf8Mark()
{
    return "Form dosyası UTF-8 biçiminde kaydedilmiş, okunamaz.\r"
           "Dosyayı ANSI (Windows-1254) biçiminde kaydedip yeniden deneyin."_cp;
}
std::string refusalUnreadable(FileFault fault)
{
    if (fault == FileFault::NotRegular)
        return "Form dosyası bir dosya değil (bir klasör ya da özel bir dosya), okunamaz."_cp;
    if (fault == FileFault::TooLarge)
        return "Form dosyası çok büyük, okunamaz. Form dosyaları 16 MB'den küçük olmalıdır."_cp;
    return "Form dosyası okunamadı."_cp;
}

void loadField(int i, std::string_view line, Layout& L, const WindowHook& window)
{
    const Values v = splitValues(line, Values::kCount);

    // Value 1: a leading "/" marks a field on the back of the sheet.
    std::string_view v1 = v[1];
    const bool back = !v1.empty() && v1.front() == '/';
    if (back) {
        v1.remove_prefix(1);
        if (L.ArkaYuzBasi == 0) L.ArkaYuzBasi = static_cast<int16_t>(i);
    }
    setInt16(L.x1, i, v1);
    setInt16(L.x2, i, v[2]);
    setInt16(L.y1, i, v[3]);
    setInt16(L.y2, i, v[4]);

    // Value 6: shape letter, then the spacing as a number in the next two characters.
    const std::string_view v6 = v[6];
    L.Dizilis.set(i, upper(safeMid(v6, 0, 1)));
    const std::string& shape = L.Dizilis[i];
    std::string rowSpacing = "01", colSpacing = "01";
    if (v6.size() > 1) {
        if (auto n = int16Of(safeMid(v6, 1, 2))) {
            const int16_t spacing = static_cast<int16_t>(*n + 1);
            L.Araligi.set(i, spacing);
            (shape == "D" ? rowSpacing : colSpacing) = twoDigits(spacing);
        }
    } else {
        L.Araligi.set(i, 0);
    }

    // The reading window: the rectangle as the reader takes it, read back at fixed places.
    std::string win;
    win.reserve(16);
    win += v1;
    win += twoDigits(int64_t{L.x2[i]} - L.x1[i] + 1);
    win += rowSpacing;
    win += v[3];
    win += twoDigits(int64_t{L.y2[i]} - L.y1[i] + 1);
    win += colSpacing;

    if (shape == "D") {
        L.Tip.set(i, "H");
        L.AlanUzunlugu.set(i, number(safeMid(win, 8, 2)));
    } else if (shape == "Y") {
        L.Tip.set(i, "T");
        L.AlanUzunlugu.set(i, number(safeMid(win, 2, 2)));
    } else if (shape == "K") {
        L.Tip.set(i, "K");
        L.AlanUzunlugu.set(i, 1);
    }
    const std::string recordWidth =
        L.Tip[i] == "H" ? numberText(L.AlanUzunlugu[i]) : numberText(number(safeMid(win, 2, 2)));
    if (back) win.insert(win.begin(), '/');
    // The reader gets the decoder letter of the shape, before the kind may change it.
    if (window) window(win, L.Tip[i]);
    L.Win.set(i, win);
    L.KayitUzunlugu.set(i, recordWidth);

    // Value 7: the characters, or pieces each closed by "~".
    const std::string_view harf = v[7];
    L.Harf.set(i, std::string(harf));
    if (harf.find('~') != std::string_view::npos) {
        size_t longest = 0, pos = 0;
        for (int piece = 0; piece < kMaxPieces; ++piece) {
            const size_t tilde = harf.find('~', pos);
            if (tilde == std::string_view::npos) break;
            longest = std::max(longest, tilde - pos);
            pos = tilde + 1;
        }
        L.EnUzunParca.set(i, decimalText(static_cast<int64_t>(longest)));
    }

    // Value 8: the kind; only capitals act here.
    const std::string_view kind = v[8];
    L.AlanTuru.set(i, std::string(kind));
    const char k = kind.empty() ? '\0' : kind.front();
    if (k == 'C' || k == 'N' || k == 'I') L.Tip.set(i, "C");
    if (k == 'M') L.Tip.set(i, "M");
    if (k == "İ"_cp[0] && shape == "Y") L.Tip.set(i, "C");
    if (k == "İ"_cp[0] && shape == "D") L.Tip.set(i, "M");
    if (k == 'F') L.KayitUzunlugu.set(i, "2");

    // Values 9 and 10: name and bounds; the label may follow after the tenth "=".
    if (!v[9].empty()) {
        // The bounds keep their fraction: rounded, 9.5 would let 10 pass.
        L.AltSinir.set(i, numberText(leadingNumber(v[9])));
        L.AlanAdi.set(i, std::string(v[9]));
    }
    if (!v[10].empty()) L.UstSinir.set(i, numberText(leadingNumber(v[10])));
    L.AlanEtiketi.set(i, std::string(v[10]));
    if (hasNonBlank(v.rest)) L.AlanEtiketi.set(i, std::string(v.rest));
}

} // namespace

std::variant<std::string, LayoutRefusal> layoutText(const std::filesystem::path& fmt_dosya)
{
    auto bytes = readLayoutFile(fmt_dosya);
    if (auto* err = std::get_if<FileError>(&bytes)) return LayoutRefusal{refusalUnreadable(err->fault)};
    std::string& content = std::get<std::string>(bytes);
    if (std::string_view(content).substr(0, kUtf8Mark.size()) == kUtf8Mark) return LayoutRefusal{refusalUtf8Mark()};
    return toCp1254(std::move(content));
}

LoadResult FmtYukle(const std::filesystem::path& fmt_dosya, Layout& layout, Operator& op, const WindowHook& window)
{
    const auto text = layoutText(fmt_dosya);
    if (const auto* refusal = std::get_if<LayoutRefusal>(&text)) {
        op.message(refusal->message, Icon::Exclamation);
        return LoadResult::Refused;
    }
    // The older edition prints into Picture3, which is always shown.
    if constexpr (!kOlderEdition) op.setVisible("Text14", true);
    loadLayoutText(std::get<std::string>(text), layout, window);
    return LoadResult::Loaded;
}

void loadLayoutText(std::string_view text, Layout& layout, const WindowHook& window)
{
    LineReader lines(text);
    std::string_view line;
    if (!lines.next(line)) line = {};
    const Values h = splitValues(headerLine(line), 6);
    if (auto n = textToInt16(trim(h[1]))) layout.CizgiSayisi = *n;
    if (auto n = textToInt32(h[2])) layout.SutunSayisi = *n;
    readThreshold(h[3], layout.KoyulukEsigi);
    layout.OkumaYonu = std::string(h[4]);
    layout.HataIsareti = h[5].empty() ? "*" : std::string(h[5]);
    layout.BosIsareti = h[6].empty() ? " " : std::string(h[6]);

    layout.ArkaYuzBasi = 0;
    layout.AlanSayisi = 0;
    // The tables hold 500 fields; lines beyond them are not loaded.
    while (layout.AlanSayisi < kFieldSlots && lines.next(line) && !line.empty()) {
        ++layout.AlanSayisi;
        loadField(layout.AlanSayisi, line, layout, window);
    }

    // Names padded to one width, so that values line up after ": ".
    size_t width = 0;
    for (int i = 1; i <= layout.AlanSayisi; ++i) width = std::max(width, layout.AlanAdi[i].size());
    for (int i = 1; i <= layout.AlanSayisi; ++i) {
        std::string& name = layout.AlanAdi.at(i);
        name.resize(std::max(width, name.size()), ' ');
        name += ": ";
    }
}

void FmtOnizle(const std::filesystem::path& folder, const std::filesystem::path& name, Layout& layout, Operator& op)
{
    op.clearPreview();
    const std::optional<std::filesystem::path> file = findLayoutFile(folder, name);
    if (!file) return;
    // A layout that the loader refuses is not drawn either.
    const auto text = layoutText(*file);
    if (!std::holds_alternative<std::string>(text)) return;
    LineReader lines(std::get<std::string>(text));

    std::string_view line;
    if (!lines.next(line)) line = {};
    const Values h = splitValues(headerLine(line), 4);
    readThreshold(h[3], layout.KoyulukEsigi);
    layout.OkumaYonu = std::string(h[4]);

    int entries = 0;
    while (lines.next(line) && !line.empty()) {
        const Values v = splitValues(line, 4);
        if (!v[1].empty() && v[1].front() == '/') continue; // back-side fields are not drawn
        if (entries >= kFieldSlots) continue;
        ++entries;
        PreviewArea& a = layout.OnizlemeAlani.at(entries);
        if (auto n = textToInt16(v[1])) a.v1 = *n;
        if (auto n = textToInt16(v[2])) a.v2 = *n;
        if (auto n = textToInt16(v[3])) a.v3 = *n;
        if (auto n = textToInt16(v[4])) a.v4 = *n;
    }
    layout.OnizlemeSayisi = static_cast<int16_t>(entries);

    for (int e = 1; e <= entries; ++e) plotField(layout, e, kPreviewColour, op);
}

void plotField(const Layout& layout, int field, Rgb colour, Operator& op)
{
    if (!PerField<PreviewArea>::inRange(field)) return;
    plotArea(layout.OnizlemeAlani[field], layout.OkumaYonu == "T", colour, op);
}

} // namespace tarvel
