#include "background.h"

#include "draw_util.h"

#include <cmath>
#include <string>
#include <vector>

namespace skingen {

namespace {

// Geometry of the background: frame, caption column, rules, tracks.
constexpr int kFrame = 2;                            // white frame width
constexpr int kInnerRight = kPanelWidth - kFrame;    // 774 (exclusive)
constexpr int kInnerBottom = kPanelHeight - kFrame;  // 406 (exclusive)
constexpr int kColumnRight = 184;                    // caption column is x 2..183
constexpr int kTrackLeft = 220, kTrackRight = 738;   // inclusive
constexpr int kMinusLeft = 196, kPlusLeft = 751, kSignWidth = 12;

const Rgb kTop = {42, 72, 95};
const Rgb kBottom = {13, 43, 66};

struct Band {
    int top, bottom;  // inclusive pixel rows
    const char* caption;
};

std::vector<Band> bandsFor(bool vista) {
    if (vista) return {{2, 81, "BRIGHTNESS"}, {84, 162, "VOLUME"}, {165, 243, "RESOLUTION"}, {246, 405, "POWER MODE"}};
    return {{2, 81, "BRIGHTNESS"},
            {84, 162, "VOLUME"},
            {165, 243, "RESOLUTION"},
            {246, 324, "COLOR MODE"},
            {327, 405, "POWER MODE"}};
}

void fillPixels(cairo_t* cr, int x, int y, int w, int h) {
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

void drawGradient(cairo_t* cr) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, kFrame, 0, kInnerBottom);
    addStop(g, 0.0, kTop);
    addStop(g, 1.0, kBottom);
    cairo_set_source(cr, g);
    fillPixels(cr, kFrame, kFrame, kInnerRight - kFrame, kInnerBottom - kFrame);
    cairo_pattern_destroy(g);
}

// The caption column is a little darker than the control area, with a soft
// shade towards its right edge, so that it reads as a separate strip.
void drawCaptionColumn(cairo_t* cr) {
    cairo_set_source_rgba(cr, 0, 0, 0, 0.12);
    fillPixels(cr, kFrame, kFrame, kColumnRight - kFrame, kInnerBottom - kFrame);
    cairo_pattern_t* shade = cairo_pattern_create_linear(kColumnRight - 28, 0, kColumnRight, 0);
    cairo_pattern_add_color_stop_rgba(shade, 0.0, 0, 0, 0, 0.0);
    cairo_pattern_add_color_stop_rgba(shade, 1.0, 0, 0, 0, 0.10);
    cairo_set_source(cr, shade);
    fillPixels(cr, kColumnRight - 28, kFrame, 28, kInnerBottom - kFrame);
    cairo_pattern_destroy(shade);
}

// Engraved line: a dark row or column followed by a light one.
void engravedHorizontal(cairo_t* cr, int y, int x0, int x1) {
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    fillPixels(cr, x0, y, x1 - x0, 1);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
    fillPixels(cr, x0, y + 1, x1 - x0, 1);
}

void engravedVertical(cairo_t* cr, int x, int y0, int y1) {
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    fillPixels(cr, x, y0, 1, y1 - y0);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
    fillPixels(cr, x + 1, y0, 1, y1 - y0);
}

// Groove of three rows (y .. y + 2): dark, darker core, light lower lip.
void drawTrack(cairo_t* cr, int y) {
    const int w = kTrackRight - kTrackLeft + 1;
    cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
    fillPixels(cr, kTrackLeft, y, w, 1);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.38);
    fillPixels(cr, kTrackLeft, y + 1, w, 1);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.20);
    fillPixels(cr, kTrackLeft, y + 2, w, 1);
}

// Minus and plus signs centred on the track's middle row.
void drawSigns(cairo_t* cr, int trackY) {
    const double cy = trackY + 1.5;  // centre of the three track rows
    for (int pass = 0; pass < 2; ++pass) {
        const double off = pass == 0 ? 1.0 : 0.0;
        if (pass == 0)
            cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
        else
            cairo_set_source_rgba(cr, 0.93, 0.96, 1.0, 0.95);
        // minus: x 196..207, three rows thick
        cairo_rectangle(cr, kMinusLeft + off, trackY + off, kSignWidth, 3);
        // plus: x 751..762
        cairo_rectangle(cr, kPlusLeft + off, trackY + off, kSignWidth, 3);
        cairo_rectangle(cr, kPlusLeft + 4.5 + off, cy - 6 + off, 3, 12);
        cairo_fill(cr);
    }
}

void drawCaption(cairo_t* cr, const Band& band) {
    const double spacing = 2.5;
    setFont(cr, 13, true);
    const double w = textWidth(cr, band.caption, spacing);
    const double x = std::round(kFrame + (kColumnRight - kFrame - w) / 2.0);
    const double y = centredBaseline(cr, (band.top + band.bottom + 1) / 2.0);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    showText(cr, x, y + 1, band.caption, spacing);
    cairo_set_source_rgb(cr, 1, 1, 1);
    showText(cr, x, y, band.caption, spacing);
}

void drawFrame(cairo_t* cr) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    fillPixels(cr, 0, 0, kPanelWidth, kFrame);
    fillPixels(cr, 0, kPanelHeight - kFrame, kPanelWidth, kFrame);
    fillPixels(cr, 0, 0, kFrame, kPanelHeight);
    fillPixels(cr, kPanelWidth - kFrame, 0, kFrame, kPanelHeight);
}

}  // namespace

cairo_surface_t* renderBackground(bool vista, int dpi) {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = createScaled(&surface, CAIRO_FORMAT_RGB24, kPanelWidth, kPanelHeight, dpi);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);

    drawGradient(cr);
    drawCaptionColumn(cr);

    const std::vector<Band> bands = bandsFor(vista);
    for (size_t i = 0; i + 1 < bands.size(); ++i) engravedHorizontal(cr, bands[i].bottom + 1, kFrame, kInnerRight);
    engravedVertical(cr, kColumnRight, kFrame, kInnerBottom);

    drawTrack(cr, 40);
    drawTrack(cr, 121);
    drawSigns(cr, 40);
    drawSigns(cr, 121);

    for (const Band& band : bands) drawCaption(cr, band);
    drawFrame(cr);

    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

}  // namespace skingen
