// The window's status line after every sheet: the window model turns this run's tally
// (the counts, the time so far, sheets a minute, the count for the stop-after box) into
// the line it shows, in the window's text, and hands it to its view, as Reader asks it
// to after each sheet. The view here draws nothing, so the figure is the model's own
// share; a sheet of 360 ms is a reader's 10,000 sheets an hour.
#include "run/run_tally.h"
#include "support/silent_view.h"
#include "window/dialogs.h"
#include "window/window_model.h"
#include "window/window_view.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace tarvel;

// Only the texts are kept from being optimised away: the model's work is what is measured.
class NoView : public test::SilentView {
public:
    void setText(std::string_view, std::string_view text) override { benchmark::DoNotOptimize(text.data()); }
};

class NoDialogs : public Dialogs {
public:
    Answer message(const MessageBoxRequest&) override { return Answer::Ok; }
    std::optional<std::string> inputBox(const InputBoxRequest&) override { return std::nullopt; }
    std::optional<std::filesystem::path> chooseOpenFile(const OpenFileRequest&) override { return std::nullopt; }
    bool openInBrowser(const std::filesystem::path&) override { return false; }
};

void BM_WindowStatusPerSheet(benchmark::State& state)
{
    NoView view;
    NoDialogs dialogs;
    MainWindowModel model(std::filesystem::temp_directory_path(), view, dialogs,
                          [](Program&, Operator&) { return std::unique_ptr<ReaderLink>(); });
    Program& p = model.program();
    p.settings.Lisan = static_cast<int>(state.range(0));
    p.settings.DurSayisi = 500;
    tallyStart(p.state.tally);
    // Every twentieth sheet left without a record, as in a bad run: its list grows.
    const SheetStatus doubleFeed{"Çift kağıt geçti", true, SheetStatus::Reply::NotAsked};
    const SheetStatus none{};
    int32_t n = 0;
    for (auto _ : state) {
        const bool skipped = ++n % 20 == 0;
        tallySheet(p.state.tally, skipped ? SheetResult::Skipped : SheetResult::Good, skipped ? doubleFeed : none,
                   false);
        if (!skipped) ++p.state.OkunanSayisi;
        model.op().runTallied();
    }
    state.counters["sheets"] = static_cast<double>(p.state.tally.fed);
}
BENCHMARK(BM_WindowStatusPerSheet)->Arg(0)->Arg(1)->Iterations(100000);

} // namespace

BENCHMARK_MAIN();
