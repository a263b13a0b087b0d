// Small cairo helpers shared by the drawing units: paths, colours and text.
#pragma once

#include "looks.h"

#include <cairo.h>

#include <string>
#include <vector>

namespace skingen {

// The skin is drawn for 96 DPI; a set for another DPI is the same drawing
// scaled, each image's sides rounded to whole pixels (half up), so that the
// panel's own arithmetic (panel units x DPI / 96) meets the same sizes.
constexpr int kBaseDpi = 96;
inline int scaledLength(int length, int dpi) { return (length * dpi + kBaseDpi / 2) / kBaseDpi; }
// A surface of the scaled size of w x h whose drawing context works in 96-DPI
// units: the caller draws as for 96 DPI. At 96 DPI nothing is scaled, so the
// 1x images stay what they were.
cairo_t* createScaled(cairo_surface_t** surface, cairo_format_t format, int w, int h, int dpi);

constexpr const char* kFontFamily = "DejaVu Sans";

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r);

void setRgb(cairo_t* cr, const Rgb& c, double alpha = 1.0);
void addStop(cairo_pattern_t* p, double offset, const Rgb& c, double alpha = 1.0);

// Selects DejaVu Sans (bold or book) at `size` pixels with crisp grey
// antialiasing and hinted metrics.
void setFont(cairo_t* cr, double size, bool bold);

// Advance width of `text` in the current font, with `spacing` extra pixels
// between letters.
double textWidth(cairo_t* cr, const std::string& text, double spacing = 0.0);

// Height of a capital letter in the current font (for optical centring).
double capHeight(cairo_t* cr);

// Largest font size in [minSize, maxSize] (half-pixel steps) at which every
// caption fits in maxWidth.
double fitFontSize(cairo_t* cr, const std::vector<std::string>& captions, double maxWidth, double maxSize,
                   double minSize, bool bold, double spacing = 0.0);

// Draws `text` with its baseline at y, starting at x, letter by letter when
// spacing is non-zero.
void showText(cairo_t* cr, double x, double y, const std::string& text, double spacing = 0.0);

// Baseline that centres capitals vertically on centreY, rounded to a pixel.
double centredBaseline(cairo_t* cr, double centreY);

}  // namespace skingen
