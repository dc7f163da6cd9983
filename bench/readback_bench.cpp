// Reading back an existing data file: records of 100 characters with a kind "G" field
// (every value distinct, the worst case for the known-values list) and a kind "R"
// counter. Run with 100,000 and 1,000,000 records to see the growth.
#include "run/output_files.h"
#include "support/scripted_operator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Builds the data file once per process and record count; an existing file of that name is reused
// as it stands.
std::filesystem::path dataFile(int64_t records)
{
    const auto path = std::filesystem::temp_directory_path() /
                      ("tarvel_readback_" + std::to_string(::getpid()) + "_" + std::to_string(records) + ".dat");
    if (std::filesystem::exists(path)) return path;
    std::ofstream out(path, std::ios::binary);
    std::string line;
    // Each record is the 10-character G field, then the 7-character R counter, then 83 filler
    // characters: 100 characters, matching the three widths in the layout below.
    const std::string filler(83, 'A');
    for (int64_t i = 1; i <= records; ++i) {
        const std::string g = std::to_string(i * 7919);
        const std::string r = std::to_string(i);
        // The G field is right-aligned and padded with 'K'. For i = 3, g is "23757", giving
        // "KKKKK23757" then "0000003". Multiplying by 7919 keeps every G value distinct.
        line = std::string(10 - g.size(), 'K') + g + std::string(7 - r.size(), '0') + r + filler;
        line += "\r\n";
        out << line;
    }
    return path;
}

void BM_ReadBack(benchmark::State& state)
{
    // The file is built outside the timed loop, so its writing is never measured.
    const auto path = dataFile(state.range(0));
    for (auto _ : state) {
        // The program, layout, operator and file set are rebuilt with timing paused, so each
        // iteration times only DosyalariAc.
        state.PauseTiming();
        auto p = std::make_unique<tarvel::Program>();
        p->layout.AlanSayisi = 3;
        const char* kinds[] = {"G", "R", "K"};
        const char* widths[] = {"10", "7", "83"};
        for (int i = 1; i <= 3; ++i) {
            p->layout.AlanTuru.set(i, kinds[i - 1]);
            p->layout.KayitUzunlugu.set(i, widths[i - 1]);
        }
        p->state.DosyaAdi = path.string();
        tarvel::ScriptedOperator op;
        op.answer(tarvel::Answer::Yes);
        tarvel::OutputFiles files;
        state.ResumeTiming();

        tarvel::DosyalariAc(*p, op, files);

        state.PauseTiming();
        files.closeAll();
        // The count read back must equal the records written.
        if (p->state.KagitSayisi != state.range(0)) state.SkipWithError("wrong record count");
        p.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // 102 bytes per record: the 100 characters plus CR LF.
    state.SetBytesProcessed(state.iterations() * state.range(0) * 102);
}
BENCHMARK(BM_ReadBack)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
