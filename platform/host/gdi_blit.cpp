// GDI stand-in: the pixel transfers, on views of the stand-in's surfaces
// (DIB sections as their rows lie in memory, a window's top-down surface), so
// bottom-up and top-down images meet without copies of their own. The
// transfers the panel's paint makes run row by row (memcpy, the expansion and
// the blend of pixel_rows.h); the rest go through pixman.
#include <pixman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/host/desktop.h"
// After the Windows types, which it then takes as given.
#include <FreeImage.h>
#include "platform/host/gdi_objects.h"
#include "platform/host/kernel_state.h"
#include "platform/host/pixel_rows.h"
#include "sim/world_seam.h"

namespace {

// A rectangle of pixels seen top row first; a negative stride walks a
// bottom-up image upwards in memory.
struct View {
    void* top = nullptr;
    int strideBytes = 0;
    int width = 0;
    int height = 0;
    pixman_format_code_t format = PIXMAN_a8r8g8b8;
    host::Window* window = nullptr;  // set when the view is a window's surface
    host::Bitmap* bitmap = nullptr;  // set when the view is a DIB section
};

View BitmapView(host::Bitmap& bitmap) {
    View view;
    view.width = bitmap.width;
    view.height = bitmap.height;
    view.strideBytes = bitmap.width * 4;
    view.top = bitmap.pixels.data();
    if (bitmap.bottomUp) {
        view.top = bitmap.pixels.data() + static_cast<size_t>(bitmap.height - 1) * bitmap.width;
        view.strideBytes = -view.strideBytes;
    }
    view.bitmap = &bitmap;
    return view;
}

// What a device context draws on: the bitmap selected into a memory DC, or
// the window's surface for a window DC.
bool ViewOf(HDC dc, View* view) {
    host::DeviceContext* context = host::FindDc(dc);
    if (!context) return false;
    if (context->memory) {
        host::Bitmap* bitmap = host::PeekBitmap(context->selected);
        if (!bitmap || bitmap->pixels.empty()) return false;
        *view = BitmapView(*bitmap);
        return true;
    }
    host::Window* window = host::Desktop::Get().Find(context->window);
    if (!window || window->width <= 0 || window->height <= 0) return false;
    std::vector<uint32_t>& surface = host::WindowSurface(*window);
    *view = View{surface.data(), window->width * 4, window->width, window->height, PIXMAN_a8r8g8b8, window};
    return true;
}

// Clips a transfer to both views; false when nothing is left.
bool Clip(const View& src, int* sx, int* sy, const View& dst, int* dx, int* dy, int* w, int* h) {
    if (*sx < 0) {
        *dx -= *sx;
        *w += *sx;
        *sx = 0;
    }
    if (*sy < 0) {
        *dy -= *sy;
        *h += *sy;
        *sy = 0;
    }
    if (*dx < 0) {
        *sx -= *dx;
        *w += *dx;
        *dx = 0;
    }
    if (*dy < 0) {
        *sy -= *dy;
        *h += *dy;
        *dy = 0;
    }
    *w = std::min({*w, src.width - *sx, dst.width - *dx});
    *h = std::min({*h, src.height - *sy, dst.height - *dy});
    return *w > 0 && *h > 0;
}

// A DIB section not yet zeroed (see host::Bitmap) is zeroed before it is
// read or drawn on in part; a copy that covers it whole makes that needless.
void Prepare(const View& view, bool coveredWhole = false) {
    if (!view.bitmap || !view.bitmap->zeroPending) return;
    if (coveredWhole)
        view.bitmap->zeroPending = false;
    else
        view.bitmap->Zero();
}

bool CoversWhole(const View& view, int x, int y, int w, int h) {
    return x == 0 && y == 0 && w == view.width && h == view.height;
}

pixman_image_t* Image(const View& view, pixman_format_code_t format) {
    return pixman_image_create_bits(format, view.width, view.height, static_cast<uint32_t*>(view.top),
                                    view.strideBytes);
}

// Whether a rectangle of one view may share memory with one of the other.
bool MayOverlap(const View& a, const View& b) {
    auto span = [](const View& v) {
        const uint8_t* top = static_cast<const uint8_t*>(v.top);
        ptrdiff_t last = static_cast<ptrdiff_t>(v.height - 1) * v.strideBytes;
        return std::make_pair(std::min(top, top + last), std::max(top, top + last) + std::abs(v.strideBytes));
    };
    auto x = span(a), y = span(b);
    return x.first < y.second && y.first < x.second;
}

const uint8_t* RowAt(const View& view, int x, int y) {
    return static_cast<const uint8_t*>(view.top) + static_cast<ptrdiff_t>(y) * view.strideBytes +
           static_cast<ptrdiff_t>(x) * 4;
}
uint32_t* RowAt(View& view, int x, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(view.top) + static_cast<ptrdiff_t>(y) * view.strideBytes) +
           x;
}

