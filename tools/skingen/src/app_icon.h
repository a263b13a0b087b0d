// The application icon (icon resource 128): a small rounded panel with a sun
// and a slider, drawn at any of the sizes the .ico carries.
#pragma once

#include <cairo.h>

namespace skingen {

// New ARGB32 surface of size x size pixels.
cairo_surface_t* renderAppIcon(int size);

}  // namespace skingen
