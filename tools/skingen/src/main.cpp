// skingen: writes Quellpad's skin images into a directory.
//
//   skingen [--dpi DPI,...] [--contact-sheet FILE] [--preview-xp FILE] [--preview-vista FILE] OUTDIR
//
// OUTDIR receives <id>.png for the 90 resource ids 130..221 (no 131, 138),
// drawn for 96 DPI, icon128.ico (16, 20, 24, 32, 48 px, 32-bit DIB entries:
// the notification area's small icon at 100 to 200 %, the window's icons)
// and icon128.png (48 px). Each DPI of --dpi (97..480) adds OUTDIR/dpi<DPI>/
// with the same 90 images drawn at that scale.
// The contact sheet and the previews are composed from the files just written.

#include "app_icon.h"
#include "background.h"
#include "button.h"
#include "catalogue.h"
#include "contact_sheet.h"
#include "draw_util.h"
#include "ico_writer.h"
#include "png_out.h"
#include "preview.h"

#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace skingen;

namespace {

struct Options {
    std::string outDir, contactSheet, previewXp, previewVista;
    std::vector<int> dpis;
};

bool parseDpis(const std::string& list, std::vector<int>& dpis) {
    size_t at = 0;
    while (at <= list.size()) {
        size_t comma = list.find(',', at);
        if (comma == std::string::npos) comma = list.size();
        const std::string word = list.substr(at, comma - at);
        if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos || word.size() > 3) return false;
        const int dpi = std::stoi(word);
        if (dpi <= kBaseDpi || dpi > 480) return false;
        dpis.push_back(dpi);
        at = comma + 1;
    }
    return !dpis.empty();
}

void usage() {
    std::fprintf(stderr,
                 "usage: skingen [--dpi DPI,...] [--contact-sheet FILE] [--preview-xp FILE] "
                 "[--preview-vista FILE] OUTDIR\n");
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& dst) {
            if (i + 1 >= argc) return false;
            dst = argv[++i];
            return true;
        };
        if (a == "--dpi") {
            std::string list;
            if (!value(list) || !parseDpis(list, o.dpis)) return false;
        } else if (a == "--contact-sheet") {
            if (!value(o.contactSheet)) return false;
        } else if (a == "--preview-xp") {
            if (!value(o.previewXp)) return false;
        } else if (a == "--preview-vista") {
            if (!value(o.previewVista)) return false;
        } else if (a == "-h" || a == "--help" || (!a.empty() && a[0] == '-')) {
            return false;
        } else if (o.outDir.empty()) {
            o.outDir = a;
        } else {
            return false;
        }
    }
    return !o.outDir.empty();
}

void checkIdTable() {
    std::vector<int> expected;
    for (int id = 130; id <= 221; ++id)
        if (id != 131 && id != 138) expected.push_back(id);
    if (allIds() != expected) throw std::logic_error("resource id table is inconsistent");
}

std::string pathOf(const std::string& dir, int id) { return (fs::path(dir) / (std::to_string(id) + ".png")).string(); }

// The 90 images of the skin at one DPI.
void writeImages(const std::string& dir, int dpi) {
    fs::create_directories(dir);
    for (const auto& bg : backgrounds()) {
        cairo_surface_t* s = renderBackground(bg.vista, dpi);
        writePng(s, pathOf(dir, bg.id), PngColor::Rgb);
        cairo_surface_destroy(s);
    }
    for (const auto& item : items())
        for (Look look : kAllLooks) {
            cairo_surface_t* s = renderItem(item, look, dpi);
            writePng(s, pathOf(dir, item.ids[size_t(look)]), PngColor::Rgba);
            cairo_surface_destroy(s);
        }
}

void writeSkin(const std::string& dir, const std::vector<int>& dpis) {
    writeImages(dir, kBaseDpi);
    for (int dpi : dpis) writeImages((fs::path(dir) / ("dpi" + std::to_string(dpi))).string(), dpi);

    std::vector<cairo_surface_t*> icons;
    for (int size : {16, 20, 24, 32, 48}) icons.push_back(renderAppIcon(size));
    writeIco(icons, (fs::path(dir) / "icon128.ico").string());
    writePng(icons.back(), (fs::path(dir) / "icon128.png").string(), PngColor::Rgba);
    for (cairo_surface_t* s : icons) cairo_surface_destroy(s);
}

void writePreview(const std::string& dir, bool vista, const std::string& path) {
    cairo_surface_t* s = renderPreview(dir, vista);
    writePng(s, path, PngColor::Rgb);  // opaque: cairo writes it as RGB
    cairo_surface_destroy(s);
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!parse(argc, argv, opt)) {
        usage();
        return 2;
    }
    try {
        checkIdTable();
        writeSkin(opt.outDir, opt.dpis);
        if (!opt.previewXp.empty()) writePreview(opt.outDir, false, opt.previewXp);
        if (!opt.previewVista.empty()) writePreview(opt.outDir, true, opt.previewVista);
        if (!opt.contactSheet.empty()) writeContactSheet(opt.outDir, opt.contactSheet);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skingen: %s\n", e.what());
        return 1;
    }
    cairo_debug_reset_static_data();
    return 0;
}
