// The serial link stays in step: tarvel-run against tarvel-reader-sim's fault options,
// each at three line speeds. Whatever the reader sends that no command asked for, the
// data and error files hold only records that a run without the fault also writes;
// a run the reader ended says so, naming the sheet.
#include "robust_support.h"

#include <algorithm>
#include <memory>

namespace tarvel::robust {
namespace {

using namespace std::chrono_literals;

// The serial fixture's layout without its counter: a record then names its sheet alone
// (NO and the answers), and stays the same when an earlier sheet gets none.
std::string stepLayout()
{
    std::string fmt = readFile(fixtures() / "serial" / "ROBUST.fmt");
    const size_t sira = fmt.find("01=01=05=10");
    fmt.erase(sira, fmt.find('\n', sira) + 1 - sira);
    return fmt;
}

// A second output tray: sheet 4 reports 9 timing lines and goes to the error file.
const std::string kSettings = "0\r\n0\r\n1\r\n0\r\n0\r\ndat\r\n00\r\n0\r\n\r\n0\r\n100\r\n";
constexpr int kSheets = 6;
constexpr int kFaultySheet = 4;

std::string stepDeck()
{
    std::string deck;
    for (int n = 1; n <= kSheets; ++n) {
        std::string sheet = sheetText(n);
        if (n == kFaultySheet) sheet.replace(sheet.find("lines 10"), 8, "lines 9");
        deck += sheet;
    }
    return deck;
}

struct Outcome {
    int status = -1;
    std::string err;
    std::vector<std::string> data, errors; // sorted: compared as multisets
};

// Runs each simulator option list against its own folder, side by side (each run
// spends its time waiting for the simulated reader), at most `batch` at a time.
std::vector<Outcome> runAll(const std::vector<std::vector<std::string>>& simOptions,
                            const std::vector<std::string>& answers, size_t batch = 8)
{
    std::vector<Outcome> out(simOptions.size());
    for (size_t first = 0; first < simOptions.size(); first += batch) {
        struct Running {
            std::unique_ptr<TempDir> tmp;
            std::unique_ptr<Child> sim, run;
        };
        std::vector<Running> running;
        const size_t last = std::min(simOptions.size(), first + batch);
        for (size_t i = first; i < last; ++i) {
            Running r;
            r.tmp = std::make_unique<TempDir>();
            const TempDir& tmp = *r.tmp;
            const fs::path folder = tmp / "program";
            fs::create_directories(folder);
            writeFile(folder / "ROBUST.fmt", stepLayout());
            writeFile(folder / "sekonic.ini", kSettings);
            writeFile(tmp / "deck.txt", stepDeck());
            writeFile(tmp / "answers.txt", answers[i]);
            ChildOptions sim;
            sim.args = {(binDir() / "tarvel-reader-sim").string(), "--deck", (tmp / "deck.txt").string(), "--link",
                        (folder / "COM1").string()};
            sim.args.insert(sim.args.end(), simOptions[i].begin(), simOptions[i].end());
            r.sim = std::make_unique<Child>(sim);
            for (int k = 0; k < 500 && !fs::is_symlink(folder / "COM1"); ++k) std::this_thread::sleep_for(10ms);
            EXPECT_TRUE(fs::is_symlink(folder / "COM1")) << "the simulator did not start";
            ChildOptions run;
            run.args = robustRunArgs();
            run.cwd = tmp.path();
            run.out = tmp / "run.out";
            run.err = tmp / "run.err";
            r.run = std::make_unique<Child>(run);
            running.push_back(std::move(r));
        }
        for (size_t i = first; i < last; ++i) {
            Running& r = running[i - first];
            const bool ended = r.run->wait(20s);
            EXPECT_TRUE(ended) << "hung";
            if (!ended) r.run->kill();
            r.sim->kill();
            Outcome& o = out[i];
            o.status = r.run->exitStatus();
            o.err = readFile(*r.tmp / "run.err");
            o.data = wholeRecords(readFile(*r.tmp / "EXAM.dat"));
            o.errors = wholeRecords(readFile(*r.tmp / "EXAM.dat.hat"));
            std::sort(o.data.begin(), o.data.end());
            std::sort(o.errors.begin(), o.errors.end());
        }
    }
    return out;
}

// Records of the multiset `part` that `whole` does not hold (as often).
std::vector<std::string> notIn(const std::vector<std::string>& part, const std::vector<std::string>& whole)
{
    std::vector<std::string> extra;
    std::set_difference(part.begin(), part.end(), whole.begin(), whole.end(), std::back_inserter(extra));
    return extra;
}

TEST(SerialLinkInStep, FaultsAtEachSpeedMakeOnlyRecordsTheReaderSent)
{
    const std::string sheet2 = "Bu okumanın 2. kağıdı kaydedilmedi; okuma durdu.\n";
    struct Fault {
        const char* name;
        std::vector<std::string> options;
        std::string answers;
        std::string message;       // on standard error
        std::vector<int> recorded; // the sheets in the data file
        bool faultyRecorded;       // sheet 4 in the error file
    } faults[] = {
        {.name = "no fault",
         .options = {},
         .answers = "n\n",
         .message = "",
         .recorded = {1, 2, 3, 5, 6},
         .faultyRecorded = true},
        // Garbage for sheet 2's status: shown, passed over; the rest read as they are.
        {.name = "garbage",
         .options = {"--garbage", "2"},
         .answers = "y\nn\n",
         .message = "Okuyucudan gelen: <DEL>#<NAK> [y/n]",
         .recorded = {1, 3, 5, 6},
         .faultyRecorded = true},
        {.name = "a line too many",
         .options = {"--extra-line"},
         .answers = "n\n",
         .message = "",
         .recorded = {1, 2, 3, 5, 6},
         .faultyRecorded = true},
        // The extra line comes after the reply was taken, before or with the next status.
        {.name = "a line too many, late",
         .options = {"--extra-line", "--line-pause", "30"},
         .answers = "n\n",
         .message = "",
         .recorded = {1, 2, 3, 5, 6},
         .faultyRecorded = true},
        {.name = "cut to nothing",
         .options = {"--cut", "2:0"},
         .answers = "",
         .message = sheet2 + "Okuyucudan kağıdın verisi gelmedi.",
         .recorded = {1},
         .faultyRecorded = false},
        {.name = "cut inside a line",
         .options = {"--cut", "2:5"},
         .answers = "",
         .message = sheet2 + "Okuyucunun cevabı eksik geldi.",
         .recorded = {1},
         .faultyRecorded = false},
        {.name = "link closed",
         .options = {"--close", "2:5"},
         .answers = "",
         .message = sheet2 + "Okuyucuyla bağlantı kesildi.",
         .recorded = {1},
         .faultyRecorded = false},
    };
    std::vector<std::vector<std::string>> options;
    std::vector<std::string> answers;
    std::vector<std::string> names;
    for (const char* baud : {"9600", "19200", "38400"}) {
        for (const Fault& f : faults) {
            std::vector<std::string> o = {"--baud", baud, "--packet-ms", "16"};
            o.insert(o.end(), f.options.begin(), f.options.end());
            options.push_back(o);
            answers.push_back(f.answers);
            names.push_back(std::string(f.name) + " at " + baud);
        }
    }
    const std::vector<Outcome> outcomes = runAll(options, answers);

    const size_t perSpeed = std::size(faults);
    for (size_t i = 0; i < outcomes.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const Outcome& o = outcomes[i];
        const Outcome& clean = outcomes[i - i % perSpeed];
        const Fault& f = faults[i % perSpeed];
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_NE(o.err.find(f.message), std::string::npos) << o.err;
        // The property: nothing the run without the fault would not also write.
        EXPECT_EQ(notIn(o.data, clean.data), std::vector<std::string>{});
        EXPECT_EQ(notIn(o.errors, clean.errors), std::vector<std::string>{});
        // And what each fault leaves standing.
        std::vector<std::string> want;
        for (int n : f.recorded) want.push_back(recordOf(n, 1).substr(0, 4) + answersOf(n));
        std::sort(want.begin(), want.end());
        EXPECT_EQ(o.data, want);
        EXPECT_EQ(o.errors.size(), f.faultyRecorded ? 1u : 0u);
    }
}

} // namespace
} // namespace tarvel::robust
