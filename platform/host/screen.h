// What the simulated screen shows, and one window's pixels, as images that
// tests compare and the scenario runner writes to PNG files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace host {

// Opaque pixels, top row first, 0x00RRGGBB words (the alpha byte unused).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }
};

// The colour of the desktop behind every window.
constexpr uint32_t kDesktopColor = 0x1C232B;

// The screen: the desktop, then every visible window that has been drawn,
// back to front, each through its layered alpha. A layered window whose
// alpha was never set is not seen, as on the platform; where the system has
// no layered windows the style means nothing and the window is opaque.
Image ComposeScreen();
// A window's own surface, whether or not it is shown; false for no window.
bool CaptureWindow(HWND window, Image* image);

// PNG files through FreeImage, 24 bits per pixel.
bool WritePng(const Image& image, const std::string& path);
bool ReadPng(const std::string& path, Image* image);

}  // namespace host
