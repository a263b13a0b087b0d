// skingen: writes Quellpad's skin images into a directory.
//
//   skingen [--contact-sheet FILE] [--preview-xp FILE] [--preview-vista FILE] OUTDIR
//
// OUTDIR receives <id>.png for the 90 resource ids 130..221 (no 131, 138),
// icon128.ico (16, 32, 48 px, 32-bit DIB entries) and icon128.png (48 px).
// The contact sheet and the previews are composed from the files just written.

#include "app_icon.h"
#include "background.h"
#include "button.h"
#include "catalogue.h"
#include "contact_sheet.h"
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
};

void usage() {
    std::fprintf(stderr,
                 "usage: skingen [--contact-sheet FILE] [--preview-xp FILE] "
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
        if (a == "--contact-sheet") {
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

std::string pathOf(const std::string& dir, int id) {
    return (fs::path(dir) / (std::to_string(id) + ".png")).string();
}

void writeSkin(const std::string& dir) {
    fs::create_directories(dir);
    for (const auto& bg : backgrounds()) {
        cairo_surface_t* s = renderBackground(bg.vista);
        writePng(s, pathOf(dir, bg.id), PngColor::Rgb);
        cairo_surface_destroy(s);
    }
    for (const auto& item : items())
        for (Look look : kAllLooks) {
            cairo_surface_t* s = renderItem(item, look);
            writePng(s, pathOf(dir, item.ids[size_t(look)]), PngColor::Rgba);
            cairo_surface_destroy(s);
        }

    std::vector<cairo_surface_t*> icons;
    for (int size : {16, 32, 48}) icons.push_back(renderAppIcon(size));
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
        writeSkin(opt.outDir);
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
