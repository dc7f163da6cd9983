#include "window/contrast.h"

#include <algorithm>
#include <cmath>

namespace tarvel {

namespace {

double linear(uint8_t channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

uint8_t mix(uint8_t from, uint8_t to, double t) { return static_cast<uint8_t>(std::lround(from + (to - from) * t)); }

Rgb mixed(Rgb from, Rgb to, double t) { return {mix(from.r, to.r, t), mix(from.g, to.g, t), mix(from.b, to.b, t)}; }

// A margin over the least, so rounding to whole channel values never falls below it.
constexpr double kDisabledTarget = kDisabledContrast + 0.3;

} // namespace

double relativeLuminance(Rgb c) { return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b); }

double contrastRatio(Rgb a, Rgb b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb disabledTextColour(Rgb background, Rgb text)
{
    if (contrastRatio(background, text) <= kDisabledTarget) return text;
    // Contrast falls as the text moves towards the background: find the farthest step
    // that keeps the target.
    double lo = 0.0; // keeps the target
    double hi = 1.0; // the background itself
    for (int i = 0; i < 20; ++i) {
        const double mid = (lo + hi) / 2;
        if (contrastRatio(background, mixed(text, background, mid)) >= kDisabledTarget) lo = mid;
        else hi = mid;
    }
    return mixed(text, background, lo);
}

} // namespace tarvel
