#include "platform/host/screen.h"

#include <pixman.h>

#include <FreeImage.h>

#include "platform/host/desktop.h"
#include "platform/host/gdi_objects.h"
#include "sim/world_seam.h"

namespace host {

namespace {

pixman_image_t* Wrap(std::vector<uint32_t>& pixels, int width, int height, pixman_format_code_t format) {
    return pixman_image_create_bits(format, width, height, pixels.data(), width * 4);
}

}  // namespace

Image ComposeScreen() {
    const sim::World& world = sim::TheWorld();
    Image screen;
    screen.width = world.screenWidth;
    screen.height = world.screenHeight;
    screen.pixels.assign(static_cast<size_t>(screen.width) * screen.height, kDesktopColor);
    Desktop& desktop = Desktop::Get();
    std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
    pixman_image_t* target = Wrap(screen.pixels, screen.width, screen.height, PIXMAN_x8r8g8b8);
    for (auto it = desktop.zOrder.rbegin(); it != desktop.zOrder.rend(); ++it) {
        Window* window = desktop.Find(*it);
        if (!window || !window->visible || window->surface.empty()) continue;
        if (window->surface.size() != static_cast<size_t>(window->width) * window->height) continue;
        int alpha = 255;
        // A system without layered windows (no SetLayeredWindowAttributes)
        // knows nothing of the style and draws the window opaque.
        if ((window->exStyle & WS_EX_LAYERED) && world.layeredAvailable) alpha = window->alpha;
        if (alpha <= 0) continue;
        // The window's surface is opaque: only the layered alpha blends it.
        pixman_image_t* source = Wrap(window->surface, window->width, window->height, PIXMAN_x8r8g8b8);
        pixman_color_t constant = {0, 0, 0, static_cast<uint16_t>(alpha * 0x101)};
        pixman_image_t* mask = alpha < 255 ? pixman_image_create_solid_fill(&constant) : nullptr;
        pixman_image_composite32(PIXMAN_OP_OVER, source, mask, target, 0, 0, 0, 0, window->x, window->y, window->width,
                                 window->height);
        if (mask) pixman_image_unref(mask);
        pixman_image_unref(source);
    }
    pixman_image_unref(target);
    return screen;
}

bool CaptureWindow(HWND handle, Image* image) {
    Desktop& desktop = Desktop::Get();
    std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
    Window* window = desktop.Find(handle);
    if (!window) return false;
    const std::vector<uint32_t>& surface = WindowSurface(*window);
    image->width = window->width;
    image->height = window->height;
    image->pixels.resize(surface.size());
    for (size_t i = 0; i < surface.size(); ++i) image->pixels[i] = surface[i] & 0xFFFFFF;
    return true;
}

bool WritePng(const Image& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0) return false;
    FIBITMAP* bitmap = FreeImage_Allocate(image.width, image.height, 24);
    if (!bitmap) return false;
    for (int y = 0; y < image.height; ++y) {
        // FreeImage keeps its rows bottom-up.
        BYTE* row = FreeImage_GetScanLine(bitmap, image.height - 1 - y);
        for (int x = 0; x < image.width; ++x) {
            uint32_t pixel = image.At(x, y);
            row[3 * x + FI_RGBA_BLUE] = static_cast<BYTE>(pixel);
            row[3 * x + FI_RGBA_GREEN] = static_cast<BYTE>(pixel >> 8);
            row[3 * x + FI_RGBA_RED] = static_cast<BYTE>(pixel >> 16);
        }
    }
    bool written = FreeImage_Save(FIF_PNG, bitmap, path.c_str(), PNG_DEFAULT) != 0;
    FreeImage_Unload(bitmap);
    return written;
}

bool ReadPng(const std::string& path, Image* image) {
    FIBITMAP* loaded = FreeImage_Load(FIF_PNG, path.c_str(), PNG_DEFAULT);
    if (!loaded) return false;
    FIBITMAP* rgb = FreeImage_ConvertTo24Bits(loaded);
    FreeImage_Unload(loaded);
    if (!rgb) return false;
    image->width = static_cast<int>(FreeImage_GetWidth(rgb));
    image->height = static_cast<int>(FreeImage_GetHeight(rgb));
    image->pixels.assign(static_cast<size_t>(image->width) * image->height, 0);
    for (int y = 0; y < image->height; ++y) {
        const BYTE* row = FreeImage_GetScanLine(rgb, image->height - 1 - y);
        for (int x = 0; x < image->width; ++x)
            image->pixels[static_cast<size_t>(y) * image->width + x] =
                (static_cast<uint32_t>(row[3 * x + FI_RGBA_RED]) << 16) |
                (static_cast<uint32_t>(row[3 * x + FI_RGBA_GREEN]) << 8) | row[3 * x + FI_RGBA_BLUE];
    }
    FreeImage_Unload(rgb);
    return true;
}

}  // namespace host
