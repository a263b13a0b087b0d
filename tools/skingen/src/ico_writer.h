// Windows .ico container with 32-bit DIB (BMP) entries, readable on XP.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace skingen {

// Writes one ICONDIR with one entry per surface (ARGB32, at most 256 x 256):
// BITMAPINFOHEADER with doubled height, BGRA rows bottom-up (straight, not
// premultiplied, alpha), then the 1-bit AND mask (set where alpha is 0).
// Throws std::runtime_error.
void writeIco(const std::vector<cairo_surface_t*>& images, const std::string& path);

}  // namespace skingen
