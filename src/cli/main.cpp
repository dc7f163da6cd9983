// tarvel-run: one reading run on the terminal, exactly as the Read command runs it.
//
//   tarvel-run [--folder DIR] [--layout NAME] [--data FILE] [--answers FILE]
//              [--replay FILE] [--no-capture]
//
// --replay FILE reads the sheets of a capture instead of the reader's; --no-capture
// keeps no capture of the run.
// Exit status: 0 the run ended, 1 the program would have ended, 2 bad usage, missing
// layout, no data file, or a data file that another run holds or that is no regular
// file (the run is refused before it starts: no closing line), 3 the answers ran out.
#include "cli/terminal_operator.h"
#include "common/file_names.h"
#include "common/program_end.h"
#include "common/text1254.h"
#include "run/reading_run.h"
#include "run/replay_link.h"
#include "run/standard_reader_link.h"
#include "settings/settings_file.h"

#include <QCoreApplication>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <unistd.h>

namespace {

constexpr int kIdle = 0, kProgramEnded = 1, kUsage = 2, kAnswersRanOut = 3;

const char* const kUsageText =
    "usage: tarvel-run [--folder DIR] [--layout NAME] [--data FILE] [--answers FILE]\n"
    "                  [--replay FILE] [--no-capture]\n";

struct Options {
    std::optional<std::string> folder, layout, data, answers, replay;
    bool noCapture = false;
};

std::optional<Options> parse(int argc, char** argv)
{
    Options o;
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
                                                              : nullptr;
        if (!slot || i + 1 >= argc || slot->has_value()) return std::nullopt;
        *slot = argv[++i];
    }
    return o;
}

std::filesystem::path executableFolder(const char* argv0)
{
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return self.parent_path();
    return std::filesystem::absolute(argv0, ec).parent_path();
}

void summary(const tarvel::Program& p)
{
    std::cout << "sheets=" << p.state.OkunanSayisi << " records=" << p.state.KagitSayisi
              << " errors=" << p.state.HataliSayisi << std::endl;
}

int run(tarvel::Program& p, tarvel::Operator& op, tarvel::ReaderLink& link, const std::filesystem::path& layout,
        const std::optional<std::filesystem::path>& data)
{
    try {
        const tarvel::ReadResult r = tarvel::ReadCommand(p, op, link, layout, data);
        if (r != tarvel::ReadResult::RunEnded) return kUsage;
        summary(p);
        return kIdle;
    } catch (const tarvel::ProgramEnd&) {
        summary(p);
        return kProgramEnded;
    } catch (const tarvel::AnswersExhausted&) {
        std::cerr << "tarvel-run: no answer left" << std::endl;
        summary(p);
        return kAnswersRanOut;
    }
}

// The run with the capture's sheets standing for the reader and its reading facts for
// the settings. A capture that cannot be read or a layout it cannot serve is refused
// before the run starts (and a data file that is the capture itself by the link).
int replay(tarvel::Program& p, tarvel::Operator& op, const std::filesystem::path& capture,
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
    const std::optional<Options> o = parse(argc, argv);
    if (!o) {
        std::cerr << kUsageText;
        return kUsage;
    }
    std::error_code ec;
    const std::filesystem::path start = std::filesystem::current_path(ec);
    std::filesystem::path folder = o->folder ? std::filesystem::absolute(*o->folder, ec)
                                             : executableFolder(argv[0]);
    if (!std::filesystem::is_directory(folder, ec)) {
        std::cerr << "tarvel-run: no such folder: " << folder.string() << "\n" << kUsageText;
        return kUsage;
    }
    std::ifstream answersFile;
    if (o->answers) {
        answersFile.open(std::filesystem::absolute(*o->answers, ec));
        if (!answersFile) {
            std::cerr << "tarvel-run: cannot read the answers file " << *o->answers << "\n";
            return kUsage;
        }
    }
    // The data file is named relative to the folder tarvel-run was started in.
    std::optional<std::filesystem::path> data;
    if (o->data) data = std::filesystem::absolute(*o->data, ec);

    // The serial port layer runs on Qt Core.
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);

    tarvel::Program p;
    p.folder = folder;
    tarvel::SettingsRead settings = tarvel::readSettingsFile(folder / "sekonic.ini");
    p.settings = std::move(settings.settings);
    // A layout name is a file name: taken as typed, like the data file; the one kept in
    // the settings file is a Windows-1254 text.
    const std::filesystem::path layout =
        o->layout ? std::filesystem::path(*o->layout) : tarvel::textName(p.settings.Combo1);

    std::istream& in = o->answers ? static_cast<std::istream&>(answersFile) : std::cin;
    tarvel::TerminalOperator op(in, std::cerr, !o->answers && ::isatty(STDIN_FILENO), start);
    if (!settings.problem.empty()) op.message(settings.problem, tarvel::Icon::Exclamation);
    if (o->replay) return replay(p, op, start / *o->replay, layout, data);
    tarvel::StandardReaderLink link(p, op);
    link.setCapture(!o->noCapture);
    return run(p, op, link, layout, data);
}

