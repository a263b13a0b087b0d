// user32 stand-in: the monitors, over the simulation's. A monitor's handle
// names it while it stays attached; a handle kept after it went answers no
// information, as on Windows.
#include <algorithm>
#include <cstdint>

#include "platform/host/desktop.h"
#include "platform/win32.h"
#include "sim/world_seam.h"

namespace {

constexpr uintptr_t kHandleBase = 0x4D0000;

HMONITOR HandleOf(const sim::MonitorArea& monitor) {
    return reinterpret_cast<HMONITOR>(kHandleBase + static_cast<uintptr_t>(monitor.id));
}

RECT ToRect(const sim::ScreenRect& rect) { return RECT{rect.left, rect.top, rect.right, rect.bottom}; }

// Rectangles as 64-bit edges: a window may lie anywhere in 32 bits.
struct Edges {
    int64_t left, top, right, bottom;
};

int64_t Overlap(const Edges& a, const sim::ScreenRect& m) {
    int64_t width = std::min<int64_t>(a.right, m.right) - std::max<int64_t>(a.left, m.left);
    int64_t height = std::min<int64_t>(a.bottom, m.bottom) - std::max<int64_t>(a.top, m.top);
    return width > 0 && height > 0 ? width * height : 0;
}

// The square of the shortest distance between the two (0 when they touch or overlap).
double DistanceSquared(const Edges& a, const sim::ScreenRect& m) {
    double dx = static_cast<double>(std::max<int64_t>({0, m.left - a.right, a.left - m.right}));
    double dy = static_cast<double>(std::max<int64_t>({0, m.top - a.bottom, a.top - m.bottom}));
    return dx * dx + dy * dy;
}

HMONITOR Fallback(const std::vector<sim::MonitorArea>& monitors, const Edges& rect, DWORD flags) {
    if (flags == MONITOR_DEFAULTTOPRIMARY) return HandleOf(monitors.front());
    if (flags != MONITOR_DEFAULTTONEAREST) return nullptr;
    const sim::MonitorArea* nearest = &monitors.front();
    for (const sim::MonitorArea& monitor : monitors)
        if (DistanceSquared(rect, monitor.area) < DistanceSquared(rect, nearest->area)) nearest = &monitor;
    return HandleOf(*nearest);
}

// The monitor holding the largest part of the rectangle (the first of equals).
HMONITOR FromEdges(const Edges& rect, DWORD flags) {
    std::vector<sim::MonitorArea> monitors = sim::Monitors();
    const sim::MonitorArea* best = nullptr;
    int64_t bestArea = 0;
    for (const sim::MonitorArea& monitor : monitors) {
        int64_t area = Overlap(rect, monitor.area);
        if (area > bestArea) best = &monitor, bestArea = area;
    }
    return best ? HandleOf(*best) : Fallback(monitors, rect, flags);
}

}  // namespace

HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags) {
    if (!rect) return nullptr;
    // An empty rectangle counts as its top-left point.
    Edges edges{rect->left, rect->top, std::max<int64_t>(rect->right, int64_t{rect->left} + 1),
                std::max<int64_t>(rect->bottom, int64_t{rect->top} + 1)};
    return FromEdges(edges, flags);
}

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
    return FromEdges(Edges{point.x, point.y, int64_t{point.x} + 1, int64_t{point.y} + 1}, flags);
}

HMONITOR MonitorFromWindow(HWND handle, DWORD flags) {
    Edges edges;
    {
        host::Desktop& desktop = host::Desktop::Get();
        std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
        host::Window* window = desktop.Find(handle);
        if (!window) {
            SetLastError(1400);  // ERROR_INVALID_WINDOW_HANDLE
            return nullptr;
        }
        edges = Edges{window->x, window->y, int64_t{window->x} + std::max(window->width, 1),
                      int64_t{window->y} + std::max(window->height, 1)};
    }
    return FromEdges(edges, flags);
}

BOOL GetMonitorInfoA(HMONITOR handle, LPMONITORINFO info) {
    // Only the plain record: the program asks for no device name.
    if (!info || info->cbSize != sizeof(MONITORINFO)) return FALSE;
    for (const sim::MonitorArea& monitor : sim::Monitors()) {
        if (HandleOf(monitor) != handle) continue;
        info->rcMonitor = ToRect(monitor.area);
        info->rcWork = ToRect(monitor.work);
        info->dwFlags = monitor.primary ? MONITORINFOF_PRIMARY : 0;
        return TRUE;
    }
    return FALSE;
}

BOOL EnumDisplayMonitors(HDC dc, LPCRECT clip, MONITORENUMPROC callback, LPARAM data) {
    // Monitors as a device context sees them are not modelled.
    if (dc || !callback) return FALSE;
    for (const sim::MonitorArea& monitor : sim::Monitors()) {
        RECT part = ToRect(monitor.area);
        if (clip) {
            part.left = std::max(part.left, clip->left);
            part.top = std::max(part.top, clip->top);
            part.right = std::min(part.right, clip->right);
            part.bottom = std::min(part.bottom, clip->bottom);
            if (part.left >= part.right || part.top >= part.bottom) continue;
        }
        if (!callback(HandleOf(monitor), nullptr, &part, data)) break;
    }
    return TRUE;
}
