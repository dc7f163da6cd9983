// One sheet of an examination form, decoded field by field as the reading cycles do:
// 50 fields from the USB mark buffer (name and number columns, 40 answer blocks of five
// questions, boxes, a two-level box, several-answer fields) and 50 from serial field
// lines (answer blocks, boxes, number columns, several-answer lines).
#include "decode/decoders.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace tarvel;

namespace {

struct Sheet {
    DecodeContext ctx;
    IsaretTamponu buffer;
    std::vector<std::string> lines;                                       // one field line per serial field
    std::vector<std::function<std::string(const Sheet&, size_t)>> fields; // by field number
};

// A level for an unmarked bubble, a light smudge or a mark.
int levelOf(std::mt19937& rng, bool marked)
{
    if (marked) return 9 + static_cast<int>(rng() % 6);
    return rng() % 10 == 0 ? 2 : 0;
}

Sheet makeSheet()
{
    Sheet s;
    s.ctx.KoyulukEsigi = "5";
    s.ctx.KoyulukKullan = 1;
    s.ctx.KoyulukSiniri = 9;
    std::mt19937 rng(1254);
    s.buffer.setLineCount(60);
    // Every line holds one mark per group of five columns, and the name columns one
    // mark per column.
    for (int x = 1; x <= 60; ++x)
        for (int y = 1; y <= 48; ++y) s.buffer.setLevel(x, y, static_cast<uint8_t>(levelOf(rng, rng() % 5 == 0)));
    const int16_t t = 5;

    // USB fields.
    s.fields.push_back([t](const Sheet& sh, size_t) { // name: 15 columns of 29 letters
        return USB_Hr_Coz(sh.ctx, sh.buffer, 1, 29, 1, 15, t, "", "", 0);
    });
    s.fields.push_back([t](const Sheet& sh, size_t) { // number: 10 columns of digits
        return USB_Hr_Coz(sh.ctx, sh.buffer, 30, 39, 16, 25, t, "0123456789", "", 0);
    });
    for (int i = 0; i < 40; ++i) {
        const auto x1 = static_cast<int16_t>(1 + (i % 10) * 5);
        const auto y1 = static_cast<int16_t>(26 + (i / 10) * 5);
        s.fields.push_back([=](const Sheet& sh, size_t) {
            return USB_Ts_Coz(sh.ctx, sh.buffer, x1, static_cast<int16_t>(x1 + 4), y1, static_cast<int16_t>(y1 + 4), t,
                              "ABCDE", "", 0);
        });
    }
    for (int i = 0; i < 3; ++i) {
        const auto x = static_cast<int16_t>(40 + i);
        s.fields.push_back(
            [=](const Sheet& sh, size_t) { return USB_Kutu_Coz(sh.ctx, sh.buffer, x, x, 16, 19, t, " ", "", 0); });
    }
    s.fields.push_back([t](const Sheet& sh, size_t) {
        return USB_Kutu_CozIkili(sh.ctx, sh.buffer, 43, 44, 16, 20, t, "ABCDEFGHIJ", "", 0, 2);
    });
    s.fields.push_back([t](const Sheet& sh, size_t) {
        return USB_Ts_Coz_Coklu(sh.ctx, sh.buffer, 45, 47, 16, 20, t, "ABCDE", "", 0);
    });
    s.fields.push_back([t](const Sheet& sh, size_t) {
        return USB_Ts_Coz_Coklu(sh.ctx, sh.buffer, 48, 50, 16, 20, t, "ABCDE", "", 0);
    });
    s.fields.push_back(
        [t](const Sheet& sh, size_t) { return USB_Hr_Coz_Coklu(sh.ctx, sh.buffer, 51, 55, 16, 18, t, "ABCDE", ""); });
    s.fields.push_back(
        [t](const Sheet& sh, size_t) { return USB_Hr_Coz_Coklu(sh.ctx, sh.buffer, 56, 60, 16, 18, t, "ABCDE", ""); });

    // Serial fields: each field's line as the reader sends it.
    auto group = [&](int choices) {
        std::string g;
        for (int p = 1; p <= choices; ++p) {
            const int v = levelOf(rng, rng() % choices == 0);
            if (v == 0) continue; // unmarked positions may be absent
            g += static_cast<char>(48 + p);
            g += static_cast<char>(48 + v);
        }
        return g + "/";
    };
    auto lineOf = [&](int groups, int choices) {
        std::string l;
        for (int i = 0; i < groups; ++i) l += group(choices);
        return l;
    };
    auto addLine = [&](std::string line, std::function<std::string(const Sheet&, size_t)> f) {
        s.lines.push_back(std::move(line));
        const size_t index = s.lines.size() - 1;
        s.fields.push_back([f, index](const Sheet& sh, size_t) { return f(sh, index); });
    };
    for (int i = 0; i < 40; ++i)
        addLine(lineOf(5, 5), [](const Sheet& sh, size_t k) { return Ts_Coz(sh.ctx, sh.lines[k], "ABCDE", "2"); });
    for (int i = 0; i < 4; ++i)
        addLine(lineOf(1, 4),
                [](const Sheet& sh, size_t k) { return Kr_Coz(sh.ctx, "1", "K", sh.lines[k], "ABCD", "2"); });
    addLine(lineOf(29, 15), [](const Sheet& sh, size_t k) { return Hr_Coz(sh.ctx, "15", "H", sh.lines[k], " ", "2"); });
    for (int i = 0; i < 3; ++i)
        addLine(lineOf(10, 10),
                [](const Sheet& sh, size_t k) { return Hr_Coz(sh.ctx, "10", "H", sh.lines[k], "0123456789", "2"); });
    for (int i = 0; i < 2; ++i)
        addLine(lineOf(3, 5),
                [](const Sheet& sh, size_t k) { return Ts_Coz_Coklu(sh.ctx, sh.lines[k], "ABCDE", "2"); });
    return s;
}

void BM_DecodeSheet(benchmark::State& state)
{
    const Sheet sheet = makeSheet();
    for (auto _ : state) {
        for (size_t i = 0; i < sheet.fields.size(); ++i) {
            std::string value = sheet.fields[i](sheet, i);
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["fields"] = static_cast<double>(sheet.fields.size());
}
BENCHMARK(BM_DecodeSheet);

} // namespace

BENCHMARK_MAIN();
