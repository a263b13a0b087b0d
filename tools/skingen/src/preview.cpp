#include "preview.h"

#include "background.h"
#include "catalogue.h"
#include "png_out.h"

#include <string>

namespace skingen {

namespace {

int idOf(const std::string& name, Look look) {
    for (const auto& item : items())
        if (item.name == name) return item.ids[size_t(look)];
    return -1;
}

void place(cairo_t* cr, const std::string& dir, int id, int x, int y) {
    cairo_surface_t* img = readPng(dir + "/" + std::to_string(id) + ".png");
    cairo_set_source_surface(cr, img, x, y);
    cairo_paint(cr);  // premultiplied source-over, as the panel's blend
    cairo_surface_destroy(img);
}

}  // namespace

cairo_surface_t* renderPreview(const std::string& dir, bool vista) {
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kPanelWidth, kPanelHeight);
    cairo_t* cr = cairo_create(out);
    place(cr, dir, vista ? 205 : 130, 0, 0);

    // Brightness row has the keyboard focus; level 10 puts the knob at 507.
    place(cr, dir, idOf("Knob", Look::Focused), 507, 5);
    // Volume at 32768 of 0..65535: x 435.
    place(cr, dir, idOf("Knob", Look::Normal), 435, 86);

    const char* res[3] = {"Res800x480", "Res800x600", "Res1024x600"};
    const int resX[3] = {198, 385, 574};
    for (int k = 0; k < 3; ++k) place(cr, dir, idOf(res[k], k == 2 ? Look::Highlighted : Look::Normal), resX[k], 168);

    if (!vista) {
        const char* colours[6] = {"ColorNormal",  "ColorGamma", "ColorVivid",
                                  "ColorTheater", "ColorSoft",  "ColorMyProfile"};
        for (int k = 0; k < 6; ++k)
            place(cr, dir, idOf(colours[k], k == 2 ? Look::Highlighted : Look::Normal), 198 + 94 * k, 248);
        const int px[4] = {198, 339, 480, 621};
        for (int k = 0; k < 8; ++k) {
            const std::string name = "Power" + std::to_string(k + 1) + " XP";
            Look look = Look::Normal;
            if (k == 1) look = Look::Highlighted;
            if (k == 6) look = Look::Disabled;
            place(cr, dir, idOf(name, look), px[k % 4], k < 4 ? 329 : 367);
        }
    } else {
        const int px[4] = {198, 481, 198, 481};
        const int py[4] = {251, 251, 327, 327};
        for (int k = 0; k < 4; ++k) {
            const std::string name = "Power" + std::to_string(k + 1) + " Vista";
            place(cr, dir, idOf(name, k == 3 ? Look::Highlighted : Look::Normal), px[k], py[k]);
        }
    }
    cairo_destroy(cr);
    cairo_surface_flush(out);
    return out;
}

}  // namespace skingen
