// The stand-in's GDI objects: device contexts and 32-bit DIB sections, with
// a live count so that leaks show.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win32.h"

namespace host {

struct Window;

struct Bitmap {
    int width = 0;
    int height = 0;        // rows
    bool bottomUp = true;  // as the BITMAPINFOHEADER asked
    std::vector<uint32_t> pixels;  // BGRA words, in memory order of the DIB
    int selectedInto = 0;  // how many device contexts hold it
    bool deletePending = false;
    // Pixel (x, y) with y counted from the top.
    uint32_t* At(int x, int y) { return &pixels[static_cast<size_t>(bottomUp ? height - 1 - y : y) * width + x]; }
};

struct DeviceContext {
    HWND window = nullptr;   // a window's DC (GetDC, BeginPaint)
    bool memory = false;     // CreateCompatibleDC
    HBITMAP selected = nullptr;
    HBITMAP stock = nullptr; // the 1x1 bitmap a memory DC starts with
};

Bitmap* FindBitmap(HGDIOBJ object);
DeviceContext* FindDc(HDC dc);
int LiveGdiObjects();
// The stand-in may be told to refuse new drawing surfaces (a system out of
// GDI resources): CreateCompatibleDC and CreateDIBSection then fail.
void SetGdiRefusal(bool refuse);
// Lets the next `allowed` memory DCs and DIB sections be created, then
// refuses every further one until SetGdiRefusal(false): a paint can be cut
// off part way.
void RefuseGdiAfter(int allowed);

// A window's pixels, sized to the window (new or resized: black).
std::vector<uint32_t>& WindowSurface(Window& window);

// The dialog brush: the system's 3-D face colour (0x00RRGGBB), which the
// dialog's default erase paints.
constexpr uint32_t kDialogColour = 0xECE9D8;
// Fills the whole of what a device context draws on with an opaque colour
// (0x00RRGGBB), as a background erase does; false for no such DC.
bool FillDc(HDC dc, uint32_t colour);

}  // namespace host
