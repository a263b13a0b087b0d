// The stand-in's DPI: the system DPI (GetDeviceCaps' LOGPIXELSX), each
// monitor's scale (GetDpiForMonitor, Windows 8.1 and later), a window's
// (GetDpiForWindow, Windows 10 1607 and later, here 10.0), and WM_DPICHANGED
// when a window's monitor changes scale or the window moves onto a monitor of
// another scale.
//
// The program's manifest declares it per-monitor aware, and Windows honours
// that from 8.1 ("High DPI desktop application development on Windows"):
// there the program hears WM_DPICHANGED, before it only ever has the system
// DPI. The message's wParam holds the new DPI in both words and its lParam
// points to the rectangle the system suggests: the window's place with its
// size scaled by the new DPI over the old (the WM_DPICHANGED documentation:
// "a suggested size and position of the current window scaled for the new
// DPI"). It is sent, after the move that caused it.
#include <algorithm>
#include <cstdint>

#include "platform/host/desktop.h"
#include "platform/host/host_seam.h"
#include "platform/win32.h"
#include "sim/world_seam.h"

namespace host {
namespace {

// Per-monitor scales exist, and reach the program, from 8.1 on.
bool PerMonitor() { return AtLeastWindows(6, 3); }

int64_t Overlap(const Window& window, const sim::ScreenRect& m) {
    int64_t width = std::min<int64_t>(int64_t{window.x} + std::max(window.width, 1), m.right) -
                    std::max<int64_t>(window.x, m.left);
    int64_t height = std::min<int64_t>(int64_t{window.y} + std::max(window.height, 1), m.bottom) -
                     std::max<int64_t>(window.y, m.top);
    return width > 0 && height > 0 ? width * height : 0;
}

// The scale of the monitor holding the largest part of the window (the
// primary when none holds any), as the program sees it.
int DpiOfPlace(const Window& window) {
    if (!PerMonitor()) return sim::TheWorld().systemDpi;
    std::vector<sim::MonitorArea> monitors = sim::Monitors();
    const sim::MonitorArea* best = &monitors.front();
    int64_t bestArea = 0;
    for (const sim::MonitorArea& monitor : monitors) {
        int64_t area = Overlap(window, monitor.area);
        if (area > bestArea) best = &monitor, bestArea = area;
    }
    return best->dpi;
}

int Scaled(int length, int to, int from) {
    return static_cast<int>((int64_t{length} * to + from / 2) / std::max(from, 1));
}

}  // namespace

bool AtLeastWindows(int major, int minor) {
    const sim::World& world = sim::TheWorld();
    return world.osMajor > major || (world.osMajor == major && world.osMinor >= minor);
}

void NoteWindowCreated(Window& window) { window.dpi = DpiOfPlace(window); }

void CheckWindowDpi(HWND handle) {
    Desktop& desktop = Desktop::Get();
    Window* window = desktop.Find(handle);
    if (!window || window->foreign || (window->style & WS_CHILD) || window->dpiChanging) return;
    int dpi = DpiOfPlace(*window);
    if (dpi == window->dpi) return;
    int old = window->dpi;
    window->dpi = dpi;
    window->dpiSuggestion = RECT{window->x, window->y, window->x + Scaled(window->width, dpi, old),
                                 window->y + Scaled(window->height, dpi, old)};
    sim::Trace("window.dpi", "win=" + window->className + " dpi=" + std::to_string(dpi) + " from=" +
                                 std::to_string(old) + " suggested=" + std::to_string(window->dpiSuggestion.left) +
                                 "," + std::to_string(window->dpiSuggestion.top) + " " +
                                 std::to_string(window->dpiSuggestion.right - window->dpiSuggestion.left) + "x" +
                                 std::to_string(window->dpiSuggestion.bottom - window->dpiSuggestion.top));
    // The window's own answer (a SetWindowPos to the suggestion) moves it
    // again; that move is not a crossing of its own.
    window->dpiChanging = true;
    CallWindow(handle, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&window->dpiSuggestion));
    if (Window* after = desktop.Find(handle)) after->dpiChanging = false;
}

void NoteMonitorScaleChanged() {
    // Before the program starts its windows take the scale when made.
    if (!PerMonitor() || !ProcessStarted() || ProcessEnded()) return;
    auto tell = [] {
        for (HWND window : TopLevelWindows()) CheckWindowDpi(window);
    };
    if (OnProgramThread())
        tell();
    else
        CallOnProgramThread(tell);
}

}  // namespace host

int GetDeviceCaps(HDC, int index) {
    if (index == LOGPIXELSX || index == LOGPIXELSY) return sim::TheWorld().systemDpi;
    return 0;
}

namespace {

UINT GetDpiForWindowStandIn(HWND handle) {
    host::Window* window = host::Desktop::Get().Find(handle);
    return window ? static_cast<UINT>(window->dpi) : 0;
}

HRESULT GetDpiForMonitorStandIn(HMONITOR monitor, int type, UINT* dpiX, UINT* dpiY) {
    if (!dpiX || !dpiY || type != 0 /* MDT_EFFECTIVE_DPI */) return E_INVALIDARG;
    for (const sim::MonitorArea& area : sim::Monitors()) {
        POINT corner{area.area.left, area.area.top};
        if (MonitorFromPoint(corner, MONITOR_DEFAULTTONULL) != monitor) continue;
        *dpiX = *dpiY = static_cast<UINT>(area.dpi);
        return S_OK;
    }
    return E_INVALIDARG;
}

struct Registration {
    Registration() {
        host::RegisterExport("user32", "GetDpiForWindow",
                             reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&GetDpiForWindowStandIn)),
                             [] { return host::AtLeastWindows(10, 0); });
        host::RegisterLoadableModule("shcore.dll", [] { return host::AtLeastWindows(6, 3); });
        host::RegisterExport("shcore.dll", "GetDpiForMonitor",
                             reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&GetDpiForMonitorStandIn)));
    }
} registration;

}  // namespace
