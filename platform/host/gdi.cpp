// GDI stand-in: device contexts, DIB sections, selection and deletion with a
// live object count, the paint cycle and invalidation. Pixel transfers live
// in gdi_blit.cpp.
#include <map>
#include <memory>

#include "platform/host/desktop.h"
#include "platform/host/gdi_objects.h"
#include "sim/world_seam.h"

namespace {
std::map<HGDIOBJ, std::unique_ptr<host::Bitmap>> bitmaps;
std::map<HDC, std::unique_ptr<host::DeviceContext>> dcs;
uintptr_t nextGdi = 0x0A000;
bool refuse = false;
int allowance = -1;  // creations left before refusing; -1: no limit

const sim::WorldPart gdiReset("gdi", [] {
    bitmaps.clear();
    dcs.clear();
    refuse = false;
    allowance = -1;
});

// Whether the next memory DC or DIB section may be created.
bool MayCreate() {
    if (refuse) return false;
    if (allowance == 0) {
        refuse = true;
        return false;
    }
    if (allowance > 0) --allowance;
    return true;
}

template <typename T>
T NewGdiHandle() {
    nextGdi += 4;
    return reinterpret_cast<T>(nextGdi);
}

HDC NewDc(HWND window, bool memory) {
    HDC handle = NewGdiHandle<HDC>();
    auto dc = std::make_unique<host::DeviceContext>();
    dc->window = window;
    dc->memory = memory;
    if (memory) {
        // A memory DC starts with a one-pixel monochrome bitmap selected.
        HBITMAP stock = NewGdiHandle<HBITMAP>();
        auto bitmap = std::make_unique<host::Bitmap>();
        bitmap->width = bitmap->height = 1;
        bitmap->pixels.assign(1, 0);
        bitmap->selectedInto = 1;
        bitmaps[stock] = std::move(bitmap);
        dc->stock = dc->selected = stock;
    }
    dcs[handle] = std::move(dc);
    return handle;
}
}  // namespace

namespace host {

Bitmap* PeekBitmap(HGDIOBJ object) {
    auto it = bitmaps.find(object);
    return it == bitmaps.end() ? nullptr : it->second.get();
}

Bitmap* FindBitmap(HGDIOBJ object) {
    Bitmap* bitmap = PeekBitmap(object);
    if (bitmap) bitmap->Zero();
    return bitmap;
}

DeviceContext* FindDc(HDC dc) {
    auto it = dcs.find(dc);
    return it == dcs.end() ? nullptr : it->second.get();
}

int LiveGdiObjects() {
    // The stock bitmaps of memory DCs go with their DC.
    int stock = 0;
    for (auto& dc : dcs)
        if (dc.second->memory) ++stock;
    return static_cast<int>(dcs.size() + bitmaps.size()) - stock;
}

void SetGdiRefusal(bool value) {
    refuse = value;
    allowance = -1;
}

void RefuseGdiAfter(int allowed) {
    refuse = false;
    allowance = allowed < 0 ? 0 : allowed;
}

std::vector<uint32_t>& WindowSurface(Window& window) {
    size_t size = static_cast<size_t>(window.width) * window.height;
    if (window.surface.size() != size) window.surface.assign(size, 0);
    return window.surface;
}

}  // namespace host

HDC GetDC(HWND window) {
    if (window && !host::Desktop::Get().Find(window)) return nullptr;
    return NewDc(window, false);
}

int ReleaseDC(HWND, HDC dc) {
    auto it = dcs.find(dc);
    if (it == dcs.end() || it->second->memory) return 0;
    dcs.erase(it);
    return 1;
}

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
    host::Window* record = host::Desktop::Get().Find(window);
    if (!record || !paint) return nullptr;
    *paint = PAINTSTRUCT{};
    paint->rcPaint = RECT{0, 0, record->width, record->height};
    record->invalid = false;
    paint->hdc = NewDc(window, false);
    if (record->eraseNeeded) {
        // The window erases its background first; fErase tells the caller
        // that it did not.
        record->eraseNeeded = false;
        paint->fErase = host::CallWindow(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) == 0;
    }
    return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
    if (paint) dcs.erase(paint->hdc);
    return TRUE;
}

