#pragma once
// Shared pieces of the robustness tests: a scratch folder, whole-file reads and writes,
// and tarvel-run (or the reader simulator) as a child process that is killed when it
// overruns its time, so that a hang fails the test instead of stalling it.
#include "support/files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tarvel::robust {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline fs::path binDir()
{
    const char* d = std::getenv("TARVEL_BIN_DIR");
    return d ? fs::path(d) : fs::read_symlink("/proc/self/exe").parent_path();
}

inline fs::path sourceDir()
{
    const char* d = std::getenv("TARVEL_SOURCE_DIR");
    return d ? fs::path(d) : fs::path(".");
}

inline fs::path fixtures() { return sourceDir() / "tests" / "robust" / "fixtures"; }

using test::readFile;
using test::writeFile;

inline size_t count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

using TempDir = test::TempFolder;

// A copy of a fixture program folder.
inline fs::path copyProgramFolder(const std::string& fixture, const fs::path& to)
{
    fs::create_directories(to);
    fs::copy(fixtures() / fixture, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return to;
}

struct ChildOptions {
    std::vector<std::string> args; // args[0] is the executable's path
    std::vector<std::string> env;  // "NAME=value", added to this process's environment
    fs::path cwd;
    fs::path in = "/dev/null", out = "/dev/null", err = "/dev/null";
    std::optional<rlim_t> fileSizeLimit; // RLIMIT_FSIZE in bytes
    bool ignoreFileSizeSignal = false;   // SIGXFSZ ignored, as a shell's trap '' XFSZ
};

class Child {
public:
    explicit Child(const ChildOptions& options)
    {
        m_start = Clock::now();
        m_pid = ::fork();
        if (m_pid != 0) return;
        ::setpgid(0, 0);
        for (const auto& e : options.env) {
            const auto eq = e.find('=');
            ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        if (!options.cwd.empty() && ::chdir(options.cwd.c_str()) != 0) ::_exit(126);
        const int in = ::open(options.in.c_str(), O_RDONLY);
        const int out = ::open(options.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(options.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        if (options.fileSizeLimit) {
            const rlimit lim{*options.fileSizeLimit, *options.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &lim);
        }
        std::signal(SIGXFSZ, options.ignoreFileSizeSignal ? SIG_IGN : SIG_DFL);
        std::vector<char*> argv;
        std::vector<std::string> args = options.args;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ~Child()
    {
        if (m_pid > 0 && !m_done) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return m_pid; }

    // Waits up to `limit` for the child to end; false when it is still running.
    bool wait(std::chrono::milliseconds limit)
    {
        if (m_done) return true;
        const auto until = Clock::now() + limit;
        for (;;) {
            int st = 0;
            const pid_t r = ::waitpid(m_pid, &st, WNOHANG);
            if (r == m_pid) {
                m_done = true;
                m_elapsed = Clock::now() - m_start;
                m_exitStatus = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
                m_signal = WIFSIGNALED(st) ? WTERMSIG(st) : 0;
                return true;
            }
            if (Clock::now() >= until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Ends the child without warning and collects it.
    void kill()
    {
        if (m_done) return;
        ::kill(m_pid, SIGKILL);
        int st = 0;
        ::waitpid(m_pid, &st, 0);
        m_done = true;
        m_elapsed = Clock::now() - m_start;
        m_exitStatus = -1;
        m_signal = SIGKILL;
    }

    int exitStatus() const { return m_exitStatus; } // -1 when it did not exit by itself
    int signal() const { return m_signal; }
    double seconds() const { return std::chrono::duration<double>(m_elapsed).count(); }

private:
    pid_t m_pid = -1;
    bool m_done = false;
    int m_exitStatus = -1;
    int m_signal = 0;
    Clock::time_point m_start;
    Clock::duration m_elapsed{};
};

struct RunResult {
    bool timedOut = false;
    int status = -1; // exit status; -1 when killed by a signal
    int signal = 0;
    double seconds = 0;
    std::string out, err;
};

// tarvel-run started in `cwd` with the arguments and the extra environment, standard
// input from /dev/null; killed after `limit`.
inline RunResult runTarvel(const fs::path& cwd, std::vector<std::string> args, std::vector<std::string> env = {},
                           std::chrono::milliseconds limit = std::chrono::seconds(20),
                           const std::function<void(ChildOptions&)>& adjust = nullptr)
{
    ChildOptions options;
    options.args.push_back((binDir() / "tarvel-run").string());
    options.args.insert(options.args.end(), args.begin(), args.end());
    options.env = std::move(env);
    options.cwd = cwd;
    options.out = cwd / "run.out";
    options.err = cwd / "run.err";
    if (adjust) adjust(options);
    RunResult r;
    {
        Child child(options);
        if (!child.wait(limit)) {
            r.timedOut = true;
            child.kill();
        }
        r.status = child.exitStatus();
        r.signal = child.signal();
        r.seconds = child.seconds();
    }
    r.out = readFile(options.out);
    r.err = readFile(options.err);
    return r;
}

// The lines of a data file, each of which must end in CR LF (a partial line fails).
inline std::vector<std::string> wholeRecords(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) {
            ADD_FAILURE() << "a partial line at byte " << at << ": \"" << bytes.substr(at) << "\"";
            break;
        }
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// The fixture layout ROBUST.fmt: ten timing lines; NO (digits, columns 1-4), SIRA (an
// increasing number, six wide), CEVAP (one of A-E per line, columns 11-15). Sheet n of
// a deck carries n in NO and answers that follow from n, so every record names the
// sheet it came from.
inline constexpr size_t kRecordWidth = 20;

// Waits (up to 20 s) until a running child has written its first whole record to
// `data`: fails when the child ends first (`log` is its standard error) or writes nothing.
inline ::testing::AssertionResult firstRecordWritten(Child& child, const fs::path& data, const fs::path& log)
{
    const auto until = Clock::now() + std::chrono::seconds(20);
    for (;;) {
        std::error_code ec;
        const auto size = fs::file_size(data, ec);
        if (!ec && size >= kRecordWidth + 2) return ::testing::AssertionSuccess();
        if (child.wait(std::chrono::milliseconds(0)))
            return ::testing::AssertionFailure() << "the run ended early: " << readFile(log);
        if (Clock::now() > until) return ::testing::AssertionFailure() << "the run wrote nothing";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

inline std::string answersOf(int n)
{
    std::string a;
    for (int line = 1; line <= 10; ++line) a += static_cast<char>('A' + (n * 7 + line * 3) % 5);
    return a;
}

inline std::string sheetText(int n)
{
    std::string text = "sheet\nlines 10\nfront\n";
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", n % 10000);
    const std::string answers = answersOf(n);
    for (int line = 1; line <= 10; ++line) {
        std::string row(15, '.');
        for (int c = 0; c < 4; ++c)
            if (digits[c] - '0' == line - 1) row[static_cast<size_t>(c)] = 'F';
        row[static_cast<size_t>(10 + (answers[static_cast<size_t>(line - 1)] - 'A'))] = 'F';
        text += row + "\n";
    }
    return text;
}

// Sheets first .. first + count - 1.
inline std::string deckOf(int first, int count)
{
    std::string deck;
    for (int n = first; n < first + count; ++n) deck += sheetText(n);
    return deck;
}

// The record of sheet n written as the data file's record number `counter`.
inline std::string recordOf(int n, int counter)
{
    char head[32];
    std::snprintf(head, sizeof head, "%04d%06d", n % 10000, counter);
    return head + answersOf(n);
}

// The random source of a test that kills runs at random moments: seeded from
// TARVEL_ROBUST_SEED when it is set, the seed printed and recorded so that a failure can
// be repeated.
inline std::mt19937 seededRandom()
{
    unsigned seed = std::random_device{}();
    if (const char* s = std::getenv("TARVEL_ROBUST_SEED")) seed = static_cast<unsigned>(std::strtoul(s, nullptr, 10));
    std::cout << "seed " << seed << " (set TARVEL_ROBUST_SEED to repeat)" << std::endl;
    ::testing::Test::RecordProperty("seed", std::to_string(seed));
    return std::mt19937(seed);
}

// tarvel-run on the ROBUST layout of the copied program folder, writing EXAM.dat and
// answering from answers.txt, all relative to the run's own folder.
inline std::vector<std::string> robustRunArgs()
{
    return {(binDir() / "tarvel-run").string(),
            "--folder",
            "program",
            "--layout",
            "ROBUST",
            "--data",
            "EXAM",
            "--answers",
            "answers.txt"};
}

// Starts a run in dir (with its program folder) on sheets m+1 onwards of EXAM.dat
// holding m records, fed slowly enough to be killed mid-run: the append question (when
// the file is there) is answered Yes and SIRA with m + 1, the value the read-back must
// offer; No to the empty hopper. env adds to the simulated library's settings.
inline std::unique_ptr<Child> startKillableRun(const fs::path& dir, int m, int sheets,
                                               const std::vector<std::string>& env = {})
{
    std::string answers = fs::exists(dir / "EXAM.dat") ? "y\n" : "";
    answers += std::to_string(m + 1) + "\nn\n";
    writeFile(dir / "answers.txt", answers);
    writeFile(dir / "deck.txt", deckOf(m + 1, sheets));
    ChildOptions options;
    options.args = robustRunArgs();
    options.env = {"OMRAPI_SIM_DECK=" + (dir / "deck.txt").string()};
    options.env.insert(options.env.end(), env.begin(), env.end());
    options.env.push_back("OMRAPI_SIM_FEED_DELAY_MS=2");
    options.cwd = dir;
    options.out = dir / "run.out";
    options.err = dir / "run.err";
    return std::make_unique<Child>(options);
}

} // namespace tarvel::robust
