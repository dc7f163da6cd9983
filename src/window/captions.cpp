#include "window/captions.h"

#include "edition.h"

namespace tarvel {

namespace {

// The older edition names itself without the program's name and uses the field-names
// box as a ruler switch.
constexpr std::array<CaptionRow, 3> kOlderEditionCaptions{{
    {"Form1", "Okuma Programı Sürüm 4.83D", "Reading Software Version 4.83D"},
    {"Frame14", "Cetvel", "Ruler"},
    {"Check6", "Kullanılsın", "Use"},
}};
static_assert(kOlderEditionCaptions.size() == 3);

// Design texts that differ from the Turkish captions of the table.
constexpr std::array<CaptionRow, 4> kDesignCaptions{{
    {"Label5", "Form Dosyası ", ""},
    {"Command5", "FMT Dosyasını &Sil", ""},
    {"Command4", "&Tamam", ""},
    {"Check5(4)", "Dosya Adı", ""},
}};

const CaptionRow* findRow(std::string_view control)
{
    if constexpr (kOlderEdition) {
        for (const CaptionRow& row : kOlderEditionCaptions)
            if (row.control == control) return &row;
    }
    for (const CaptionRow& row : kCaptions)
        if (row.control == control) return &row;
    return nullptr;
}

} // namespace

std::string_view caption(std::string_view control, int lisan)
{
    const CaptionRow* row = findRow(control);
    if (row == nullptr) return {};
    return lisan == 1 ? row->english : row->turkish;
}

std::string_view designCaption(std::string_view control)
{
    for (const CaptionRow& row : kDesignCaptions)
        if (row.control == control) return row.turkish;
    return caption(control, 0);
}

} // namespace tarvel