// One composite between two views; `mask` may be null. A plain copy between
// 32-bit views copies rows with memcpy, and a premultiplied blend without a
// mask blends rows with BlendRowOver: both faster than pixman's own and
// giving the same pixels. The rest goes to pixman.
void Composite(pixman_op_t op, const View& src, pixman_format_code_t srcFormat, pixman_image_t* mask, int sx, int sy,
               View dst, int dx, int dy, int w, int h) {
    bool plain = !mask && srcFormat == dst.format && PIXMAN_FORMAT_BPP(srcFormat) == 32 && !MayOverlap(src, dst);
    if (plain && op == PIXMAN_OP_SRC) {
        for (int row = 0; row < h; ++row)
            std::memcpy(RowAt(dst, dx, dy + row), RowAt(src, sx, sy + row), static_cast<size_t>(w) * 4);
        return;
    }
    if (plain && op == PIXMAN_OP_OVER && srcFormat == PIXMAN_a8r8g8b8 && host::FastBlendAvailable()) {
        for (int row = 0; row < h; ++row)
            host::BlendRowOver(reinterpret_cast<const uint32_t*>(RowAt(src, sx, sy + row)), RowAt(dst, dx, dy + row),
                               w);
        return;
    }
    pixman_image_t* source = Image(src, srcFormat);
    pixman_image_t* target = Image(dst, dst.format);
    if (source && target) pixman_image_composite32(op, source, mask, target, sx, sy, 0, 0, dx, dy, w, h);
    if (source) pixman_image_unref(source);
    if (target) pixman_image_unref(target);
}

// Drawing on a window reaches the screen: the trace shows each copy.
void NoteWindowPaint(const View& dst, const std::string& what, int x, int y, int w, int h) {
    if (!dst.window) return;
    sim::Trace("window.paint", "win=" + dst.window->className + " " + what + " x=" + std::to_string(x) +
                                   " y=" + std::to_string(y) + " cx=" + std::to_string(w) + " cy=" + std::to_string(h) +
                                   " thread=" + sim::ThreadName());
}

// 24-bit rows into 32-bit pixels, landing opaque (pixman has no fast path
// for this and walks it pixel by pixel). Expanded afresh on every copy: the
// bits are the caller's, which it may change at any time without a call.
void Expand24(const View& src, int sx, int sy, View dst, int dx, int dy, int w, int h) {
    // Bits that share memory with the surface (its own bits pointer, handed
    // back) are expanded whole before any row lands.
    std::vector<uint32_t> staging;
    if (MayOverlap(src, dst)) staging.resize(static_cast<size_t>(w) * h);
    for (int row = 0; row < h; ++row) {
        const uint8_t* in = static_cast<const uint8_t*>(src.top) + static_cast<ptrdiff_t>(sy + row) * src.strideBytes +
                            static_cast<ptrdiff_t>(sx) * 3;
        host::ExpandRow24(in, staging.empty() ? RowAt(dst, dx, dy + row) : &staging[static_cast<size_t>(row) * w], w);
    }
    if (staging.empty()) return;
    for (int row = 0; row < h; ++row)
        std::memcpy(RowAt(dst, dx, dy + row), &staging[static_cast<size_t>(row) * w], static_cast<size_t>(w) * 4);
}

