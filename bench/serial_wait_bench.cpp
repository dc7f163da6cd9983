// Processor time of the serial cycle's waits against a silent reader on the reader
// simulator's pseudo-terminal. The counter cpu_percent is the process's user and
// system time over the wall time of the wait, in percent of one core (goal: < 5).
#include "cycles/serial_cycle.h"
#include "link/serial/qt_serial_port.h"
#include "link/serial/serial_link.h"
#include "support/scripted_operator.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace tarvel;
namespace fs = std::filesystem;

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

// A simulator with one sheet, its link at <folder>/COM1; stopped at the end.
class Sim {
public:
    explicit Sim(const fs::path& folder) : m_link(folder / "COM1")
    {
        const fs::path deck = folder / "deck.txt";
        std::ofstream(deck) << "sheet\n";
        const fs::path exe = fs::read_symlink("/proc/self/exe").parent_path() / "tarvel-reader-sim";
        m_pid = fork();
        if (m_pid == 0) {
            execl(exe.c_str(), exe.c_str(), "--deck", deck.c_str(), "--link", m_link.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 500 && !fs::is_symlink(m_link); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~Sim()
    {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    Sim(const Sim&) = delete;
    Sim& operator=(const Sim&) = delete;
    bool ready() const { return fs::is_symlink(m_link); }

private:
    fs::path m_link;
    pid_t m_pid = 0;
};

struct Bench {
    fs::path folder;
    Bench()
    {
        std::string tmpl = (fs::temp_directory_path() / "tarvel-bench-XXXXXX").string();
        folder = mkdtemp(tmpl.data());
    }
    ~Bench() { fs::remove_all(folder); }
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;
};

// The status wait of a "Nanhao" reader (no "?" is sent) that never sends a status:
// the whole ten seconds.
void BM_SilentStatusWait(benchmark::State& state)
{
    Bench b;
    Sim sim(b.folder);
    if (!sim.ready()) {
        state.SkipWithError("tarvel-reader-sim did not start");
        return;
    }
    ScriptedOperator op;
    Program p;
    p.folder = b.folder;
    p.settings.OkuyucuMarka = "Nanhao";
    QtSerialPort port(b.folder);
    port.open();
    SerialLink link(port, op, p.settings, {});
    SerialCycle cycle(p, op, link);
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double c0 = cpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(cycle.readSheet());
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpu += cpuSeconds() - c0;
    }
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
    state.counters["wall_s"] = wall / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SilentStatusWait)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The quiet wait with the default BeklemeSiniri of 1000 polls on a silent line.
void BM_QuietWait(benchmark::State& state)
{
    Bench b;
    Sim sim(b.folder);
    if (!sim.ready()) {
        state.SkipWithError("tarvel-reader-sim did not start");
        return;
    }
    ScriptedOperator op;
    Program p;
    p.state.BeklemeSiniri = 1000;
    QtSerialPort port(b.folder);
    port.open();
    SerialLink link(port, op, p.settings, {});
    SerialCycle cycle(p, op, link);
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double c0 = cpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(cycle.receiveReply(0));
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpu += cpuSeconds() - c0;
    }
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
    state.counters["wall_s"] = wall / static_cast<double>(state.iterations());
}
BENCHMARK(BM_QuietWait)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
