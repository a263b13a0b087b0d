// PNG output of cairo surfaces, with a check of the written colour type.
#pragma once

#include <cairo.h>

#include <string>

namespace skingen {

enum class PngColor { Rgb = 2, Rgba = 6 };

// Writes `surface` to `path` (cairo writes RGB24 surfaces as 8-bit RGB and
// ARGB32 surfaces as 8-bit RGBA, un-premultiplied) and checks the IHDR of the
// file: bit depth 8 and the expected colour type. Throws std::runtime_error.
void writePng(cairo_surface_t* surface, const std::string& path, PngColor expected);

// Reads a PNG written by writePng (or any PNG cairo can read). Throws.
cairo_surface_t* readPng(const std::string& path);

}  // namespace skingen
