#include "icons.h"

#include "draw_util.h"

#include <cmath>

namespace skingen {

namespace {

// Removes whatever lies under the current path, widened by `gap` pixels, so
// that the next shape stands apart from what was drawn before it.
void cutGap(cairo_t* cr, double gap) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_set_line_width(cr, gap * 2.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void cutPath(cairo_t* cr, double alpha = 1.0) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_set_source_rgba(cr, 0, 0, 0, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

void pointOnCircle(double cx, double cy, double r, double a, double* x, double* y) {
    *x = cx + r * std::cos(a);
    *y = cy + r * std::sin(a);
}

// Speedometer: an arc of ticks with the needle in the fast quarter.
void gauge(cairo_t* cr) {
    const double cx = 24, cy = 27, r = 19;
    const double start = 0.78 * M_PI, end = 2.22 * M_PI;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 3.5);
    cairo_arc(cr, cx, cy, r, start, end);
    cairo_stroke(cr);

    cairo_set_line_width(cr, 2.2);
    for (int k = 0; k <= 6; ++k) {
        const double a = start + (end - start) * k / 6.0;
        double x0, y0, x1, y1;
        pointOnCircle(cx, cy, r - 5.5, a, &x0, &y0);
        pointOnCircle(cx, cy, r - 9.0, a, &x1, &y1);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_stroke(cr);
    }

    // Needle towards the upper right, tapering from the hub.
    const double a = 1.83 * M_PI;
    double tx, ty, lx, ly, rx, ry;
    pointOnCircle(cx, cy, 15.5, a, &tx, &ty);
    pointOnCircle(cx, cy, 3.2, a + M_PI / 2, &lx, &ly);
    pointOnCircle(cx, cy, 3.2, a - M_PI / 2, &rx, &ry);
    cairo_move_to(cr, tx, ty);
    cairo_line_to(cr, lx, ly);
    cairo_line_to(cr, rx, ry);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, 5.0, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, 1.8, 0, 2 * M_PI);
    cutPath(cr);

    // A short base under the dial.
    cairo_set_line_width(cr, 3.0);
    cairo_move_to(cr, cx - 8, 42.5);
    cairo_line_to(cr, cx + 8, 42.5);
    cairo_stroke(cr);
}

// Film clapperboard with a disc in front of its lower right corner.
void clapperDisc(cairo_t* cr) {
    // Board.
    roundedRectPath(cr, 2, 19, 30, 24, 2.5);
    cairo_fill(cr);
    cairo_rectangle(cr, 2, 24, 30, 1.6);
    cutPath(cr);
    // Striped band on top of the board.
    for (int k = 0; k < 4; ++k) {
        cairo_move_to(cr, 4 + k * 8, 19);
        cairo_line_to(cr, 8 + k * 8, 19);
        cairo_line_to(cr, 4 + k * 8 + 0.5, 24);
        cairo_line_to(cr, 0.5 + k * 8, 24);
        cairo_close_path(cr);
    }
    cutPath(cr, 0.75);

    // Hinged clapper, raised a little.
    cairo_save(cr);
    cairo_translate(cr, 2, 17);
    cairo_rotate(cr, -0.26);
    roundedRectPath(cr, 0, -6.5, 30, 6.5, 1.5);
    cairo_fill(cr);
    for (int k = 0; k < 4; ++k) {
        cairo_move_to(cr, 3 + k * 8, -6.5);
        cairo_line_to(cr, 7 + k * 8, -6.5);
        cairo_line_to(cr, 3.5 + k * 8, 0);
        cairo_line_to(cr, -0.5 + k * 8, 0);
        cairo_close_path(cr);
    }
    cutPath(cr, 0.75);
    cairo_restore(cr);

    // Disc.
    const double cx = 34, cy = 32, r = 12.5;
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cutGap(cr, 2.2);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, 7.5, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, 6.3, 2 * M_PI, 0);
    cutPath(cr, 0.35);
    cairo_arc(cr, cx, cy, 3.2, 0, 2 * M_PI);
    cutPath(cr);
    // Light sector reflected on the disc.
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, r - 1.5, -2.4, -1.75);
    cairo_close_path(cr);
    cutPath(cr, 0.25);
}

void folderPath(cairo_t* cr, double x, double y, double w, double h) {
    const double tab = w * 0.42, r = 2.0;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x + r, y);
    cairo_line_to(cr, x + tab - 1, y);
    cairo_line_to(cr, x + tab + 4, y + 5);
    cairo_line_to(cr, x + w - r, y + 5);
    cairo_arc(cr, x + w - r, y + 5 + r, r, -M_PI / 2, 0);
    cairo_line_to(cr, x + w, y + h - r);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_line_to(cr, x + r, y + h);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_line_to(cr, x, y + r);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Two office folders, one behind the other.
void folders(cairo_t* cr) {
    cairo_save(cr);
    cairo_push_group(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    folderPath(cr, 12, 5, 33, 27);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.7);
    cairo_restore(cr);

    folderPath(cr, 3, 15, 35, 28);
    cutGap(cr, 2.2);
    folderPath(cr, 3, 15, 35, 28);
    cairo_fill(cr);
    // Front flap.
    cairo_rectangle(cr, 3, 24, 35, 1.6);
    cutPath(cr, 0.55);
}

// Battery lying on its side with a lightning bolt across it.
void battery(cairo_t* cr) {
    roundedRectPath(cr, 2, 12, 38, 25, 3.5);
    cairo_fill(cr);
    roundedRectPath(cr, 5, 15, 32, 19, 1.5);
    cutPath(cr);
    roundedRectPath(cr, 40, 19.5, 5, 10, 1.5);
    cairo_fill(cr);
    // Charge level.
    cairo_save(cr);
    cairo_push_group(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 7.5, 17.5, 19, 14);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.55);
    cairo_restore(cr);

    auto bolt = [cr]() {
        cairo_move_to(cr, 25.5, 4);
        cairo_line_to(cr, 13, 26.5);
        cairo_line_to(cr, 21, 26.5);
        cairo_line_to(cr, 17.5, 45);
        cairo_line_to(cr, 31.5, 20.5);
        cairo_line_to(cr, 23.5, 20.5);
        cairo_line_to(cr, 29, 4);
        cairo_close_path(cr);
    };
    bolt();
    cutGap(cr, 2.0);
    bolt();
    cairo_fill(cr);
}

}  // namespace

void drawArrow(cairo_t* cr, double cx, double cy, double w, double h, bool left) {
    const double dir = left ? -1.0 : 1.0;
    cairo_save(cr);
    cairo_move_to(cr, cx + dir * w / 2.0, cy);
    cairo_line_to(cr, cx - dir * w / 2.0, cy - h / 2.0);
    cairo_line_to(cr, cx - dir * w / 2.0, cy + h / 2.0);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 1.5);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawPowerIcon(cairo_t* cr, PowerIcon kind, double x, double y, double size) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, size / 48.0, size / 48.0);
    switch (kind) {
    case PowerIcon::Gauge: gauge(cr); break;
    case PowerIcon::ClapperDisc: clapperDisc(cr); break;
    case PowerIcon::Folders: folders(cr); break;
    case PowerIcon::Battery: battery(cr); break;
    case PowerIcon::None: break;
    }
    cairo_restore(cr);
}

}  // namespace skingen
