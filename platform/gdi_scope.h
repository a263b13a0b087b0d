// Scoped owners of what GDI hands out, beside those of scoped_owners.h: device
// contexts and surfaces held for the length of one paint, a screen's device
// context, a font or brush. Each scope gives back what it took when it ends,
// so a paint that returns early or whose surfaces could not all be created
// still leaves nothing behind; a surface is deselected before it is deleted,
// or the deletion would not take effect.
#pragma once
#include "platform/win32.h"

// A window's device context; a null window gives the whole screen's.
class CWindowDc {
public:
    explicit CWindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~CWindowDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    CWindowDc(const CWindowDc&) = delete;
    CWindowDc& operator=(const CWindowDc&) = delete;
    operator HDC() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

class CMemoryDc {
public:
    explicit CMemoryDc(HDC compatibleWith) : dc_(CreateCompatibleDC(compatibleWith)) {}
    ~CMemoryDc() {
        if (dc_) DeleteDC(dc_);
    }
    CMemoryDc(const CMemoryDc&) = delete;
    CMemoryDc& operator=(const CMemoryDc&) = delete;
    operator HDC() const { return dc_; }

private:
    HDC dc_;
};

// A 32-bit bottom-up DIB section selected into a memory device context.
class CDibSurface {
public:
    CDibSurface(HDC dc, int width, int height) : dc_(dc) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bitmap_ && dc_) previous_ = SelectObject(dc_, bitmap_);
    }
    ~CDibSurface() {
        if (previous_) SelectObject(dc_, previous_);
        if (bitmap_) DeleteObject(bitmap_);
    }
    CDibSurface(const CDibSurface&) = delete;
    CDibSurface& operator=(const CDibSurface&) = delete;

private:
    HDC dc_;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

// BeginPaint and EndPaint around the minimised window's icon.
class CPaintScope {
public:
    explicit CPaintScope(HWND window) : window_(window) { dc_ = BeginPaint(window, &paint_); }
    ~CPaintScope() { EndPaint(window_, &paint_); }
    CPaintScope(const CPaintScope&) = delete;
    CPaintScope& operator=(const CPaintScope&) = delete;
    operator HDC() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT paint_ = {};
    HDC dc_ = nullptr;
};

// A font, brush or other GDI object, deleted when the scope ends.
template <typename T>
class CGdiObject {
public:
    explicit CGdiObject(T held) : object_(held) {}
    ~CGdiObject() {
        if (object_) DeleteObject(object_);
    }
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    T Get() const { return object_; }

private:
    T object_;
};
