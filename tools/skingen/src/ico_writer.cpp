#include "ico_writer.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace skingen {

namespace {

using Bytes = std::vector<uint8_t>;

void put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

// One DIB entry: header, XOR (colour) bitmap, AND mask.
Bytes dibEntry(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s);
    const int h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int maskStride = ((w + 31) / 32) * 4;

    Bytes b;
    put32(b, 40);                                    // biSize
    put32(b, uint32_t(w));                           // biWidth
    put32(b, uint32_t(2 * h));                       // biHeight: colour bitmap plus mask
    put16(b, 1);                                     // biPlanes
    put16(b, 32);                                    // biBitCount
    put32(b, 0);                                     // biCompression = BI_RGB
    put32(b, uint32_t(w * h * 4 + maskStride * h));  // biSizeImage
    put32(b, 0);                                     // biXPelsPerMeter
    put32(b, 0);                                     // biYPelsPerMeter
    put32(b, 0);                                     // biClrUsed
    put32(b, 0);                                     // biClrImportant

    for (int y = h - 1; y >= 0; --y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t px = row[x];  // premultiplied ARGB in native order
            const unsigned a = px >> 24;
            unsigned r = (px >> 16) & 0xff, g = (px >> 8) & 0xff, bl = px & 0xff;
            if (a != 0 && a != 255) {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                bl = (bl * 255 + a / 2) / a;
            }
            b.push_back(uint8_t(bl));
            b.push_back(uint8_t(g));
            b.push_back(uint8_t(r));
            b.push_back(uint8_t(a));
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        Bytes mask(size_t(maskStride), 0);
        for (int x = 0; x < w; ++x)
            if ((row[x] >> 24) == 0) mask[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        b.insert(b.end(), mask.begin(), mask.end());
    }
    return b;
}

}  // namespace

void writeIco(const std::vector<cairo_surface_t*>& images, const std::string& path) {
    std::vector<Bytes> entries;
    for (cairo_surface_t* s : images) {
        if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32)
            throw std::runtime_error("icon images must be ARGB32");
        entries.push_back(dibEntry(s));
    }

    Bytes out;
    put16(out, 0);  // reserved
    put16(out, 1);  // type: icon
    put16(out, uint32_t(images.size()));
    uint32_t offset = uint32_t(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const int w = cairo_image_surface_get_width(images[i]);
        const int h = cairo_image_surface_get_height(images[i]);
        if (w > 256 || h > 256) throw std::runtime_error("icon image larger than 256");
        out.push_back(uint8_t(w == 256 ? 0 : w));
        out.push_back(uint8_t(h == 256 ? 0 : h));
        out.push_back(0);  // colour count
        out.push_back(0);  // reserved
        put16(out, 1);     // planes
        put16(out, 32);    // bit count
        put32(out, uint32_t(entries[i].size()));
        put32(out, offset);
        offset += uint32_t(entries[i].size());
    }
    for (const Bytes& e : entries) out.insert(out.end(), e.begin(), e.end());

    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    if (!f) throw std::runtime_error(path + ": cannot write");
}

}  // namespace skingen
