// The monitors of the notebook: the display (the primary monitor) and any
// others beside it, each with its work area, and the system's notice of a
// change to every top-level window.
#pragma once
#include <string>
#include <vector>

#include "sim/world_seam.h"

namespace sim {

enum class ScreenEdge { Bottom, Top, Left, Right };

struct MonitorWorld {
    // What the taskbar takes from each edge of the primary monitor: kept as
    // amounts, so that the work area follows a mode switch.
    int takenLeft = 0, takenTop = 0, takenRight = 0, takenBottom = 0;
    std::vector<MonitorArea> others;  // beside the primary, in the order added
    int nextId = 2;                   // the primary's is 1
    int primaryDpi = 0;               // the primary's scale; 0: the system DPI
};

MonitorWorld& TheMonitors();

// One more monitor, or with `primary` the display itself (it lies at 0,0
// and its size becomes the current mode's). Without `work` the work area is
// the whole monitor. An error text when it cannot be attached.
// DPI 0 gives it the system DPI.
std::string AttachMonitor(const ScreenRect& area, const ScreenRect* work, bool primary, int dpi = 0);
// The N-th monitor's scale changes (as in the display settings); the system
// tells the windows it now holds. An error text when there is no such monitor.
std::string SetMonitorDpi(int number, int dpi);
// The N-th monitor in the order of Monitors(), counting from 1; the primary
// cannot go. An error text when it cannot be removed.
std::string DetachMonitor(int number);
// The taskbar on that edge of the primary monitor, SIZE pixels deep.
void SetTaskbar(ScreenEdge edge, int size);

// The system tells every top-level window that the display changed
// (WM_DISPLAYCHANGE), sent as Windows sends it.
void NotifyDisplayChange();

}  // namespace sim
