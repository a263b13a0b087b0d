// The panel background (776 x 408, opaque RGB): frame, gradient, caption
// column, engraved rules, slider tracks and row captions.
#pragma once

#include <cairo.h>

namespace skingen {

constexpr int kPanelWidth = 776;
constexpr int kPanelHeight = 408;

// Returns a new CAIRO_FORMAT_RGB24 surface; vista selects the four-row variant
// (id 205) instead of the five-row XP one (id 130).
// dpi scales it (96: the 1x image).
cairo_surface_t* renderBackground(bool vista, int dpi = 96);

}  // namespace skingen
