#pragma once
// The values the decoders read, taken from the loaded layout and the settings of the
// run; both reading cycles hand them to every decoder call.
#include "decode/decoders.h"
#include "run/program.h"

namespace tarvel {

inline DecodeContext decodeContext(const Program& p)
{
    DecodeContext ctx;
    ctx.KoyulukEsigi = p.layout.KoyulukEsigi;
    ctx.BosIsareti = p.layout.BosIsareti;
    ctx.HataIsareti = p.layout.HataIsareti;
    ctx.OkumaYonu = p.layout.OkumaYonu;
    ctx.KoyulukKullan = p.settings.KoyulukKullan;
    ctx.KoyulukSiniri = p.settings.KoyulukSiniri;
    ctx.CiftYuzluKagit = p.settings.CiftYuzluKagit == 1;
    return ctx;
}

// A field whose Harf holds "~" lists labels: its value becomes the labels of its marks.
inline void expandFieldLabels(Program& p, const DecodeContext& ctx, int field)
{
    const std::string& harf = p.layout.Harf[field];
    if (harf.find('~') != std::string::npos)
        p.tables.AlanDegeri.set(field, expandLabels(ctx, p.tables.AlanDegeri[field], harf));
}

} // namespace tarvel
