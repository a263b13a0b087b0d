#include "platform/display_scale.h"

#include "platform/system_calls.h"

namespace {
// A DPI Windows may answer: its scales run from 100 % to 500 %.
bool Plausible(UINT dpi) { return dpi >= 96 && dpi <= 480; }

// MONITOR_DPI_TYPE's MDT_EFFECTIVE_DPI: the scale the user chose.
constexpr int kEffectiveDpi = 0;

// Windows 8.1 or later (the manifest names them, so the version is told
// as it is).
bool PerMonitorScales() {
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionExA(&version)) return false;
    return version.dwMajorVersion > 6 || (version.dwMajorVersion == 6 && version.dwMinorVersion >= 3);
}
}  // namespace

int MonitorDpi(HMONITOR monitor) {
    // Loaded only where the system has per-monitor scales: 8.1 on.
    if (monitor && PerMonitorScales()) {
        CScopedLibrary shcore = LoadSystemLibrary(SystemLibrary::Shcore);
        GetDpiForMonitorFunction getDpiForMonitor = LookUp(shcore.Get(), kGetDpiForMonitor);
        UINT x = 0, y = 0;
        if (getDpiForMonitor && getDpiForMonitor(monitor, kEffectiveDpi, &x, &y) == S_OK && Plausible(x))
            return static_cast<int>(x);
    }
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return Plausible(static_cast<UINT>(dpi)) ? dpi : 96;
}

int WindowDpi(HWND window) {
    if (GetDpiForWindowFunction getDpiForWindow = LookUp(kGetDpiForWindow)) {
        UINT dpi = getDpiForWindow(window);
        if (Plausible(dpi)) return static_cast<int>(dpi);
    }
    return MonitorDpi(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}
