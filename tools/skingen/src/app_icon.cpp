#include "app_icon.h"

#include "draw_util.h"
#include "looks.h"

#include <cmath>

namespace skingen {

namespace {

// All geometry is on a 16-unit grid scaled to the icon size; coordinates that
// end in .5 keep one-unit lines on whole pixels at 16, 32 and 48.
void drawPanel(cairo_t* cr, double px) {
    const double frame = (px >= 2.0 ? 2.0 : 1.0) / px;  // white frame, 1 or 2 px
    const double x = frame / 2, y = 2 + frame / 2, w = 16 - frame, h = 12 - frame;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 2, 0, 14);
    addStop(g, 0.0, {52, 88, 115});
    addStop(g, 1.0, {13, 43, 66});
    roundedRectPath(cr, x, y, w, h, 2.2);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, frame);
    cairo_stroke(cr);
}

void drawSun(cairo_t* cr, double px) {
    const double cx = 5, cy = 6.5;
    const Rgb sun = {255, 204, 72};
    if (px >= 2.0) {
        setRgb(cr, sun);
        cairo_set_line_width(cr, 1.0 / px * (px >= 3.0 ? 1.5 : 1.0));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int k = 0; k < 8; ++k) {
            const double a = k * M_PI / 4;
            cairo_move_to(cr, cx + 2.5 * std::cos(a), cy + 2.5 * std::sin(a));
            cairo_line_to(cr, cx + 3.4 * std::cos(a), cy + 3.4 * std::sin(a));
        }
        cairo_stroke(cr);
    }
    cairo_arc(cr, cx, cy, px >= 2.0 ? 1.6 : 2.0, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - 0.6, cy - 0.6, 0.2, cx, cy, 2.0);
    addStop(g, 0.0, {255, 246, 200});
    addStop(g, 1.0, sun);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Two short caption lines at the upper right, like the panel's row labels.
void drawLabels(cairo_t* cr, double px) {
    if (px < 2.0) return;
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    cairo_rectangle(cr, 9, 4, 4.5, 1);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_rectangle(cr, 9, 6, 3, 1);
    cairo_fill(cr);
}

void drawSlider(cairo_t* cr, double px) {
    const double trackY = 10.5, left = 2.5, right = 13.5;
    const double t = 1.0 / px;  // one pixel
    cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
    cairo_rectangle(cr, left, trackY - 0.5, right - left, px >= 2.0 ? 2 * t : t);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, px >= 2.0 ? 0.35 : 0.55);
    cairo_rectangle(cr, left, trackY - 0.5 + (px >= 2.0 ? 2 * t : t), right - left, t);
    cairo_fill(cr);
    // Filled part of the track, left of the knob.
    cairo_set_source_rgba(cr, 0.45, 0.75, 1.0, 0.9);
    cairo_rectangle(cr, left, trackY - 0.5, 10 - left, px >= 2.0 ? 2 * t : t);
    cairo_fill(cr);

    const LookPalette& p = paletteFor(Look::Focused);
    const double kx = 8.5, ky = 8, kw = 3.5, kh = 5;
    roundedRectPath(cr, kx, ky, kw, kh, 0.9);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, ky, 0, ky + kh);
    addStop(g, 0.0, {150, 205, 255});
    addStop(g, 0.48, p.upperBottom);
    addStop(g, 0.52, p.lowerTop);
    addStop(g, 1.0, p.lowerBottom);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_set_line_width(cr, t);
    cairo_stroke(cr);
}

}  // namespace

cairo_surface_t* renderAppIcon(int size) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    const double px = size / 16.0;  // pixels per unit
    cairo_scale(cr, px, px);
    drawPanel(cr, px);
    drawSun(cr, px);
    drawLabels(cr, px);
    drawSlider(cr, px);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

}  // namespace skingen
