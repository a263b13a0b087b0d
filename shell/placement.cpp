#include "shell/placement.h"

#include <algorithm>

namespace {

// One axis: the start that keeps [start, start + size) inside [low, high).
int64_t PlaceOnAxis(int64_t start, int64_t size, int64_t low, int64_t high) {
    if (size >= high - low) return low;
    return std::clamp(start, low, high - size);
}

LONG ToLong(int64_t value) { return static_cast<LONG>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

}  // namespace

POINT PlaceInsideWorkArea(const PanelRect& panel, const RECT& workArea) {
    return POINT{ToLong(PlaceOnAxis(panel.left, panel.width, workArea.left, workArea.right)),
                 ToLong(PlaceOnAxis(panel.top, panel.height, workArea.top, workArea.bottom))};
}

RECT PanelScreenRect(const PanelRect& panel) {
    return RECT{ToLong(panel.left), ToLong(panel.top), ToLong(panel.left + panel.width),
                ToLong(panel.top + panel.height)};
}
