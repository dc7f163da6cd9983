#pragma once
// The layout header and the per-field tables filled by the loader. Slots 1..500; a
// load overwrites only the slots its lines set, the others keep what they held (an
// earlier layout's or run's values), as operators' layouts have come to rely on.
#include "common/per_field.h"

#include <array>
#include <cstdint>
#include <string>

namespace tarvel {

struct PreviewArea {
    int v1 = 0, v2 = 0, v3 = 0, v4 = 0; // rows v1..v2, columns v3..v4
};

struct Layout {
    // Header (line 1).
    int16_t CizgiSayisi = 0;
    int32_t SutunSayisi = 0;
    std::string KoyulukEsigi; // hexadecimal text
    std::string OkumaYonu;    // "T" for reversed sheets
    std::string HataIsareti = "*";
    std::string BosIsareti = " ";

    int16_t AlanSayisi = 0;
    int16_t ArkaYuzBasi = 0;

    PerField<int16_t> x1, x2, y1, y2;
    PerField<std::string> Dizilis;
    PerField<int16_t> Araligi;
    PerField<std::string> Tip;
    PerField<double> AlanUzunlugu;
    PerField<std::string> KayitUzunlugu;
    PerField<std::string> Harf;
    PerField<std::string> EnUzunParca;
    PerField<std::string> AlanTuru;
    PerField<std::string> AlanAdi;
    PerField<std::string> AltSinir;
    PerField<std::string> UstSinir;
    PerField<std::string> AlanEtiketi;
    PerField<std::string> Win; // the window text built at load
    PerField<PreviewArea> OnizlemeAlani;
    // Entries of OnizlemeAlani filled by the last preview: only these are drawn, so a
    // shorter layout does not show the fields of the one previewed before it.
    int16_t OnizlemeSayisi = 0;
};

} // namespace tarvel
