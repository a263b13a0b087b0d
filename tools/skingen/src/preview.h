// A panel composed from the written skin files as the program would paint
// it, to check that the pieces fit together.
#pragma once

#include <cairo.h>

#include <string>

namespace skingen {

// Reads <skinDir>/<id>.png and returns a new 776 x 408 ARGB32 surface showing
// the XP or Vista panel with a few items in each look.
cairo_surface_t* renderPreview(const std::string& skinDir, bool vista);

}  // namespace skingen
