// Whole USB reading runs through Reader, the standard reader link, OMRAPI and the
// simulated library: every sheet is fed, its status looked at, its 50 timing lines
// fetched and checked, its fields decoded and validated, its record written to the
// data file and shown. The demo's exam layout (number, name, booklet, 80 answers, a
// fixed value and a counter); clean sheets, so no question is asked but the last. Runs
// with the capture beside the data file and without it, for the capture's cost per
// sheet in time and bytes. The syncs that put each record on the device are left out
// here, so that the figure is the cycle's own cost; BM_DurableRun measures them, on a
// folder on a disk.
#include "platform/os_file.h"
#include "readers/standard_reader_link.h"
#include "run/reading_run.h"
#include "settings/settings_file.h"
#include "support/scripted_operator.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sys/vfs.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A deck of clean sheets for the SINAV layout: 8 digits, 12 letters, a booklet type
// and 80 answers, dark marks at random levels.
std::string deckText(int sheets)
{
    std::mt19937 rng(495);
    auto level = [&rng] { return "CDEF"[rng() % 4]; };
    std::string text;
    for (int s = 0; s < sheets; ++s) {
        std::vector<std::string> rows(50, std::string(48, '.'));
        for (int col = 1; col <= 8; ++col)
            rows[static_cast<size_t>(rng() % 10)][static_cast<size_t>(col - 1)] = level();
        for (int col = 10; col <= 21; ++col) rows[rng() % 23][static_cast<size_t>(col - 1)] = level();
        rows[11][rng() % 4] = level();
        for (int q = 0; q < 80; ++q)
            rows[static_cast<size_t>(30 + q % 20)][static_cast<size_t>((q / 20) * 6 + static_cast<int>(rng() % 5))] =
                level();
        text += "sheet\n";
        for (auto& r : rows) {
            while (r.size() > 1 && r.back() == '.') r.pop_back();
            text += r + "\n";
        }
    }
    return text;
}

fs::path executableFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

void restartSimulator()
{
    void* handle = dlopen((executableFolder() / "libOMRAPI.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) std::abort();
    void* restart = dlsym(handle, "OMRAPI_SIM_Restart");
    if (!restart) std::abort();
    reinterpret_cast<void (*)()>(reinterpret_cast<uintptr_t>(restart))();
}

// Counts the syncs of a run; leaves them out, or lets them go to the device.
class SyncCount : public tarvel::FileWatch {
public:
    explicit SyncCount(bool device) : m_device(device) {}
    int64_t syncs = 0;
    void seen(const tarvel::FileEvent&) override {}
    Sync beforeSync(const fs::path&) override
    {
        ++syncs;
        return m_device ? Sync::Device : Sync::Skip;
    }

private:
    bool m_device;
};

// Whole runs of `sheets` sheets in `folder`; syncs as `watch` decides.
void runs(benchmark::State& state, const fs::path& folder, int sheets, bool capture, tarvel::FileWatch& watch)
{
    fs::create_directories(folder);
    const fs::path demo = fs::path(TARVEL_SOURCE_FOLDER) / "examples" / "demo";
    fs::copy_file(demo / "SINAV.fmt", folder / "SINAV.fmt", fs::copy_options::overwrite_existing);
    fs::copy_file(demo / "sekonic.ini", folder / "sekonic.ini", fs::copy_options::overwrite_existing);
    std::ofstream(folder / "bench.deck", std::ios::binary) << deckText(sheets);
    setenv("OMRAPI_SIM_DECK", (folder / "bench.deck").c_str(), 1);
    unsetenv("OMRAPI_SIM_LOG");
    unsetenv("OMRAPI_SIM_FEED_DELAY_MS");

    int64_t records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        restartSimulator();
        for (const char* name : {"BENCH.dat", "BENCH.dat.cap", "BENCH.dat.cap.1"}) fs::remove(folder / name);
        tarvel::Program p;
        p.folder = folder;
        p.fileWatch = &watch;
        p.settings = tarvel::loadSettings(folder / "sekonic.ini");
        p.state.fmt_dosya = "SINAV.fmt";
        p.state.DosyaAdi = (folder / "BENCH.dat").string();
        tarvel::ScriptedOperator op;
        op.type("2026-BAHAR");
        op.type("1");
        op.answer(tarvel::Answer::No); // the empty hopper at the end
        tarvel::StandardReaderLink link(p, op);
        link.setCapture(capture);
        state.ResumeTiming();

        tarvel::Reader(p, op, link);

        state.PauseTiming();
        records += p.state.KagitSayisi;
        std::error_code ec;
        const auto bytes = fs::file_size(folder / "BENCH.dat.cap", ec);
        if (capture) state.counters["capture_bytes_per_sheet"] = ec ? 0.0 : static_cast<double>(bytes) / sheets;
        if (p.state.KagitSayisi != sheets) state.SkipWithError("not every sheet was recorded");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(records);
    state.counters["sheets_per_s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
    fs::remove_all(folder);
}

void BM_UsbRun(benchmark::State& state)
{
    const int sheets = static_cast<int>(state.range(0));
    const bool capture = state.range(1) != 0;
    SyncCount stub(false);
    runs(state, fs::temp_directory_path() / ("tarvel_usb_bench_" + std::to_string(::getpid())), sheets, capture, stub);
}

// Each record and the capture record and note before it on the device (P9): on a folder
// beside the benchmark, on its disk; a memory-backed folder would show no cost at all.
void BM_DurableRun(benchmark::State& state)
{
    const int sheets = static_cast<int>(state.range(0));
    const fs::path folder = executableFolder().parent_path() / ("durable_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    struct statfs fsInfo {};
    constexpr long kTmpfs = 0x01021994;
    if (::statfs(folder.c_str(), &fsInfo) == 0 && fsInfo.f_type == kTmpfs) {
        fs::remove_all(folder);
        state.SkipWithError("the build folder is in memory (tmpfs): no disk to measure");
        return;
    }
    SyncCount device(true);
    runs(state, folder, sheets, true, device);
    const double counted = static_cast<double>(state.iterations()) * sheets;
    state.counters["syncs_per_sheet"] = static_cast<double>(device.syncs) / counted;
    state.counters["sheets"] = sheets;
}

BENCHMARK(BM_UsbRun)
    ->ArgNames({"sheets", "capture"})
    ->Args({2000, 1})
    ->Args({20000, 1})
    ->Args({20000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_DurableRun)->ArgNames({"sheets"})->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

BENCHMARK_MAIN();
