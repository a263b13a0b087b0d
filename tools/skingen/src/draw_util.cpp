#include "draw_util.h"

#include <cmath>

namespace skingen {

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    const double kHalfPi = M_PI / 2.0;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kHalfPi, 0.0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0.0, kHalfPi);
    cairo_arc(cr, x + r, y + h - r, r, kHalfPi, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3.0 * kHalfPi);
    cairo_close_path(cr);
}

cairo_t* createScaled(cairo_surface_t** surface, cairo_format_t format, int w, int h, int dpi) {
    const int sw = scaledLength(w, dpi), sh = scaledLength(h, dpi);
    *surface = cairo_image_surface_create(format, sw, sh);
    cairo_t* cr = cairo_create(*surface);
    if (dpi != kBaseDpi) cairo_scale(cr, double(sw) / w, double(sh) / h);
    return cr;
}

void setRgb(cairo_t* cr, const Rgb& c, double alpha) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

void addStop(cairo_pattern_t* p, double offset, const Rgb& c, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

void setFont(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* opt = cairo_font_options_create();
    cairo_font_options_set_antialias(opt, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, opt);
    cairo_font_options_destroy(opt);
}

double textWidth(cairo_t* cr, const std::string& text, double spacing) {
    if (spacing == 0.0) {
        cairo_text_extents_t ext;
        cairo_text_extents(cr, text.c_str(), &ext);
        return ext.x_advance;
    }
    double w = 0.0;
    for (size_t i = 0; i < text.size(); ++i) {
        char buf[2] = {text[i], 0};
        cairo_text_extents_t ext;
        cairo_text_extents(cr, buf, &ext);
        w += ext.x_advance;
        if (i + 1 < text.size()) w += spacing;
    }
    return w;
}

double capHeight(cairo_t* cr) {
    cairo_text_extents_t ext;
    cairo_text_extents(cr, "H", &ext);
    return -ext.y_bearing;
}

double fitFontSize(cairo_t* cr, const std::vector<std::string>& captions, double maxWidth, double maxSize,
                   double minSize, bool bold, double spacing) {
    for (double size = maxSize; size > minSize; size -= 0.5) {
        setFont(cr, size, bold);
        bool fits = true;
        for (const auto& c : captions)
            if (textWidth(cr, c, spacing) > maxWidth) fits = false;
        if (fits) return size;
    }
    return minSize;
}

void showText(cairo_t* cr, double x, double y, const std::string& text, double spacing) {
    if (spacing == 0.0) {
        cairo_move_to(cr, x, y);
        cairo_show_text(cr, text.c_str());
        return;
    }
    for (char ch : text) {
        char buf[2] = {ch, 0};
        cairo_move_to(cr, x, y);
        cairo_show_text(cr, buf);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, buf, &ext);
        x += ext.x_advance + spacing;
    }
}

double centredBaseline(cairo_t* cr, double centreY) { return std::round(centreY + capHeight(cr) / 2.0); }

}  // namespace skingen
