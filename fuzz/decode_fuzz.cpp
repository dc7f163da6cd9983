// Every decoder on arbitrary raw forms, windows and alphabets: no crash, no read
// outside a raw form, no endless scan, and the few shapes that hold for any input.
#include "decode/decoders.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

using namespace tarvel;

namespace {

// Aborting turns a broken property into a crash that the fuzzer records with its input.
void check(bool ok)
{
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);

    DecodeContext ctx;
    // Every context setting comes from the input, so empty, long and negative values all reach the
    // decoders.
    ctx.KoyulukEsigi = in.ConsumeRandomLengthString(4);
    ctx.BosIsareti = in.ConsumeRandomLengthString(3);
    ctx.HataIsareti = in.ConsumeRandomLengthString(3);
    ctx.OkumaYonu = in.ConsumeBool() ? "T" : in.ConsumeRandomLengthString(2);
    ctx.KoyulukKullan = in.ConsumeIntegralInRange(-1, 2);
    ctx.KoyulukSiniri = in.ConsumeIntegral<int16_t>();
    ctx.CiftYuzluKagit = in.ConsumeBool();

    // Windows: mostly near the sheet, now and then anywhere in 16 bits (such windows
    // are slow by nature: their texts run to tens of thousands of characters).
    auto coord = [&]() -> int16_t {
        // One draw in eight (value 0 of 0..7) takes the full 16-bit range. The others stay within
        // -3..130, just past the sheet's edges on both sides.
        return in.ConsumeIntegralInRange(0, 7) == 0 ? in.ConsumeIntegral<int16_t>()
                                                    : in.ConsumeIntegralInRange<int16_t>(-3, 130);
    };
    const int16_t x1 = coord(), x2 = coord(), y1 = coord(), y2 = coord();
    const int16_t t = in.ConsumeBool() ? in.ConsumeIntegral<int16_t>() : in.ConsumeIntegralInRange<int16_t>(-2, 20);
    const int16_t step = in.ConsumeBool() ? in.ConsumeIntegral<int16_t>() : in.ConsumeIntegralInRange<int16_t>(-2, 4);
    const int16_t width = in.ConsumeIntegralInRange<int16_t>(-3, 300);
    const std::string alphabet = in.ConsumeRandomLengthString(120);
    const std::string digit = in.ConsumeRandomLengthString(2);
    const std::string uz1 = in.ConsumeRandomLengthString(6);
    const std::string tip = in.ConsumeRandomLengthString(2);
    const std::string line = in.ConsumeRandomLengthString(400);

    IsaretTamponu buffer;
    // The line count may be any 32-bit value, negative or huge, independent of the levels copied
    // in.
    buffer.setLineCount(in.ConsumeIntegral<int32_t>());
    // Fewer bytes than byteSize come back once the input runs short. Only those are copied, and
    // the rest of the buffer keeps what it held before.
    const std::vector<uint8_t> levels = in.ConsumeBytes<uint8_t>(IsaretTamponu::byteSize());
    std::copy(levels.begin(), levels.end(), buffer.data());

    IsaretTablosu table;
    // The table takes every byte left, so it has to be filled after all other values are drawn.
    table.fill(in.ConsumeRemainingBytesAsString());

    USB_Kutu_Coz(ctx, buffer, x1, x2, y1, y2, t, alphabet, digit, step);
    const std::string ikili = USB_Kutu_CozIkili(ctx, buffer, x1, x2, y1, y2, t, alphabet, digit, step, width);
    // With a one-character HataIsareti, the two-level box text is exactly width characters long,
    // and a negative width gives an empty text. For example, width 12 gives 12 characters, and -3
    // gives 0.
    if (ctx.HataIsareti.size() == 1) check(ikili.size() == static_cast<size_t>(width < 0 ? 0 : width));
    USB_Ts_Coz(ctx, buffer, x1, x2, y1, y2, t, alphabet, digit, step);
    USB_Hr_Coz(ctx, buffer, x1, x2, y1, y2, t, alphabet, digit, step);
    USB_Ts_Coz_Coklu(ctx, buffer, x1, x2, y1, y2, t, alphabet, digit, step);
    // The several-answer column decoder never returns an empty text, whatever the window or
    // alphabet.
    check(!USB_Hr_Coz_Coklu(ctx, buffer, x1, x2, y1, y2, t, alphabet, digit).empty());
    SR410_Ts_Coz(ctx, table, x1, x2, y1, y2, t, alphabet, digit, step);
    SR410_Hr_Coz(ctx, table, x1, x2, y1, y2, t, alphabet, digit, step);
    SR410_Ts_Coz_Coklu(ctx, table, x1, x2, y1, y2, t, alphabet, digit, step);
    SR410_Hr_Coz_Coklu(ctx, table, x1, x2, y1, y2, t, alphabet, digit);
    const std::string ts = Ts_Coz(ctx, line, alphabet, digit);
    Ts_Coz_Coklu(ctx, line, alphabet, digit);
    // Kr_Coz never returns an empty text either.
    check(!Kr_Coz(ctx, uz1, tip, line, alphabet, digit).empty());
    Hr_Coz(ctx, uz1, tip, line, alphabet, digit);
    // The answer text from Ts_Coz is fed on to expandLabels, so decoder output is also tried as
    // input.
    expandLabels(ctx, ts, alphabet);
    return 0;
}
