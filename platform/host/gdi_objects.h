// The stand-in's GDI objects: device contexts and 32-bit DIB sections, with
// a live count so that leaks show.
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/host/host_seam.h"
#include "platform/win32.h"

namespace host {

struct Window;

// An allocator whose vectors leave new elements uninitialised when sized.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <typename U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) {}
    template <typename U>
    void construct(U* p) {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// A DIB section. Its pixels read as zero from creation, as on the platform,
// but are zeroed only when first needed: a surface whose first drawing is a
// copy covering it whole (the panel's paint surface) is never zeroed. Direct
// writes through the bits pointer before any drawing call are not seen by
// this (the program makes none).
struct Bitmap {
    int width = 0;
    int height = 0;                                                  // rows
    bool bottomUp = true;                                            // as the BITMAPINFOHEADER asked
    std::vector<uint32_t, UninitialisedAllocator<uint32_t>> pixels;  // BGRA words, in memory order of the DIB
    bool zeroPending = false;                                        // pixels not yet zeroed
    int selectedInto = 0;                                            // how many device contexts hold it
    bool deletePending = false;
    void Zero() {
        if (!zeroPending) return;
        std::fill(pixels.begin(), pixels.end(), 0u);
        zeroPending = false;
    }
    // Pixel (x, y) with y counted from the top.
    uint32_t* At(int x, int y) {
        Zero();
        return &pixels[static_cast<size_t>(bottomUp ? height - 1 - y : y) * width + x];
    }
};

struct DeviceContext {
    HWND window = nullptr;  // a window's DC (GetDC, BeginPaint)
    bool memory = false;    // CreateCompatibleDC
    HBITMAP selected = nullptr;
    HBITMAP stock = nullptr;  // the 1x1 bitmap a memory DC starts with
};

// A bitmap whose pixels the caller may read or write: zeroed first if due.
Bitmap* FindBitmap(HGDIOBJ object);
// The record alone, pixels left as they are (selection, deletion, and the
// pixel transfers, which zero or cover a surface as they need).
Bitmap* PeekBitmap(HGDIOBJ object);
DeviceContext* FindDc(HDC dc);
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
constexpr uint32_t kDialogColor = 0xECE9D8;
// Fills the whole of what a device context draws on with an opaque colour
// (0x00RRGGBB), as a background erase does; false for no such DC.
bool FillDc(HDC dc, uint32_t colour);

}  // namespace host
