#include "window/placement.h"

#include <algorithm>

namespace tarvel {

namespace {

int placeAlong(int areaStart, int areaLength, int length)
{
    const int centred = areaStart + (areaLength - length) / 2;
    // Inside the far edge first, then inside the near one, which wins for a window
    // larger than the area.
    return std::max(areaStart, std::min(centred, areaStart + areaLength - length));
}

} // namespace

PixelRect placeWindow(const PixelRect& workArea, int width, int height)
{
    return {placeAlong(workArea.left, workArea.width, width), placeAlong(workArea.top, workArea.height, height), width,
            height};
}

} // namespace tarvel
