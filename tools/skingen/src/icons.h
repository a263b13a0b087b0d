// Glyphs drawn with cairo paths: knob arrows and the Vista power-mode icons.
// Every function draws in the current source colour (white, as a rule) and
// may cut gaps with CAIRO_OPERATOR_DEST_OUT, so call it inside a pushed group.
#pragma once

#include "catalogue.h"

#include <cairo.h>

namespace skingen {

// Filled triangle pointing left or right, centred on (cx, cy).
void drawArrow(cairo_t* cr, double cx, double cy, double w, double h, bool left);

// Icon of `kind` inside the square (x, y, size, size), designed on a 48 grid.
void drawPowerIcon(cairo_t* cr, PowerIcon kind, double x, double y, double size);

}  // namespace skingen
