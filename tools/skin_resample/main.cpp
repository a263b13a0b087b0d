// skin-resample: how far the skin of one DPI, resampled from the set drawn for
// another, lies from the set drawn for it. The panel could resample a set at
// load instead of carrying it; this says what that would cost in crispness.
//
//   skin-resample DRAWN_DIR SOURCE_DIR
//
// Both folders hold <id>.png (as skingen writes them). Every image of
// SOURCE_DIR is rescaled with FreeImage_Rescale to the size of the image of
// the same name in DRAWN_DIR, once with each of FreeImage's filters, and
// compared over its four channels (alpha weighs the colour, as the panel's
// blend does): per filter, the mean and the lowest PSNR over the images and
// the largest difference of one channel. Exit 1 when a folder cannot be read.
#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Filter {
    FREE_IMAGE_FILTER filter;
    const char* name;
};
const Filter kFilters[] = {{FILTER_BOX, "box"},
                           {FILTER_BILINEAR, "bilinear"},
                           {FILTER_BSPLINE, "b-spline"},
                           {FILTER_BICUBIC, "bicubic (Mitchell)"},
                           {FILTER_CATMULLROM, "Catmull-Rom"},
                           {FILTER_LANCZOS3, "Lanczos3"}};

FIBITMAP* Load32(const fs::path& path) {
    FIBITMAP* loaded = FreeImage_Load(FIF_PNG, path.string().c_str(), PNG_DEFAULT);
    if (!loaded) return nullptr;
    FIBITMAP* converted = FreeImage_ConvertTo32Bits(loaded);
    FreeImage_Unload(loaded);
    return converted;
}

struct Difference {
    double squared = 0;  // sum over the channels of the squared difference
    double samples = 0;
    int peak = 0;
};

// Colour premultiplied by alpha, so a difference under a transparent pixel
// counts for nothing, as on the screen.
void Compare(FIBITMAP* a, FIBITMAP* b, Difference* d) {
    const unsigned w = FreeImage_GetWidth(a), h = FreeImage_GetHeight(a);
    for (unsigned y = 0; y < h; ++y) {
        const BYTE* pa = FreeImage_GetScanLine(a, static_cast<int>(y));
        const BYTE* pb = FreeImage_GetScanLine(b, static_cast<int>(y));
        for (unsigned x = 0; x < w; ++x, pa += 4, pb += 4) {
            for (int c = 0; c < 4; ++c) {
                const int va = c == 3 ? pa[3] : pa[c] * pa[3] / 255;
                const int vb = c == 3 ? pb[3] : pb[c] * pb[3] / 255;
                const int delta = std::abs(va - vb);
                d->squared += double(delta) * delta;
                d->peak = std::max(d->peak, delta);
            }
            d->samples += 4;
        }
    }
}

double Psnr(const Difference& d) {
    if (d.squared == 0) return 99.0;
    return 10.0 * std::log10(255.0 * 255.0 / (d.squared / d.samples));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: skin-resample DRAWN_DIR SOURCE_DIR\n");
        return 2;
    }
    const fs::path drawn = argv[1], source = argv[2];
    std::vector<fs::path> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(drawn, error))
        if (entry.path().extension() == ".png" && fs::exists(source / entry.path().filename()))
            names.push_back(entry.path().filename());
    if (error || names.empty()) {
        std::fprintf(stderr, "skin-resample: no images to compare in %s and %s\n", argv[1], argv[2]);
        return 1;
    }
    std::sort(names.begin(), names.end());
    FreeImage_Initialise(FALSE);
    std::printf("%zu images of %s from %s\n", names.size(), argv[1], argv[2]);
    std::printf("%-20s %10s %10s %6s  %s\n", "filter", "mean PSNR", "lowest", "peak", "(lowest in)");
    int status = 0;
    for (const Filter& filter : kFilters) {
        double sum = 0, lowest = 1e9;
        int peak = 0;
        std::string worst;
        for (const fs::path& name : names) {
            FIBITMAP* reference = Load32(drawn / name);
            FIBITMAP* original = Load32(source / name);
            FIBITMAP* scaled = reference && original
                                   ? FreeImage_Rescale(original, static_cast<int>(FreeImage_GetWidth(reference)),
                                                       static_cast<int>(FreeImage_GetHeight(reference)), filter.filter)
                                   : nullptr;
            if (!scaled) {
                std::fprintf(stderr, "skin-resample: cannot read or rescale %s\n", name.string().c_str());
                status = 1;
            } else {
                Difference d;
                Compare(reference, scaled, &d);
                const double psnr = Psnr(d);
                sum += psnr;
                if (psnr < lowest) {
                    lowest = psnr;
                    worst = name.string();
                }
                peak = std::max(peak, d.peak);
            }
            for (FIBITMAP* image : {reference, original, scaled})
                if (image) FreeImage_Unload(image);
        }
        std::printf("%-20s %7.1f dB %7.1f dB %6d  (%s)\n", filter.name, sum / names.size(), lowest, peak,
                    worst.c_str());
    }
    FreeImage_DeInitialise();
    return status;
}
