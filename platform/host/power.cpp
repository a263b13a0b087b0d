// kernel32 stand-in: the power status, over the simulation's power source.
#include <cstring>

#include "platform/win32.h"
#include "sim/world_seam.h"

BOOL GetSystemPowerStatus(LPSYSTEM_POWER_STATUS status) {
    if (!status) return FALSE;
    const int acLineStatus = sim::AcLineStatus();
    // Clears the fields that are not set below.
    std::memset(status, 0, sizeof *status);
    status->ACLineStatus = static_cast<BYTE>(acLineStatus);
    status->BatteryFlag = acLineStatus == AC_LINE_ONLINE ? 8 /* charging */ : 1 /* high */;
    status->BatteryLifePercent = 80;
    // 0xFFFFFFFF means the time is unknown, as while charging. Every status other than
    // AC_LINE_ONLINE counts as running on the battery, with 7200 seconds left.
    status->BatteryLifeTime = acLineStatus == AC_LINE_ONLINE ? 0xFFFFFFFF : 7200;
    status->BatteryFullLifeTime = 0xFFFFFFFF;
    sim::Trace("power.status", "ac=" + std::to_string(acLineStatus));
    return TRUE;
}
