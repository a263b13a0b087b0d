// Glossy knob and button images (8-bit RGBA, transparent corners).
#pragma once

#include "catalogue.h"
#include "looks.h"

#include <cairo.h>

namespace skingen {

// Draws the shared glass body (rim, two-tone face, edge light) filling w x h.
void drawButtonBody(cairo_t* cr, int w, int h, Look look);

// Renders one image of `item` in `look` as a new CAIRO_FORMAT_ARGB32 surface.
// Text sizes are chosen per group so that all captions of a group match.
// dpi scales it (96: the 1x image).
cairo_surface_t* renderItem(const ItemSpec& item, Look look, int dpi = 96);

}  // namespace skingen
