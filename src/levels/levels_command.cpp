/*
 * Carries out a levels report as the operator asks for it. runLevelsReport opens the capture,
 * finds the layout in the program folder, checks that the capture can serve that layout, and loads
 * the layout into p.layout. It then resolves the optional key field, refuses a page path that
 * names the capture itself, builds the report, and prints it and/or writes the HTML page.
 * writeLevelsPageFor derives the capture and page paths from a data file and calls runLevelsReport
 * without text output. Every refusal shows a message first.
 */
#include "levels/levels_command.h"

#include "common/cp1254.h"
#include "common/numbers.h"
#include "common/text1254.h"
#include "common/textutil.h"
#include "cycles/decode_context.h"
#include "layout/layout_files.h"
#include "layout/layout_loader.h"
#include "levels/levels_output.h"
#include "levels/levels_report.h"
#include "platform/os_file.h"
#include "readers/capture_link.h"
#include "readers/replay_link.h"
#include "run/output_files.h"

namespace tarvel {

namespace {

// Turns a code-page-1254 literal into std::string so it can be joined with + to other texts.
std::string text(const char* cp) { return cp; }

std::string shown(const std::filesystem::path& path)
{
    const std::u8string u = path.u8string();
    // Paths are shown in messages as code page 1254, converted from their UTF-8 form.
    return utf8ToCp1254(std::string(u.begin(), u.end()));
}

// The field a key names: its number, or its name as the layout writes it (letter case
// aside).
int keyFieldOf(const Layout& layout, const std::string& key)
{
    // The key arrives as UTF-8 and is matched in code page 1254, trimmed.
    const std::string wanted = trim(utf8ToCp1254(key));
    if (const std::optional<double> n = wholeNumber(wanted)) {
        const double k = roundHalfEven(*n);
        // A number is taken only if it is whole and within 1..AlanSayisi. "2.5" rounds to 2, which
        // differs from 2.5, and "0" is out of range; both fall through to name matching.
        if (k == *n && k >= 1 && k <= layout.AlanSayisi) return static_cast<int>(k);
    }
    for (int i = 1; i <= layout.AlanSayisi; ++i) {
        std::string name = layout.AlanAdi[i];
        // A trailing ": " is dropped from the layout's name, so "Ad: " matches the key "ad".
        if (name.size() >= 2 && name.compare(name.size() - 2, 2, ": ") == 0) name.resize(name.size() - 2);
        // An empty key never matches a name.
        if (!wanted.empty() && equalsIgnoreCase(trim(name), wanted)) return i;
    }
    return 0;
}

} // namespace

bool runLevelsReport(Program& p, Operator& op, const LevelsRequest& request, std::ostream* out)
{
    const bool english = p.settings.Lisan == 1;
    CaptureReader reader;
    if (const std::optional<FileError> err = reader.open(request.capture)) {
        op.message(shown(request.capture) + text(" bir okuma kaydı değil ("_cp) + err->description + ").",
                   Icon::Exclamation);
        return false;
    }
    const CaptureHead head = reader.head();
    const std::optional<std::filesystem::path> layoutFile = findLayoutFile(p.folder, request.layoutName);
    if (!layoutFile) {
        op.message(text(english ? "File not found. Please select another one or create a new one"
                                : "Dosya bulunamadı. Lütfen başka dosya ismi girin ya da yeni form hazırlayınız."_cp),
                   Icon::Exclamation);
        return false;
    }
    // The replay check comes before the load, so a refused layout never replaces p.layout.
    if (!replayLayoutFits(p, op, head, request.layoutName)) return false;
    if (FmtYukle(*layoutFile, p.layout, op, {}) == LoadResult::Refused) return false;

    LevelsOptions options;
    if (request.key) {
        options.keyField = keyFieldOf(p.layout, *request.key);
        if (options.keyField == 0) {
            op.message(text("Formda böyle bir alan yok: "_cp) + utf8ToCp1254(*request.key), Icon::Exclamation);
            return false;
        }
    }
    if (request.page) {
        std::error_code ec;
        // With an error_code, a page that does not exist yet compares as not equivalent without
        // throwing; only an existing path that is the capture itself is refused.
        if (std::filesystem::equivalent(*request.page, request.capture, ec)) {
            op.message(text("Sayfa okuma kaydının yerine yazılamaz: "_cp) + shown(*request.page), Icon::Exclamation);
            return false;
        }
    }

    LevelsReport report;
    std::string why;
    // decodeContext(p) is taken here, after the layout has been loaded into p.
    if (!buildLevelsReport(request.capture, p.layout, decodeContext(p), options, report, why)) {
        op.message(shown(request.capture) + text(" bir okuma kaydı değil ("_cp) + why + ").", Icon::Exclamation);
        return false;
    }
    const std::u8string name = request.layoutName.u8string();
    // The UTF-8 bytes of the layout name are copied unchanged into the report.
    report.layoutName.assign(name.begin(), name.end());
    if (out) printLevelsReport(*out, report, english);
    if (request.page) {
        // The page is written only after the report has been built, replacing any earlier file
        // whole.
        if (const std::optional<FileError> err = replaceWholeFile(*request.page, levelsPage(report, english))) {
            op.message(text("Sayfa yazılamadı: "_cp) + shown(*request.page) + '\r' + err->description,
                       Icon::Exclamation);
            return false;
        }
    }
    return true;
}

std::filesystem::path levelsPageNameOf(const std::filesystem::path& DosyaAdi)
{
    // The page path is the capture's path with ".html" appended.
    std::filesystem::path page = capturePathOf(DosyaAdi);
    page += ".html";
    return page;
}

std::optional<std::filesystem::path> writeLevelsPageFor(Program& p, Operator& op, const std::filesystem::path& DosyaAdi,
                                                        const std::filesystem::path& layoutName)
{
    LevelsRequest request;
    request.capture = capturePathOf(DosyaAdi);
    request.layoutName = layoutName;
    request.page = levelsPageNameOf(DosyaAdi);
    std::error_code ec;
    // A missing capture is reported here, before runLevelsReport would fail on it with a less
    // direct message.
    if (!std::filesystem::exists(request.capture, ec)) {
        op.message(text("Bu veri dosyasının okuma kaydı yok: "_cp) + shown(request.capture), Icon::Exclamation);
        return std::nullopt;
    }
    // No stream is passed, so only the page is written.
    if (!runLevelsReport(p, op, request, nullptr)) return std::nullopt;
    return request.page;
}

} // namespace tarvel
