#pragma once
// Where the main window lies on the screen: centred in the screen's work area (the
// screen less the task bar) and kept inside it, at the design width when first shown
// and again when activation narrows it, whatever the scaling. A view measures its
// frame and the work area in its own pixels and moves the window there.
namespace tarvel {

struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The outer rectangle (frame and title included) of a window of this outer size:
// centred in the work area, then moved inside it; a window larger than the area keeps
// its top left corner in the area's.
PixelRect placeWindow(const PixelRect& workArea, int width, int height);

} // namespace tarvel
