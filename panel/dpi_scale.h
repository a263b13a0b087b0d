// The panel's scale. Every rule of the panel works in 96-DPI units, the
// skin's own pixels at 100 %; the DPI of the monitor the panel is on applies
// only where the panel meets the screen: the window's size, painting, the
// pointer's points and the places a screen reader is told. At 96 DPI both
// conversions are the identity.
#pragma once
#include <cstdint>

constexpr int kPanelDpi = 96;

namespace dpi_detail {
constexpr int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace dpi_detail

// Units to pixels, half up: the skin generator rounds its images' sides so,
// so an image drawn for a DPI is ToPixels of its 96-DPI size.
constexpr int ToPixels(int units, int dpi) {
    return static_cast<int>(dpi_detail::FloorDiv(int64_t{units} * dpi + kPanelDpi / 2, kPanelDpi));
}

// The unit a pixel falls in: the largest u with ToPixels(u) <= pixels, so
// that every pixel of an item's scaled rectangle hits that item.
constexpr int ToUnits(int pixels, int dpi) {
    return static_cast<int>(dpi_detail::FloorDiv(int64_t{pixels} * kPanelDpi + kPanelDpi / 2 - 1, dpi));
}

// The 96-DPI length of an image drawn (or resampled) for `dpi`: the one
// length whose ToPixels is its length in pixels (the rounding is strictly
// increasing above 96 DPI); the nearest where none is.
constexpr int UnitsOfLength(int pixels, int dpi) {
    int guess = static_cast<int>(dpi_detail::FloorDiv(int64_t{pixels} * kPanelDpi, dpi));
    for (int units = guess - 1; units <= guess + 1; ++units)
        if (ToPixels(units, dpi) == pixels) return units;
    return static_cast<int>(dpi_detail::FloorDiv(int64_t{pixels} * kPanelDpi + dpi / 2, dpi));
}
