// This run's tally, updated once per sheet: the sheet counted (every twentieth one left
// without a record, so the list of sheets to feed again grows as in a bad run) and the
// status line made again, as a window shows it after every sheet.
#include "run/run_tally.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

void BM_TallyPerSheet(benchmark::State& state)
{
    using namespace tarvel;
    const SheetStatus doubleFeed{"Çift kağıt geçti", true, SheetStatus::Reply::NotAsked};
    const SheetStatus none{};
    RunTally t;
    tallyStart(t);
    int32_t counted = 0;
    int32_t n = 0;
    for (auto _ : state) {
        const bool skipped = ++n % 20 == 0;
        tallySheet(t, skipped ? SheetResult::Skipped : SheetResult::Good, skipped ? doubleFeed : none, false);
        if (!skipped) ++counted;
        std::string line = tallyStatusLine(t, counted, 0, 0, t.elapsed());
        benchmark::DoNotOptimize(line);
    }
    state.counters["sheets"] = static_cast<double>(t.fed);
}
BENCHMARK(BM_TallyPerSheet)->Iterations(100000);

} // namespace

BENCHMARK_MAIN();
