#include "backends/power_manager_link.h"

#include <cstring>

#include "backends/registry_value.h"
#include "backends/system_version.h"
#include "platform/scoped_owners.h"
#include "platform/system_calls.h"
#include "protocol/companion_names.h"

namespace {
HWND FindPowerManager() { return FindWindowA(POWER_MANAGER_CLASS, POWER_MANAGER_TITLE); }

HWND FindOsd() {
    HWND osd = FindWindowA(POWER_OSD_CLASS, POWER_OSD_TITLE);
    return osd ? osd : FindWindowA(OLD_POWER_OSD_CLASS, OLD_POWER_OSD_TITLE);
}

bool SameScheme(const GUID& scheme, const PowerSchemeGuid& known) {
    return scheme.Data1 == known.data1 && scheme.Data2 == known.data2 && scheme.Data3 == known.data3 &&
           std::memcmp(scheme.Data4, known.data4, sizeof known.data4) == 0;
}

bool IsXpPowerMode(uint32_t powerMode) { return powerMode >= 1 && powerMode <= kXpPowerModeCount; }
bool IsVistaPowerMode(uint32_t powerMode) { return powerMode >= 1 && powerMode <= kVistaPowerModeCount; }

int ReadStoredStep(uint32_t* powerMode) {
    CRegistryKey key;
    if (RegOpenKeyA(HKEY_CURRENT_USER, kPowerStepKey, key.Out()) != ERROR_SUCCESS) return 0;
    // Anyone can write the value: it is taken as text of at most 16 bytes
    // whatever its type, and a value that does not fit is not read.
    BYTE text[kStepTextSize] = {};
    DWORD size = sizeof text;
    LONG result = RegQueryValueExA(key.Get(), kPowerStepValue, nullptr, nullptr, text, &size);
    if (result != ERROR_SUCCESS) return 0;
    *powerMode = PowerModeOfStep(IntegerFromStepText(text, size));
    return 1;
}

uint32_t ReadActiveScheme() {
    CScopedLibrary library = LoadSystemLibrary(SystemLibrary::PowrProf);
    if (!library) return 1;
    uint32_t powerMode = 1;
    PowerGetActiveSchemeFunction getActiveScheme = LookUp(library.Get(), kPowerGetActiveScheme);
    GUID* scheme = nullptr;
    if (getActiveScheme && getActiveScheme(nullptr, &scheme) == ERROR_SUCCESS && scheme) {
        powerMode = PowerModeOfScheme(*scheme);
        LocalFree(reinterpret_cast<HLOCAL>(scheme));
    }
    return powerMode;
}
}  // namespace

std::array<int32_t, kXpPowerModeCount> PowerButtonsEnabled(int vista, BYTE acLineStatus) {
    if (vista) return {1, 1, 1, 1, 0, 0, 0, 0};
    // Quiet Office and Presentation are offered on every source; Super only
    // on mains, DVD Movie, CD Audio and Battery Saving only off mains.
    if (acLineStatus == 1) return {1, 1, 1, 0, 1, 1, 0, 0};
    return {0, 1, 1, 1, 1, 1, 1, 1};
}

uint32_t PowerModeOfStep(int32_t step) {
    uint32_t mode = static_cast<uint32_t>(step);
    return mode > kXpPowerModeCount ? kXpPowerModeCount : mode;
}

uint32_t PowerModeOfScheme(const GUID& scheme) {
    for (int i = 0; i < kVistaPowerModeCount; ++i)
        if (SameScheme(scheme, kVistaModeSchemes[i])) return static_cast<uint32_t>(i + 1);
    return 1;
}

uint32_t XpPowerCommand(uint32_t powerMode) { return kXpPowerCommandBase + powerMode; }

uint32_t VistaPowerCommand(uint32_t powerMode) { return (powerMode << 16) | kVistaPowerCommand; }

uint32_t OsdCommand(uint32_t powerMode) {
    uint32_t code = IsVistaPowerMode(powerMode) ? kOsdCodeOfVistaMode[powerMode - 1] : 0;
    return (code << 16) | kOsdCommand;
}

PowerModesFound FindPowerModes() {
    PowerModesFound found = {FindPowerManager() != nullptr, {}};
    if (found.running) {
        SYSTEM_POWER_STATUS status = {};
        status.ACLineStatus = 255;  // unknown unless the system says otherwise
        if (!vistaMode) GetSystemPowerStatus(&status);
        found.offered = PowerButtonsEnabled(vistaMode, status.ACLineStatus);
    }
    return found;
}

int ReadCurrentPowerMode(uint32_t* powerMode) {
    if (!vistaMode) return ReadStoredStep(powerMode);
    *powerMode = ReadActiveScheme();
    return 1;
}

uint32_t PostPowerMode(uint32_t powerMode) {
    HWND powerManager = FindPowerManager();
    if (!powerManager) return powerMode;
    if (!vistaMode) {
        if (IsXpPowerMode(powerMode)) PostMessageA(powerManager, WM_COMMAND, XpPowerCommand(powerMode), 0);
        return powerMode;
    }
    if (!IsVistaPowerMode(powerMode)) powerMode = 1;
    PostMessageA(powerManager, WM_COMMAND, VistaPowerCommand(powerMode), 0);
    HWND osd = FindOsd();
    if (!osd) return powerMode;
    PostMessageA(osd, WM_COMMAND, OsdCommand(powerMode), reinterpret_cast<LPARAM>(GetDlgItem(osd, kOsdControlId)));
    return powerMode;
}
