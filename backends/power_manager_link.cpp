#include "backends/power_manager_link.h"

#include <cstring>

#include "backends/registry_value.h"
#include "backends/system_version.h"

namespace {
// PowrProf's PowerGetActiveScheme (Vista and later), looked up at run time.
typedef DWORD(WINAPI* ActiveSchemeFunction)(HKEY userRootPowerKey, GUID** activeScheme);

const char kStepKey[] = "Software\\TORQUA";
const char kStepValue[] = "CurrentStep";
constexpr uint32_t kXpCommandBase = 32968;
constexpr uint32_t kVistaCommand = 2338;
constexpr uint32_t kOsdCommand = 108;
constexpr int kOsdControlId = 108;

// The power manager's four schemes, in powerMode order.
const GUID kSchemes[kVistaPowerModeCount] = {
    {0x512A6AC6, 0xEFC1, 0x4441, {0x85, 0xC9, 0xCC, 0xCF, 0x29, 0xB6, 0x9C, 0xD2}},
    {0x78DFEB2F, 0xE5A8, 0x40DD, {0x80, 0xB5, 0xD3, 0x5C, 0x5D, 0xD3, 0x7A, 0x26}},
    {0x8833FF12, 0xFEEE, 0x4F7D, {0x8A, 0x41, 0xAF, 0x7D, 0xDA, 0x3A, 0xFA, 0xE6}},
    {0xDF011ED9, 0x9131, 0x49B9, {0x80, 0x90, 0x46, 0x96, 0x3C, 0xFB, 0x65, 0xCE}},
};

// The OSD shows the Vista modes by the numbers of the matching eight-step
// modes: High, Game, Quiet Office, Battery Saving.
const uint32_t kOsdCodes[kVistaPowerModeCount] = {2, 3, 5, 8};

// From the system folder only: by its bare name a library planted in the
// program's folder would load first.
HMODULE LoadSystemLibrary(const char* name) {
    char path[MAX_PATH];
    UINT length = GetSystemDirectoryA(path, MAX_PATH);
    size_t nameLength = std::strlen(name);
    if (length == 0 || length + 1 + nameLength >= sizeof path) return nullptr;
    path[length] = '\\';
    std::memcpy(path + length + 1, name, nameLength + 1);
    return LoadLibraryA(path);
}

HWND FindPowerManager() { return FindWindowA("OHMBERRY", "OhmBerry"); }

HWND FindOsd() {
    HWND osd = FindWindowA("CNewOsd", "VAVAVA2");
    return osd ? osd : FindWindowA("ZELOSD", "ZELOSD");
}

bool IsXpPowerMode(uint32_t powerMode) { return powerMode >= 1 && powerMode <= kXpPowerModeCount; }
bool IsVistaPowerMode(uint32_t powerMode) { return powerMode >= 1 && powerMode <= kVistaPowerModeCount; }

int ReadStoredStep(uint32_t* powerMode) {
    HKEY key;
    if (RegOpenKeyA(HKEY_CURRENT_USER, kStepKey, &key) != ERROR_SUCCESS) return 0;
    // Anyone can write the value: it is taken as text of at most 16 bytes
    // whatever its type, and a value that does not fit is not read.
    BYTE text[kStepTextSize] = {};
    DWORD size = sizeof text;
    LONG result = RegQueryValueExA(key, kStepValue, nullptr, nullptr, text, &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return 0;
    *powerMode = PowerModeOfStep(IntegerFromStepText(text, size));
    return 1;
}

uint32_t ReadActiveScheme() {
    HMODULE library = LoadSystemLibrary("PowrProf.dll");
    if (!library) return 1;
    uint32_t powerMode = 1;
    ActiveSchemeFunction getActiveScheme =
        reinterpret_cast<ActiveSchemeFunction>(reinterpret_cast<void*>(GetProcAddress(library, "PowerGetActiveScheme")));
    GUID* scheme = nullptr;
    if (getActiveScheme && getActiveScheme(nullptr, &scheme) == ERROR_SUCCESS && scheme) {
        powerMode = PowerModeOfScheme(*scheme);
        LocalFree(reinterpret_cast<HLOCAL>(scheme));
    }
    FreeLibrary(library);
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
        if (IsEqualGUID(scheme, kSchemes[i])) return static_cast<uint32_t>(i + 1);
    return 1;
}

uint32_t XpPowerCommand(uint32_t powerMode) { return kXpCommandBase + powerMode; }

uint32_t VistaPowerCommand(uint32_t powerMode) { return (powerMode << 16) | kVistaCommand; }

uint32_t OsdCommand(uint32_t powerMode) {
    uint32_t code = IsVistaPowerMode(powerMode) ? kOsdCodes[powerMode - 1] : 0;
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
