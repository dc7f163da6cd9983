// tarvel-run: one reading run on the terminal, exactly as the Read command runs it.
//
//   tarvel-run [--folder DIR] [--layout NAME] [--data FILE] [--answers FILE]
//              [--replay FILE] [--no-capture]
//   tarvel-run --levels FILE.cap [--folder DIR] [--layout NAME] [--key FIELD] [--html OUT]
//
// --replay FILE reads the sheets of a capture instead of the reader's; --no-capture
// keeps no capture of the run. --levels prints the levels report of a capture (and
// with --html writes it as a page); it reads the capture only: exit 0, or 2 when the
// capture, the layout or the key cannot be used.
// Exit status: 0 the run ended, 1 the program would have ended, 2 bad usage, missing
// layout, no data file, or a data file that another run holds or that is no regular
// file (the run is refused before it starts: no closing line), 3 the answers ran out.
#include "cli/terminal_operator.h"
#include "common/file_names.h"
#include "common/program_end.h"
#include "common/text1254.h"
#include "levels/levels_command.h"
#include "link/serial/system_serial_port.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/executable_folder.h"
#include "platform/program_folder.h"
#include "readers/replay_link.h"
#include "readers/standard_reader_link.h"
#include "run/reading_run.h"
#include "settings/settings_file.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <vector>

namespace {

constexpr int kIdle = 0, kProgramEnded = 1, kUsage = 2, kAnswersRanOut = 3;

const char* const kUsageText =
    "usage: tarvel-run [--folder DIR] [--layout NAME] [--data FILE] [--answers FILE]\n"
    "                  [--replay FILE] [--no-capture]\n"
    "       tarvel-run --levels FILE.cap [--folder DIR] [--layout NAME] [--key FIELD]\n"
    "                  [--html OUT]\n";

struct Options {
    std::optional<std::string> folder, layout, data, answers, replay, levels, key, html;
    bool noCapture = false;
};

// A path given on the command line.
std::filesystem::path pathArgument(const std::string& text) { return tarvel::utf8Name(text); }

std::optional<Options> parse(const std::vector<std::string>& argv)
{
    Options o;
    const int argc = static_cast<int>(argv.size());
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--no-capture") {
            o.noCapture = true;
            continue;
        }
        std::optional<std::string>* slot = a == "--folder"    ? &o.folder
                                           : a == "--layout"  ? &o.layout
                                           : a == "--data"    ? &o.data
                                           : a == "--answers" ? &o.answers
                                           : a == "--replay"  ? &o.replay
                                           : a == "--levels"  ? &o.levels
                                           : a == "--key"     ? &o.key
                                           : a == "--html"    ? &o.html
                                                              : nullptr;
        if (!slot || i + 1 >= argc || slot->has_value()) return std::nullopt;
        *slot = argv[++i];
    }
    // The report reads a capture and runs nothing: the run's options do not go with it,
    // nor its own without it.
    const bool report = o.levels.has_value();
    if (report && (o.data || o.answers || o.replay || o.noCapture)) return std::nullopt;
    if (!report && (o.key || o.html)) return std::nullopt;
    return o;
}

std::filesystem::path executableFolder(const char* argv0)
{
    const std::filesystem::path folder = tarvel::executableFolder();
    if (!folder.empty()) return folder;
    std::error_code ec;
    return std::filesystem::absolute(argv0, ec).parent_path();
}

// The end-of-run summary on standard error, then the numbers on standard output.
void summary(const tarvel::Program& p, tarvel::TerminalOperator& op)
{
    const tarvel::RunState& s = p.state;
    if (s.tally.started)
        op.note(tarvel::runSummaryText(s.tally, s.OkunanSayisi, p.settings.DurSayisi, p.settings.Lisan));
    std::cout << "sheets=" << p.state.OkunanSayisi << " records=" << p.state.KagitSayisi
              << " errors=" << p.state.HataliSayisi << std::endl;
}

int run(tarvel::Program& p, tarvel::TerminalOperator& op, tarvel::ReaderLink& link, const std::filesystem::path& layout,
        const std::optional<std::filesystem::path>& data, tarvel::TextOutput& err)
{
    try {
        const tarvel::ReadResult r = tarvel::ReadCommand(p, op, link, layout, data);
        if (r != tarvel::ReadResult::RunEnded) return kUsage;
        summary(p, op);
        return kIdle;
    } catch (const tarvel::ProgramEnd&) {
        summary(p, op);
        return kProgramEnded;
    } catch (const tarvel::AnswersExhausted&) {
        err.write("tarvel-run: no answer left\n");
        summary(p, op);
        return kAnswersRanOut;
    }
}

// The run with the capture's sheets standing for the reader and its reading facts for
// the settings. A capture that cannot be read or a layout it cannot serve is refused
// before the run starts (and a data file that is the capture itself by the link).
int replay(tarvel::Program& p, tarvel::TerminalOperator& op, const std::filesystem::path& capture,
           const std::filesystem::path& layout, const std::optional<std::filesystem::path>& data,
           tarvel::TextOutput& err)
{
    tarvel::ReplayReaderLink link(p, op, capture);
    if (!link.open()) return kUsage;
    const tarvel::ReplaySettings facts(p.settings, link.head());
    if (!tarvel::replayLayoutFits(p, op, link.head(), layout)) return kUsage;
    return run(p, op, link, layout, data, err);
}

// Said in both languages: the settings, and with them the operator's language, are not
// read yet.
void bothLanguages(tarvel::TextOutput& err, const std::string& turkish, const std::string& english)
{
    err.write("tarvel-run: " + turkish + "\n" + "tarvel-run: " + english + "\n");
}

