// The notebook's display: the current mode of the primary display (its size
// is the world's screen size), how the system answers a mode change, and the
// display vendor's object.
#pragma once
#include <cstdint>
#include <vector>

#include "sim/world_seam.h"

namespace sim {

enum class DisplayServiceState {
    Absent,   // the class is not registered: creation fails
    Present,  // SetMode switches the display
    Failing,  // SetMode answers a failure and changes nothing
};

struct DisplayWorld {
    int bitsPerPixel = 32;
    int refreshRate = 60;
    bool readable = true;  // EnumDisplaySettingsA answers for the current mode
    long refusal = 0;      // what ChangeDisplaySettingsA answers; 0 switches
    DisplayServiceState service = DisplayServiceState::Absent;

    // What the program did.
    int changeRequests = 0;                            // ChangeDisplaySettingsA calls
    std::vector<std::vector<uint8_t>> serviceRecords;  // each record SetMode was given
    int liveServiceObjects = 0;                        // created and not yet released
};

DisplayWorld& TheDisplay();

// The stand-in reads the current mode through CurrentDisplaySettings and
// changes it with SetDisplayMode (world_seam.h).

}  // namespace sim
