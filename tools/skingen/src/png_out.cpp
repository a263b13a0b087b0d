#include "png_out.h"

#include <fstream>
#include <stdexcept>

namespace skingen {

namespace {

struct Ihdr {
    unsigned width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
};

unsigned be32(const unsigned char* p) {
    return (unsigned(p[0]) << 24) | (unsigned(p[1]) << 16) | (unsigned(p[2]) << 8) | p[3];
}

Ihdr readIhdr(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[29] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) throw std::runtime_error(path + ": too short for a PNG");
    static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i)
        if (head[i] != kSig[i]) throw std::runtime_error(path + ": not a PNG");
    if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R')
        throw std::runtime_error(path + ": IHDR is not the first chunk");
    Ihdr h;
    h.width = be32(head + 16);
    h.height = be32(head + 20);
    h.bitDepth = head[24];
    h.colorType = head[25];
    return h;
}

}  // namespace

void writePng(cairo_surface_t* surface, const std::string& path, PngColor expected) {
    cairo_surface_flush(surface);
    const cairo_status_t st = cairo_surface_write_to_png(surface, path.c_str());
    if (st != CAIRO_STATUS_SUCCESS) throw std::runtime_error(path + ": " + cairo_status_to_string(st));
    const Ihdr h = readIhdr(path);
    if (h.bitDepth != 8 || h.colorType != int(expected))
        throw std::runtime_error(path + ": written with bit depth " + std::to_string(h.bitDepth) + ", colour type " +
                                 std::to_string(h.colorType) + "; expected 8-bit type " +
                                 std::to_string(int(expected)));
    if (int(h.width) != cairo_image_surface_get_width(surface) ||
        int(h.height) != cairo_image_surface_get_height(surface))
        throw std::runtime_error(path + ": size mismatch after writing");
}

cairo_surface_t* readPng(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        const std::string why = cairo_status_to_string(cairo_surface_status(s));
        cairo_surface_destroy(s);
        throw std::runtime_error(path + ": " + why);
    }
    return s;
}

}  // namespace skingen
