#pragma once
// Text contrast as WCAG 2.1 measures it, and the colour a view draws disabled or greyed
// text in: readable (3:1 or more against its background) yet plainly dimmer than the
// enabled text.
#include "common/operator.h"

namespace tarvel {

// The relative luminance of an sRGB colour, 0 (black) to 1 (white).
double relativeLuminance(Rgb colour);
// (L1 + 0.05) / (L2 + 0.05) with L1 the lighter: 1 to 21.
double contrastRatio(Rgb a, Rgb b);

// The least contrast the window keeps: enabled text, and disabled or greyed text.
inline constexpr double kEnabledContrast = 4.5;
inline constexpr double kDisabledContrast = 3.0;

// The enabled text colour moved towards its background as far as a contrast of a little
// over kDisabledContrast allows; when the enabled colour itself has less, it is kept.
Rgb disabledTextColour(Rgb background, Rgb text);

} // namespace tarvel