// A repaint asked of a window that is not shown paints nothing until it
// shows; the trace says so, since it is often work for nothing.
static void NoteHiddenRepaint(const host::Window& window, const char* call) {
    if (!window.visible)
        sim::Trace("window.repaint.hidden",
                   "win=" + window.className + " call=" + call + " thread=" + sim::ThreadName());
}

BOOL InvalidateRect(HWND window, const RECT*, BOOL erase) {
    host::Window* record = host::Desktop::Get().Find(window);
    if (!record) return FALSE;
    NoteHiddenRepaint(*record, "InvalidateRect");
    record->invalid = true;
    if (erase) record->eraseNeeded = true;
    return TRUE;
}

BOOL ValidateRect(HWND window, const RECT*) {
    host::Window* record = host::Desktop::Get().Find(window);
    if (!record) return FALSE;
    record->invalid = false;
    record->eraseNeeded = false;
    return TRUE;
}

BOOL UpdateWindow(HWND window) {
    host::Window* record = host::Desktop::Get().Find(window);
    if (!record) return FALSE;
    if (record->invalid) NoteHiddenRepaint(*record, "UpdateWindow");
    if (record->invalid && record->visible) host::CallWindow(window, WM_PAINT, 0, 0);
    return TRUE;
}

HDC CreateCompatibleDC(HDC) {
    if (!MayCreate()) return nullptr;
    return NewDc(nullptr, true);
}

BOOL DeleteDC(HDC dc) {
    auto it = dcs.find(dc);
    if (it == dcs.end()) return FALSE;
    host::DeviceContext* context = it->second.get();
    if (context->memory) {
        if (host::Bitmap* selected = host::PeekBitmap(context->selected)) {
            --selected->selectedInto;
            if (selected->deletePending && selected->selectedInto == 0 && context->selected != context->stock)
                bitmaps.erase(context->selected);
        }
        bitmaps.erase(context->stock);
    }
    dcs.erase(it);
    return TRUE;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE, DWORD) {
    if (bits) *bits = nullptr;
    if (!info || info->bmiHeader.biBitCount != 32 || info->bmiHeader.biWidth <= 0 || info->bmiHeader.biHeight == 0 ||
        usage != DIB_RGB_COLORS || !MayCreate())
        return nullptr;
    auto bitmap = std::make_unique<host::Bitmap>();
    bitmap->width = info->bmiHeader.biWidth;
    bitmap->bottomUp = info->bmiHeader.biHeight > 0;
    bitmap->height = bitmap->bottomUp ? info->bmiHeader.biHeight : -info->bmiHeader.biHeight;
    // Read as zero from here on; zeroed when first needed (see Bitmap).
    bitmap->pixels.resize(static_cast<size_t>(bitmap->width) * bitmap->height);
    bitmap->zeroPending = true;
    if (bits) *bits = bitmap->pixels.data();
    HBITMAP handle = NewGdiHandle<HBITMAP>();
    bitmaps[handle] = std::move(bitmap);
    return handle;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    host::DeviceContext* context = host::FindDc(dc);
    host::Bitmap* bitmap = host::PeekBitmap(object);
    if (!context || !bitmap || !context->memory) return nullptr;
    HGDIOBJ previous = context->selected;
    if (host::Bitmap* old = host::PeekBitmap(previous)) {
        --old->selectedInto;
        if (old->deletePending && old->selectedInto == 0) bitmaps.erase(previous);
    }
    context->selected = static_cast<HBITMAP>(object);
    ++bitmap->selectedInto;
    return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
    host::Bitmap* bitmap = host::PeekBitmap(object);
    if (!bitmap) return FALSE;
    // A bitmap still selected into a DC is not deleted, as on Windows.
    if (bitmap->selectedInto > 0) {
        return FALSE;
    }
    bitmaps.erase(object);
    return TRUE;
}
