#pragma once
// Whether a control drawn again shows an operator something new: some pixel changed to
// a colour that stands out from the old one as a focus mark must (kFocusContrast).
#include "window/contrast.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvel::test {

// Pixels as 0xRRGGBB (any high byte), rows from the top, of one size.
inline bool visiblyChanged(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after)
{
    if (before.size() != after.size()) return !after.empty();
    auto rgb = [](uint32_t p) {
        return Rgb{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)};
    };
    for (size_t i = 0; i < before.size(); ++i)
        if (((before[i] ^ after[i]) & 0xFFFFFFu) != 0 && contrastRatio(rgb(before[i]), rgb(after[i])) >= kFocusContrast)
            return true;
    return false;
}

} // namespace tarvel::test
