// The power source and the active power scheme, and PowrProf's
// PowerGetActiveScheme answering from it.
#include "sim/power.h"

#include <cstdio>
#include <string>

#include "platform/host/host_seam.h"
#include "platform/system_calls.h"
#include "protocol/power_manager.h"
#include "sim/trace.h"
#include "sim/world.h"

namespace sim {
namespace {

const GUID kBalanced = {0x381B4222, 0xF694, 0x41F0, {0x96, 0x85, 0xFF, 0x5B, 0xB2, 0x60, 0xDF, 0x2E}};

PowerWorld MakePower() {
    PowerWorld power;
    power.activeScheme = kBalanced;
    return power;
}
PowerWorld power = MakePower();

const WorldPart powerReset("power", [] { power = MakePower(); });

// As the system's: the GUID comes in a LocalAlloc block the caller frees.
DWORD WINAPI PowerGetActiveSchemeStandIn(HKEY, GUID** activeScheme) {
    ++power.schemeQueries;
    if (!activeScheme) return ERROR_INVALID_PARAMETER;
    if (power.answer == SchemeAnswer::CallFails) {
        Trace("power.scheme", "result=fail");
        return ERROR_GEN_FAILURE;
    }
    GUID* block = static_cast<GUID*>(LocalAlloc(LPTR, sizeof(GUID)));
    if (!block) return ERROR_NOT_ENOUGH_MEMORY;
    *block = power.activeScheme;
    *activeScheme = block;
    Trace("power.scheme", "scheme=" + host::GuidText(power.activeScheme) + " result=ok");
    return ERROR_SUCCESS;
}

struct Registration {
    Registration() {
        PowerGetActiveSchemeFunction function = &PowerGetActiveSchemeStandIn;
        host::RegisterLoadableModule("PowrProf.dll", [] { return power.answer != SchemeAnswer::NoLibrary; });
        host::RegisterExport("PowrProf.dll", "PowerGetActiveScheme",
                             reinterpret_cast<FARPROC>(reinterpret_cast<void*>(function)),
                             [] { return power.answer != SchemeAnswer::NoFunction; });
    }
} registration;

}  // namespace

PowerWorld& ThePower() { return power; }

int AcLineStatus() { return power.acLineStatus; }

GUID PowerManagerScheme(int mode) {
    const PowerSchemeGuid& scheme = kVistaModeSchemes[mode >= 1 && mode <= kVistaPowerModeCount ? mode - 1 : 0];
    GUID guid = {scheme.data1, scheme.data2, scheme.data3, {}};
    for (int i = 0; i < 8; ++i) guid.Data4[i] = scheme.data4[i];
    return guid;
}

bool ParseGuid(const std::string& text, GUID* guid) {
    std::string inner = text;
    if (inner.size() == 38 && inner.front() == '{' && inner.back() == '}') inner = inner.substr(1, 36);
    if (inner.size() != 36) return false;
    unsigned int d1, d2, d3, b[8];
    int used = 0;
    if (std::sscanf(inner.c_str(), "%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x%n", &d1, &d2, &d3, &b[0], &b[1], &b[2], &b[3],
                    &b[4], &b[5], &b[6], &b[7], &used) != 11 ||
        used != 36)
        return false;
    guid->Data1 = d1;
    guid->Data2 = static_cast<uint16_t>(d2);
    guid->Data3 = static_cast<uint16_t>(d3);
    for (int i = 0; i < 8; ++i) guid->Data4[i] = static_cast<uint8_t>(b[i]);
    return true;
}

}  // namespace sim
