// Host stand-in: the power status (kernel32) and the active power scheme
// (PowrProf, Vista and later, looked up at run time).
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

// PowerGetActiveScheme(user root power key or null, receives the active
// scheme's GUID in a buffer the caller releases with LocalFree).
typedef DWORD (WINAPI* PFN_PowerGetActiveScheme)(HKEY userRootPowerKey, GUID** activePolicyGuid);
