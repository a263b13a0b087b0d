// Host stand-in: the power status (kernel32); PowrProf's calls are looked up
// at run time, typed in platform/system_calls.h.
#pragma once
#include "types.h"

#define AC_LINE_OFFLINE 0
#define AC_LINE_ONLINE 1
#define AC_LINE_UNKNOWN 255

struct SYSTEM_POWER_STATUS {
    BYTE ACLineStatus;
    BYTE BatteryFlag;
    BYTE BatteryLifePercent;
    BYTE SystemStatusFlag;
    DWORD BatteryLifeTime;
    DWORD BatteryFullLifeTime;
};
typedef SYSTEM_POWER_STATUS* LPSYSTEM_POWER_STATUS;
static_assert(sizeof(SYSTEM_POWER_STATUS) == 12, "SYSTEM_POWER_STATUS is 12 bytes");

BOOL GetSystemPowerStatus(LPSYSTEM_POWER_STATUS status);

// The policies SetActivePwrScheme may be given; the program passes none.
struct GLOBAL_POWER_POLICY;
struct POWER_POLICY;
typedef GLOBAL_POWER_POLICY* PGLOBAL_POWER_POLICY;
typedef POWER_POLICY* PPOWER_POLICY;
