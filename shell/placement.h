// Where the panel goes on the screen: a pure decision over rectangles, so
// that it can be tested without a window or a monitor.
#pragma once
#include <cstdint>

#include "platform/win32.h"

// The panel's rectangle as its top-left corner and size; 64-bit edges, as a
// remembered position may lie anywhere in 32 bits.
struct PanelRect {
    int64_t left = 0;
    int64_t top = 0;
    int64_t width = 0;
    int64_t height = 0;
};

// The top-left corner that puts the panel wholly inside the work area,
// moving it the least distance: a position already inside stays exactly as
// it is. On an axis where the panel is larger than the work area, its left
// or top edge goes to the work area's.
POINT PlaceInsideWorkArea(const PanelRect& panel, const RECT& workArea);

// The panel's rectangle for the system's monitor look-up, its edges held
// to 32 bits.
RECT PanelScreenRect(const PanelRect& panel);