bool IsCopy(DWORD rop) { return (rop & ~static_cast<DWORD>(CAPTUREBLT)) == SRCCOPY; }

}  // namespace

namespace host {

bool FillDc(HDC dc, uint32_t colour) {
    View view;
    if (!ViewOf(dc, &view)) return false;
    Prepare(view, true);
    const uint32_t pixel = 0xFF000000u | colour;
    for (int row = 0; row < view.height; ++row) {
        uint32_t* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(view.top) +
                                                    static_cast<ptrdiff_t>(row) * view.strideBytes);
        std::fill(out, out + view.width, pixel);
    }
    NoteWindowPaint(view, "erase", 0, 0, view.width, view.height);
    return true;
}

}  // namespace host

// Only the 1:1 transfers the program makes: 24- and 32-bit BI_RGB DIBs,
// SRCCOPY (CAPTUREBLT means nothing off-screen).
int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    if (!bits || !info || usage != DIB_RGB_COLORS || !IsCopy(rop)) return 0;
    if (destWidth != srcWidth || destHeight != srcHeight || srcWidth <= 0 || srcHeight <= 0) return 0;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biCompression != BI_RGB || (header.biBitCount != 24 && header.biBitCount != 32) || header.biWidth <= 0 ||
        header.biHeight == 0)
        return 0;
    View dst;
    if (!ViewOf(dc, &dst)) return 0;

    View src;
    src.width = header.biWidth;
    src.height = header.biHeight > 0 ? header.biHeight : -header.biHeight;
    int stride = ((header.biWidth * header.biBitCount + 31) / 32) * 4;
    src.format = header.biBitCount == 32 ? PIXMAN_a8r8g8b8 : PIXMAN_r8g8b8;
    const uint8_t* base = static_cast<const uint8_t*>(bits);
    int top = ySrc;
    if (header.biHeight > 0) {
        // A bottom-up DIB's source origin is its lower-left corner.
        src.top = const_cast<uint8_t*>(base + static_cast<size_t>(src.height - 1) * stride);
        src.strideBytes = -stride;
        top = src.height - ySrc - srcHeight;
    } else {
        src.top = const_cast<uint8_t*>(base);
        src.strideBytes = stride;
    }
    int sx = xSrc, sy = top, dx = xDest, dy = yDest, w = srcWidth, h = srcHeight;
    if (!Clip(src, &sx, &sy, dst, &dx, &dy, &w, &h)) return 0;
    Prepare(dst, CoversWhole(dst, dx, dy, w, h));
    if (header.biBitCount == 24) {
        Expand24(src, sx, sy, dst, dx, dy, w, h);
    } else {
        Composite(PIXMAN_OP_SRC, src, src.format, nullptr, sx, sy, dst, dx, dy, w, h);
    }
    NoteWindowPaint(dst, "dib", dx, dy, w, h);
    return h;
}

BOOL BitBlt(HDC dc, int x, int y, int cx, int cy, HDC srcDc, int x1, int y1, DWORD rop) {
    View src, dst;
    if (!IsCopy(rop) || !ViewOf(srcDc, &src) || !ViewOf(dc, &dst)) return FALSE;
    if (cx <= 0 || cy <= 0) return FALSE;
    if (Clip(src, &x1, &y1, dst, &x, &y, &cx, &cy)) {
        Prepare(src);
        Prepare(dst, CoversWhole(dst, x, y, cx, cy));
        Composite(PIXMAN_OP_SRC, src, src.format, nullptr, x1, y1, dst, x, y, cx, cy);
        NoteWindowPaint(dst, "copy", x, y, cx, cy);
    }
    return TRUE;
}

