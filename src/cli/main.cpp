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
#include "platform/executable_folder.h"
#include "platform/program_folder.h"
#include "readers/replay_link.h"
#include "readers/standard_reader_link.h"
#include "run/reading_run.h"
#include "settings/settings_file.h"

#ifdef _WIN32
// windows.h first, in a block of its own: shellapi.h needs what it defines.
#include <windows.h>

#include <io.h>
#include <shellapi.h>
#else
#include <QCoreApplication>
#include <unistd.h>
#endif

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

// The arguments as the system's own text: on Windows the wide command line in UTF-8
// (argv would hold them in the ANSI code page, losing what it cannot show).
std::vector<std::string> arguments(int argc, char** argv)
{
#ifdef _WIN32
    (void)argc;
    (void)argv;
    std::vector<std::string> out;
    int n = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &n)) {
        for (int i = 0; i < n; ++i) {
            const std::u8string u8 = std::filesystem::path(wide[i]).u8string();
            out.emplace_back(u8.begin(), u8.end());
        }
        LocalFree(wide);
    }
    return out;
#else
    return std::vector<std::string>(argv, argv + argc);
#endif
}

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

bool inputIsTerminal()
{
#ifdef _WIN32
    return _isatty(_fileno(stdin)) != 0;
#else
    return ::isatty(STDIN_FILENO) != 0;
#endif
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
        const std::optional<std::filesystem::path>& data)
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
        std::cerr << "tarvel-run: no answer left" << std::endl;
        summary(p, op);
        return kAnswersRanOut;
    }
}

// The run with the capture's sheets standing for the reader and its reading facts for
// the settings. A capture that cannot be read or a layout it cannot serve is refused
// before the run starts (and a data file that is the capture itself by the link).
int replay(tarvel::Program& p, tarvel::TerminalOperator& op, const std::filesystem::path& capture,
           const std::filesystem::path& layout, const std::optional<std::filesystem::path>& data)
{
    tarvel::ReplayReaderLink link(p, op, capture);
    if (!link.open()) return kUsage;
    const tarvel::ReplaySettings facts(p.settings, link.head());
    if (!tarvel::replayLayoutFits(p, op, link.head(), layout)) return kUsage;
    return run(p, op, link, layout, data);
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> o = parse(arguments(argc, argv));
    if (!o) {
        std::cerr << kUsageText;
        return kUsage;
    }
    std::error_code ec;
    const std::filesystem::path start = std::filesystem::current_path(ec);
    std::filesystem::path folder = o->folder ? std::filesystem::absolute(pathArgument(*o->folder), ec)
                                             : tarvel::defaultProgramFolder(executableFolder(argv[0]));
    if (!std::filesystem::is_directory(folder, ec)) {
        const std::u8string shown = folder.u8string();
        std::cerr << "tarvel-run: no such folder: " << std::string(shown.begin(), shown.end()) << "\n" << kUsageText;
        return kUsage;
    }
    std::ifstream answersFile;
    if (o->answers) {
        answersFile.open(std::filesystem::absolute(pathArgument(*o->answers), ec));
        if (!answersFile) {
            std::cerr << "tarvel-run: cannot read the answers file " << *o->answers << "\n";
            return kUsage;
        }
    }
    // The data file is named relative to the folder tarvel-run was started in.
    std::optional<std::filesystem::path> data;
    if (o->data) data = std::filesystem::absolute(pathArgument(*o->data), ec);

#ifndef _WIN32
    // The Linux serial port layer runs on Qt Core.
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);
#endif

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
        tarvel::TerminalOperator op(none, std::cerr, false, start);
        if (!settings.problem.empty()) op.message(settings.problem, tarvel::Icon::Exclamation);
        tarvel::LevelsRequest request;
        request.capture = start / pathArgument(*o->levels);
        request.layoutName = layout;
        request.key = o->key;
        if (o->html) request.page = start / pathArgument(*o->html);
        return tarvel::runLevelsReport(p, op, request, &std::cout) ? kIdle : kUsage;
    }
    std::istream& in = o->answers ? static_cast<std::istream&>(answersFile) : std::cin;
    tarvel::TerminalOperator op(in, std::cerr, !o->answers && inputIsTerminal(), start);
    if (!settings.problem.empty()) op.message(settings.problem, tarvel::Icon::Exclamation);
    if (o->replay) return replay(p, op, start / pathArgument(*o->replay), layout, data);
    tarvel::StandardReaderLink link(p, op);
    link.setCapture(!o->noCapture);
    return run(p, op, link, layout, data);
}