std::string shown(const std::filesystem::path& name) { return tarvel::nameUtf8(name); }

// A folder that is no program folder (no settings file, no layout) is named, with the
// way to give another, before the run goes on with the defaults.
void sayWhenNoProgramFolder(const std::filesystem::path& folder, tarvel::TextOutput& err)
{
    std::error_code ec;
    if (std::filesystem::exists(folder / "sekonic.ini", ec)) return;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (tarvel::upperNameUtf8(shown(entry.path().extension())) == ".FMT") return;
    bothLanguages(err,
                  "Program klasöründe ayar dosyası (sekonic.ini) ve form dosyası (.fmt) yok: " + shown(folder) +
                      "\n            Başka bir klasör için: tarvel-run --folder KLASÖR",
                  "No settings file (sekonic.ini) and no layout file (.fmt) in the program folder: " + shown(folder) +
                      "\n            For another folder: tarvel-run --folder FOLDER");
}

// How the run ended, for an operator whose console closes with the program.
std::string ending(int status)
{
    switch (status) {
    case kIdle: return "Okuma sona erdi. / The reading run has ended.";
    case kProgramEnded: return "Program sona erdi. / The program has ended.";
    case kAnswersRanOut: return "Cevaplar bitti. / No answer left.";
    default: return "Okuma başlamadı. / No reading run was started.";
    }
}

int tarvelRun(int argc, char** argv, tarvel::TextOutput& err, tarvel::LineInput& console);

} // namespace

int main(int argc, char** argv)
{
    // Known before the run: a console made for this process alone closes with it, so the
    // operator who started it by a double click is told how it ended and closes it.
    const bool ownConsole = tarvel::consoleOwnedAlone();
    const std::unique_ptr<tarvel::TextOutput> err = tarvel::standardError();
    const std::unique_ptr<tarvel::LineInput> console = tarvel::standardInput();
    const int status = tarvelRun(argc, argv, *err, *console);
    if (ownConsole) {
        err->write("\n" + ending(status) + "\nKapatmak için Enter'a basın. / Press Enter to close.\n");
        console->readLine();
    }
    return status;
}

namespace {

int tarvelRun(int argc, char** argv, tarvel::TextOutput& err, tarvel::LineInput& console)
{
    const std::optional<Options> o = parse(tarvel::commandLineArguments(argc, argv));
    if (!o) {
        err.write(kUsageText);
        return kUsage;
    }
    std::error_code ec;
    const std::filesystem::path start = std::filesystem::current_path(ec);
    std::filesystem::path folder = o->folder ? std::filesystem::absolute(pathArgument(*o->folder), ec)
                                             : tarvel::defaultProgramFolder(executableFolder(argv[0]));
    if (!std::filesystem::is_directory(folder, ec)) {
        bothLanguages(err, "Program klasörü bulunamadı: " + shown(folder),
                      "The program folder was not found: " + shown(folder));
        err.write("tarvel-run: no such folder: " + shown(folder) + "\n" + kUsageText);
        return kUsage;
    }
    std::ifstream answersFile;
    if (o->answers) {
        const std::filesystem::path answersPath = std::filesystem::absolute(pathArgument(*o->answers), ec);
        answersFile.open(answersPath);
        if (!answersFile) {
            bothLanguages(err, "Cevap dosyası okunamadı: " + shown(answersPath),
                          "cannot read the answers file " + shown(answersPath));
            return kUsage;
        }
    }
    // The data file is named relative to the folder tarvel-run was started in.
    std::optional<std::filesystem::path> data;
    if (o->data) data = std::filesystem::absolute(pathArgument(*o->data), ec);

    const tarvel::SystemSerialRuntime serialRuntime(argv[0]);

    tarvel::Program p;
    p.folder = folder;
    tarvel::SettingsRead settings = tarvel::readSettingsFile(folder / "sekonic.ini");
    p.settings = std::move(settings.settings);
    // A layout name is a file name: taken as typed, like the data file; the one kept in
    // the settings file is a Windows-1254 text.
    const std::filesystem::path layout = o->layout ? pathArgument(*o->layout) : tarvel::textName(p.settings.Combo1);

    if (o->levels) {
        // Messages only: the report asks nothing.
        std::istringstream none;
        tarvel::StreamLineInput noAnswers(none);
        tarvel::TerminalOperator op(noAnswers, err, start);
        if (!settings.problem.empty()) op.message(settings.problem, tarvel::Icon::Exclamation);
        tarvel::LevelsRequest request;
        request.capture = start / pathArgument(*o->levels);
        request.layoutName = layout;
        request.key = o->key;
        if (o->html) request.page = start / pathArgument(*o->html);
        return tarvel::runLevelsReport(p, op, request, &std::cout) ? kIdle : kUsage;
    }
    tarvel::StreamLineInput fileAnswers(answersFile);
    tarvel::LineInput& in = o->answers ? static_cast<tarvel::LineInput&>(fileAnswers) : console;
    tarvel::TerminalOperator op(in, err, start);
    if (!settings.problem.empty()) op.message(settings.problem, tarvel::Icon::Exclamation);
    if (o->replay) return replay(p, op, start / pathArgument(*o->replay), layout, data, err);
    if (!o->layout) sayWhenNoProgramFolder(folder, err);
    tarvel::StandardReaderLink link(p, op);
    link.setCapture(!o->noCapture);
    return run(p, op, link, layout, data, err);
}

} // namespace