// Source-over with per-pixel premultiplied alpha (AC_SRC_ALPHA), scaled by
// the constant alpha; without AC_SRC_ALPHA only the constant alpha applies.
// As on the platform, a source rectangle outside the source fails; there is
// no stretching here.
BOOL AlphaBlend(HDC dest, int xDest, int yDest, int destWidth, int destHeight, HDC srcDc, int xSrc, int ySrc,
                int srcWidth, int srcHeight, BLENDFUNCTION blend) {
    View src, dst;
    if (blend.BlendOp != AC_SRC_OVER || !ViewOf(srcDc, &src) || !ViewOf(dest, &dst)) return FALSE;
    if (destWidth != srcWidth || destHeight != srcHeight || srcWidth <= 0 || srcHeight <= 0) return FALSE;
    if (xSrc < 0 || ySrc < 0 || xSrc + srcWidth > src.width || ySrc + srcHeight > src.height) return FALSE;
    pixman_image_t* mask = nullptr;
    if (blend.SourceConstantAlpha != 255) {
        pixman_color_t constant = {0, 0, 0, static_cast<uint16_t>(blend.SourceConstantAlpha * 0x101)};
        mask = pixman_image_create_solid_fill(&constant);
    }
    int w = srcWidth, h = srcHeight;
    if (Clip(src, &xSrc, &ySrc, dst, &xDest, &yDest, &w, &h)) {
        Prepare(src);
        Prepare(dst);
        pixman_format_code_t format = (blend.AlphaFormat & AC_SRC_ALPHA) ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8;
        Composite(PIXMAN_OP_OVER, src, format, mask, xSrc, ySrc, dst, xDest, yDest, w, h);
        NoteWindowPaint(dst, "blend", xDest, yDest, w, h);
    }
    if (mask) pixman_image_unref(mask);
    return TRUE;
}

// The program's icon is its embedded .ico, drawn at the system icon size;
// other icons have no pixels here and draw nothing.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    View dst;
    if (!icon || !ViewOf(dc, &dst)) return FALSE;
    uintptr_t value = reinterpret_cast<uintptr_t>(icon);
    const EmbeddedFile* file = value > 0x20000 ? host::FindEmbedded(nullptr, 14, static_cast<int>(value - 0x20000))
                                               : nullptr;
    if (!file) return TRUE;
    FIMEMORY* stream =
        FreeImage_OpenMemory(const_cast<BYTE*>(file->begin), static_cast<DWORD>(file->end - file->begin));
    FIBITMAP* decoded = FreeImage_LoadFromMemory(FIF_ICO, stream, 0);
    FreeImage_CloseMemory(stream);
    if (!decoded) return TRUE;
    int size = GetSystemMetrics(SM_CXICON);
    FIBITMAP* scaled = FreeImage_Rescale(decoded, size, size, FILTER_BOX);
    FreeImage_Unload(decoded);
    FIBITMAP* pixels = scaled ? FreeImage_ConvertTo32Bits(scaled) : nullptr;
    if (scaled) FreeImage_Unload(scaled);
    if (!pixels) return TRUE;
    FreeImage_PreMultiplyWithAlpha(pixels);
    View src;
    src.width = src.height = size;
    src.strideBytes = -static_cast<int>(FreeImage_GetPitch(pixels));
    src.top = FreeImage_GetScanLine(pixels, size - 1);
    int sx = 0, sy = 0, w = size, h = size;
    if (Clip(src, &sx, &sy, dst, &x, &y, &w, &h)) {
        Prepare(dst);
        Composite(PIXMAN_OP_OVER, src, PIXMAN_a8r8g8b8, nullptr, sx, sy, dst, x, y, w, h);
        NoteWindowPaint(dst, "icon", x, y, w, h);
    }
    FreeImage_Unload(pixels);
    return TRUE;
}
