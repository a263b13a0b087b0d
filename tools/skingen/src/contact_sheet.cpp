#include "contact_sheet.h"

#include "app_icon.h"
#include "background.h"
#include "catalogue.h"
#include "draw_util.h"
#include "png_out.h"
#include "preview.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace skingen {

namespace {

constexpr int kMargin = 16;
constexpr int kGap = 16;  // between backgrounds and between blocks
constexpr int kCellGap = 8;
constexpr int kPageWidth = 2 * kPanelWidth + kGap + 2 * kMargin;
constexpr int kChecker = 8;
constexpr int kLabelHeight = 16;
constexpr int kTitleHeight = 18;

// Lays the sheet out twice: once to measure its height, once to draw.
class Sheet {
public:
    Sheet(cairo_t* cr, bool draw, const std::string& dir) : cr_(cr), draw_(draw), dir_(dir) {}

    int height() const { return y_ + kMargin; }

    void run() {
        heading("Quellpad skin: skin/<id>.png, drawn by tools/skingen (scripts/make-skin.sh)", 18);
        heading("Backgrounds, 776 x 408 RGB", 14);
        int x = kMargin;
        for (const auto& bg : backgrounds()) {
            cairo_surface_t* img = load(bg.id);
            cell(img, x, y_, std::to_string(bg.id) + "  " + bg.name);
            cairo_surface_destroy(img);
            x += kPanelWidth + kGap;
        }
        y_ += kPanelHeight + kLabelHeight + kGap;

        heading(
            "Composed as the panel paints them (panel layout; a few items "
            "Focused, Highlighted or Disabled)",
            14);
        x = kMargin;
        for (bool vista : {false, true}) {
            cairo_surface_t* img = draw_ ? renderPreview(dir_, vista) : nullptr;
            cell(img, x, y_, vista ? "Vista panel" : "XP panel", kPanelWidth, kPanelHeight);
            if (img) cairo_surface_destroy(img);
            x += kPanelWidth + kGap;
        }
        y_ += kPanelHeight + kLabelHeight + kGap;

        Group current = Group::Knob;
        bool first = true;
        int lineHeight = 0;
        x = kMargin;
        for (const auto& item : items()) {
            const Size s = groupSize(item.group);
            const int blockWidth = 4 * s.w + 3 * kCellGap;
            if (first || item.group != current) {
                if (!first) y_ += lineHeight + kGap;
                heading(std::string(groupTitle(item.group)) + ", " + std::to_string(s.w) + " x " + std::to_string(s.h) +
                            " RGBA; looks Normal, Focused, Highlighted, Disabled",
                        14);
                current = item.group;
                first = false;
                x = kMargin;
                lineHeight = 0;
            } else if (x + blockWidth > kPageWidth - kMargin) {
                y_ += lineHeight + kGap;
                x = kMargin;
            }
            block(item, x, y_);
            lineHeight = kTitleHeight + s.h + kLabelHeight;
            x += blockWidth + 3 * kGap;
        }
        y_ += lineHeight + kGap;

        heading("Application icon (skin/icon128.ico: 16, 32, 48; skin/icon128.png)", 14);
        x = kMargin;
        for (int size : {16, 32, 48}) {
            cairo_surface_t* img = draw_ ? renderAppIcon(size) : nullptr;
            cell(img, x, y_, std::to_string(size), size, size);
            if (img) cairo_surface_destroy(img);
            x += std::max(size, 40) + kGap;
        }
        cairo_surface_t* png = draw_ ? readPng(dir_ + "/icon128.png") : nullptr;
        cell(png, x, y_, "icon128.png", 48, 48);
        if (png) cairo_surface_destroy(png);
        y_ += 48 + kLabelHeight;
    }

private:
    cairo_surface_t* load(int id) { return readPng(dir_ + "/" + std::to_string(id) + ".png"); }

    void heading(const std::string& text, double size) {
        if (draw_) {
            setFont(cr_, size, true);
            cairo_set_source_rgb(cr_, 0.13, 0.15, 0.18);
            showText(cr_, kMargin, y_ + size, text);
        }
        y_ += int(size) + 12;
    }

    void label(double x, double y, const std::string& text) {
        if (!draw_) return;
        setFont(cr_, 11, false);
        cairo_set_source_rgb(cr_, 0.18, 0.18, 0.2);
        showText(cr_, x, y + 12, text);
    }

    void checker(int x, int y, int w, int h) {
        cairo_save(cr_);
        cairo_rectangle(cr_, x, y, w, h);
        cairo_clip(cr_);
        for (int cy = 0; cy < h; cy += kChecker)
            for (int cx = 0; cx < w; cx += kChecker) {
                const bool dark = ((cx / kChecker) + (cy / kChecker)) % 2 == 0;
                const double v = dark ? 0.47 : 0.57;
                cairo_set_source_rgb(cr_, v, v, v);
                cairo_rectangle(cr_, x + cx, y + cy, kChecker, kChecker);
                cairo_fill(cr_);
            }
        cairo_restore(cr_);
    }

    // Image on a checker with a label below it; w, h are used when img is null.
    void cell(cairo_surface_t* img, int x, int y, const std::string& text, int w = 0, int h = 0) {
        if (draw_ && img) {
            w = cairo_image_surface_get_width(img);
            h = cairo_image_surface_get_height(img);
            checker(x, y, w, h);
            cairo_set_source_surface(cr_, img, x, y);
            cairo_paint(cr_);
        }
        label(x, y + h + 1, text);
    }

    void block(const ItemSpec& item, int x, int y) {
        if (draw_) {
            setFont(cr_, 12, true);
            cairo_set_source_rgb(cr_, 0.13, 0.15, 0.18);
            std::string title = item.name;
            if (!item.caption.empty()) title += "  \"" + item.caption + "\"";
            showText(cr_, x, y + 13, title);
        }
        const Size s = groupSize(item.group);
        for (Look look : kAllLooks) {
            const int id = item.ids[size_t(look)];
            const int cx = x + int(look) * (s.w + kCellGap);
            if (draw_) {
                cairo_surface_t* img = load(id);
                if (cairo_image_surface_get_width(img) != s.w || cairo_image_surface_get_height(img) != s.h)
                    throw std::runtime_error(std::to_string(id) + ".png has a wrong size");
                cell(img, cx, y + kTitleHeight, std::to_string(id) + " " + lookName(look));
                cairo_surface_destroy(img);
            }
        }
    }

    cairo_t* cr_;
    bool draw_;
    std::string dir_;
    int y_ = kMargin;
};

}  // namespace

void writeContactSheet(const std::string& skinDir, const std::string& outPath) {
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* measureCr = cairo_create(scratch);
    Sheet measure(measureCr, false, skinDir);
    measure.run();
    const int height = measure.height();
    cairo_destroy(measureCr);
    cairo_surface_destroy(scratch);

    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPageWidth, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.86, 0.86, 0.86);
    cairo_paint(cr);
    Sheet drawSheet(cr, true, skinDir);
    drawSheet.run();
    cairo_destroy(cr);
    writePng(sheet, outPath, PngColor::Rgb);
    cairo_surface_destroy(sheet);
}

}  // namespace skingen
