// The monitors, as the system reports them to every program.
#include "sim/monitors.h"

#include <algorithm>

#include "platform/host/host_seam.h"
#include "sim/display.h"
#include "sim/trace.h"
#include "sim/world.h"

namespace sim {
namespace {

MonitorWorld monitors;

const WorldPart monitorsReset("monitors", [] { monitors = MonitorWorld(); });

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

MonitorWorld& TheMonitors() { return monitors; }

std::vector<MonitorArea> Monitors() {
    const World& world = TheWorld();
    MonitorArea primary;
    primary.id = 1;
    primary.primary = true;
    primary.area = ScreenRect{0, 0, world.screenWidth, world.screenHeight};
    primary.dpi = monitors.primaryDpi ? monitors.primaryDpi : world.systemDpi;
    // A taskbar deeper than the mode leaves an empty work area, never an inverted one.
    primary.work.left = std::min(monitors.takenLeft, world.screenWidth);
    primary.work.top = std::min(monitors.takenTop, world.screenHeight);
    primary.work.right = std::max(primary.work.left, world.screenWidth - monitors.takenRight);
    primary.work.bottom = std::max(primary.work.top, world.screenHeight - monitors.takenBottom);
    std::vector<MonitorArea> all{primary};
    for (MonitorArea other : monitors.others) {
        if (!other.dpi) other.dpi = world.systemDpi;
        all.push_back(other);
    }
    return all;
}

std::string AttachMonitor(const ScreenRect& area, const ScreenRect* work, bool primary, int dpi) {
    ScreenRect workArea = work ? *work : area;
    if (primary) {
        monitors.primaryDpi = dpi;
        monitors.takenLeft = workArea.left - area.left;
        monitors.takenTop = workArea.top - area.top;
        monitors.takenRight = area.right - workArea.right;
        monitors.takenBottom = area.bottom - workArea.bottom;
        const DisplayWorld& display = TheDisplay();
        // The mode switch tells the windows itself.
        SetDisplayMode(area.right, area.bottom, display.bitsPerPixel, display.refreshRate);
        return "";
    }
    for (const MonitorArea& other : Monitors())
        if (Overlap(area, other.area)) return "a monitor that overlaps no other";
    MonitorArea added;
    added.id = monitors.nextId++;
    added.area = area;
    added.work = workArea;
    added.dpi = dpi;
    monitors.others.push_back(added);
    NotifyDisplayChange();
    return "";
}

std::string DetachMonitor(int number) {
    if (number == 1) return "a monitor other than the primary (1)";
    if (number < 1 || number - 2 >= static_cast<int>(monitors.others.size())) return "an attached monitor";
    monitors.others.erase(monitors.others.begin() + (number - 2));
    NotifyDisplayChange();
    return "";
}

std::string SetMonitorDpi(int number, int dpi) {
    if (number < 1 || number - 2 >= static_cast<int>(monitors.others.size())) return "an attached monitor";
    if (number == 1)
        monitors.primaryDpi = dpi;
    else
        monitors.others[static_cast<size_t>(number - 2)].dpi = dpi;
    Trace("monitor.dpi", "monitor=" + std::to_string(number) + " dpi=" + std::to_string(dpi));
    host::NoteMonitorScaleChanged();
    return "";
}

void SetTaskbar(ScreenEdge edge, int size) {
    // One taskbar: it leaves the edge it was on.
    monitors.takenLeft = monitors.takenTop = monitors.takenRight = monitors.takenBottom = 0;
    switch (edge) {
    case ScreenEdge::Bottom: monitors.takenBottom = size; break;
    case ScreenEdge::Top: monitors.takenTop = size; break;
    case ScreenEdge::Left: monitors.takenLeft = size; break;
    case ScreenEdge::Right: monitors.takenRight = size; break;
    }
}

void NotifyDisplayChange() {
    std::vector<HWND> windows = host::TopLevelWindows();
    if (windows.empty()) return;  // nothing runs yet: the notebook is being set up
    const World& world = TheWorld();
    Trace("display.notify",
          "width=" + std::to_string(world.screenWidth) + " height=" + std::to_string(world.screenHeight) +
              " monitors=" + std::to_string(Monitors().size()) + " windows=" + std::to_string(windows.size()));
    for (HWND window : windows)
        host::SendFromSystem(window, WM_DISPLAYCHANGE, static_cast<WPARAM>(TheDisplay().bitsPerPixel),
                             MAKELPARAM(world.screenWidth, world.screenHeight));
}

}  // namespace sim
