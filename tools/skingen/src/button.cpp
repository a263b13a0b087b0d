#include "button.h"

#include "draw_util.h"
#include "icons.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace skingen {

namespace {

// Alphas of the looks: a soft 2-pixel rim and a nearly opaque face.
constexpr double kRimOuterAlpha = 16.0 / 255.0;
constexpr double kRimInnerAlpha = 42.0 / 255.0;
constexpr double kUpperAlphaTop = 248.0 / 255.0, kUpperAlphaBottom = 242.0 / 255.0;
constexpr double kLowerAlphaTop = 226.0 / 255.0, kLowerAlphaBottom = 236.0 / 255.0;

double cornerRadius(int h) { return h >= 60 ? 9.0 : 6.0; }

// Layout of the caption inside one group of buttons.
struct CaptionLayout {
    double left, right;  // horizontal room for the caption
    double maxSize, minSize;
    bool centred;
};

CaptionLayout captionLayout(Group group) {
    const Size s = groupSize(group);
    switch (group) {
    case Group::Color: return {8, s.w - 8.0, 14, 9, true};
    case Group::Resolution: return {10, s.w - 10.0, 17, 10, true};
    case Group::PowerXp: return {7, s.w - 7.0, 12.5, 8, true};
    case Group::PowerVista: return {70, s.w - 12.0, 15, 10, false};
    case Group::Knob: break;
    }
    return {0, double(s.w), 12, 12, true};
}

// One font size per group: the largest at which every caption of the group fits.
double groupFontSize(cairo_t* cr, Group group) {
    static std::map<Group, double> cache;
    auto it = cache.find(group);
    if (it != cache.end()) return it->second;
    std::vector<std::string> captions;
    for (const auto& item : items())
        if (item.group == group) captions.push_back(item.caption);
    const CaptionLayout lay = captionLayout(group);
    const double size = fitFontSize(cr, captions, lay.right - lay.left, lay.maxSize, lay.minSize, true);
    cache[group] = size;
    return size;
}

void drawCaption(cairo_t* cr, const ItemSpec& item, Look look, int h) {
    const LookPalette& p = paletteFor(look);
    const CaptionLayout lay = captionLayout(item.group);
    setFont(cr, groupFontSize(cr, item.group), true);
    const double w = textWidth(cr, item.caption);
    const double x = std::round(lay.centred ? (lay.left + lay.right - w) / 2.0 : lay.left);
    const double y = centredBaseline(cr, h / 2.0);
    setRgb(cr, p.shadow, p.shadowAlpha);
    showText(cr, x, y + 1, item.caption);
    setRgb(cr, p.caption, p.captionAlpha);
    showText(cr, x, y, item.caption);
}

// Paints a white glyph group in the look's caption colour, over a shadow.
void paintGlyph(cairo_t* cr, cairo_pattern_t* glyph, Look look) {
    const LookPalette& p = paletteFor(look);
    cairo_save(cr);
    cairo_translate(cr, 0, 1);
    setRgb(cr, p.shadow, p.shadowAlpha);
    cairo_mask(cr, glyph);
    cairo_restore(cr);
    setRgb(cr, p.caption, p.captionAlpha);
    cairo_mask(cr, glyph);
}

void drawKnobDetails(cairo_t* cr, int w, int h, Look look) {
    // Engraved divider between the two halves, fading out at its ends.
    const int mid = w / 2;  // 44: dark column; 45: light column
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, 8, 0, h - 8);
    cairo_pattern_add_color_stop_rgba(fade, 0.0, 0, 0, 0, 0.0);
    cairo_pattern_add_color_stop_rgba(fade, 0.25, 0, 0, 0, 0.5);
    cairo_pattern_add_color_stop_rgba(fade, 0.75, 0, 0, 0, 0.5);
    cairo_pattern_add_color_stop_rgba(fade, 1.0, 0, 0, 0, 0.0);
    cairo_set_source(cr, fade);
    cairo_rectangle(cr, mid, 8, 1, h - 16);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
    cairo_pattern_t* light = cairo_pattern_create_linear(0, 8, 0, h - 8);
    cairo_pattern_add_color_stop_rgba(light, 0.0, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(light, 0.25, 1, 1, 1, 0.28);
    cairo_pattern_add_color_stop_rgba(light, 0.75, 1, 1, 1, 0.28);
    cairo_pattern_add_color_stop_rgba(light, 1.0, 1, 1, 1, 0.0);
    cairo_set_source(cr, light);
    cairo_rectangle(cr, mid + 1, 8, 1, h - 16);
    cairo_fill(cr);
    cairo_pattern_destroy(light);

    const double centre = w / 2.0;
    cairo_push_group(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    drawArrow(cr, centre - 22.0, h / 2.0, 13, 18, true);
    drawArrow(cr, centre + 22.0, h / 2.0, 13, 18, false);
    cairo_pattern_t* arrows = cairo_pop_group(cr);
    paintGlyph(cr, arrows, look);
    cairo_pattern_destroy(arrows);
}

void drawVistaIcon(cairo_t* cr, PowerIcon icon, Look look, int h) {
    const double size = 44;
    cairo_push_group(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    drawPowerIcon(cr, icon, 16, std::floor((h - size) / 2.0), size);
    cairo_pattern_t* glyph = cairo_pop_group(cr);
    paintGlyph(cr, glyph, look);
    cairo_pattern_destroy(glyph);
}

}  // namespace

void drawButtonBody(cairo_t* cr, int w, int h, Look look) {
    const LookPalette& p = paletteFor(look);
    const double r = cornerRadius(h);
    const int mid = h / 2;

    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    roundedRectPath(cr, 0, 0, w, h, r);
    setRgb(cr, p.rim, kRimOuterAlpha);
    cairo_fill(cr);
    roundedRectPath(cr, 1, 1, w - 2, h - 2, r - 1);
    setRgb(cr, p.rim, kRimInnerAlpha);
    cairo_fill(cr);

    roundedRectPath(cr, 2, 2, w - 4, h - 4, r - 2);
    cairo_clip(cr);
    cairo_pattern_t* upper = cairo_pattern_create_linear(0, 2, 0, mid);
    addStop(upper, 0.0, p.upperTop, kUpperAlphaTop);
    addStop(upper, 1.0, p.upperBottom, kUpperAlphaBottom);
    cairo_set_source(cr, upper);
    cairo_rectangle(cr, 0, 0, w, mid);
    cairo_fill(cr);
    cairo_pattern_destroy(upper);
    cairo_pattern_t* lower = cairo_pattern_create_linear(0, mid, 0, h - 2);
    addStop(lower, 0.0, p.lowerTop, kLowerAlphaTop);
    addStop(lower, 1.0, p.lowerBottom, kLowerAlphaBottom);
    cairo_set_source(cr, lower);
    cairo_rectangle(cr, 0, mid, w, h - mid);
    cairo_fill(cr);
    cairo_pattern_destroy(lower);
    cairo_restore(cr);

    // Light catching the inner edge of the glass: bright at the top, faint in
    // the middle, a little brighter again at the bottom.
    cairo_pattern_t* edge = cairo_pattern_create_linear(0, 2, 0, h - 2);
    cairo_pattern_add_color_stop_rgba(edge, 0.0, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(edge, 0.5, 1, 1, 1, 0.10);
    cairo_pattern_add_color_stop_rgba(edge, 1.0, 1, 1, 1, 0.16);
    cairo_set_source(cr, edge);
    cairo_set_line_width(cr, 1.0);
    roundedRectPath(cr, 2.5, 2.5, w - 5, h - 5, r - 2.5);
    cairo_stroke(cr);
    cairo_pattern_destroy(edge);
}

cairo_surface_t* renderItem(const ItemSpec& item, Look look, int dpi) {
    const Size s = groupSize(item.group);
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = createScaled(&surface, CAIRO_FORMAT_ARGB32, s.w, s.h, dpi);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);

    drawButtonBody(cr, s.w, s.h, look);
    if (item.group == Group::Knob) {
        drawKnobDetails(cr, s.w, s.h, look);
    } else {
        if (item.icon != PowerIcon::None) drawVistaIcon(cr, item.icon, look, s.h);
        drawCaption(cr, item, look, s.h);
    }

    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

}  // namespace skingen
