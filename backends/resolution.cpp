#include "backends/resolution.h"

#include <cstring>

#include "backends/registry_value.h"
#include "platform/scoped_owners.h"
#include "protocol/display_service.h"

IDisplayService* displayService = nullptr;

namespace {

const char kLastModeKey[] = "Software\\Brivanta";
const char kLastModeValue[] = "LastDispMode";

// The current mode of the primary display; dmSize must be set for the system
// to fill the record.
bool ReadCurrentMode(DEVMODEA& mode) {
    std::memset(&mode, 0, sizeof mode);
    mode.dmSize = sizeof mode;
    return EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode) != 0;
}

bool SwitchThroughSystem(const ResolutionMode& target) {
    DEVMODEA mode;
    if (!ReadCurrentMode(mode)) return false;
    // Only the size changes: depth, refresh and dmFields stay as read.
    mode.dmPelsWidth = target.width;
    mode.dmPelsHeight = target.height;
    return ChangeDisplaySettingsA(&mode, CDS_UPDATEREGISTRY) == DISP_CHANGE_SUCCESSFUL;
}

bool SwitchThroughService(IDisplayService* service, const ResolutionMode& target) {
    DisplayModeRecord record = BuildDisplayModeRecord(target);
    UINT32 status = 0;  // written by the object; nothing here needs it
    return SUCCEEDED(SetModeOf(service)(service, sizeof record, &record, &status));
}

void RememberResolution(uint32_t resolutionMode) {
    CRegistryKey key;
    if (RegCreateKeyA(HKEY_CURRENT_USER, kLastModeKey, key.Out()) != ERROR_SUCCESS) return;
    const BYTE bytes[4] = {static_cast<BYTE>(resolutionMode), static_cast<BYTE>(resolutionMode >> 8),
                           static_cast<BYTE>(resolutionMode >> 16), static_cast<BYTE>(resolutionMode >> 24)};
    RegSetValueExA(key.Get(), kLastModeValue, 0, REG_DWORD, bytes, sizeof bytes);
}
}  // namespace

const ResolutionMode ResolutionModeTable[kResolutionModeCount + 1] = {
    {0, 0, 0, 0},
    {800, 480, 32, 60},
    {800, 600, 32, 60},
    {1024, 600, 32, 60},
};

const ResolutionMode* FindResolutionMode(uint32_t resolutionMode) {
    if (resolutionMode < 1 || resolutionMode > static_cast<uint32_t>(kResolutionModeCount)) return nullptr;
    return &ResolutionModeTable[resolutionMode];
}

uint32_t ResolutionModeOfSize(uint32_t width, uint32_t height) {
    if (width == 800 && height == 600) return 2;
    if (width == 1024 && height == 600) return 3;
    return 1;
}

int32_t LastResolutionOfStoredValue(uint32_t stored) {
    return FindResolutionMode(stored) ? static_cast<int32_t>(stored) : -1;
}

DisplayModeRecord BuildDisplayModeRecord(const ResolutionMode& mode) {
    DisplayModeRecord record;
    std::memset(&record, 0, sizeof record);
    record.width = mode.width;
    record.height = mode.height;
    record.refreshRate = mode.refreshRate;
    record.bitsPerPixel = mode.bitsPerPixel;
    return record;
}

DisplayServiceSetMode SetModeOf(IDisplayService* service) {
    void* const* table = *reinterpret_cast<void* const* const*>(service);
    return reinterpret_cast<DisplayServiceSetMode>(table[kSetModeSlot]);
}

HRESULT CreateDisplayService(IDisplayService** service) {
    return CoCreateInstance(kDisplayServiceClass, nullptr, CLSCTX_ALL, kDisplayServiceInterface,
                            reinterpret_cast<void**>(service));
}

bool FindDisplayService() {
    if (!displayService && FAILED(CreateDisplayService(&displayService))) displayService = nullptr;
    return displayService != nullptr;
}

uint32_t CurrentResolutionMode() {
    DEVMODEA mode;
    return ReadCurrentMode(mode) ? ResolutionModeOfSize(mode.dmPelsWidth, mode.dmPelsHeight) : 1;
}

int32_t ReadLastResolution() {
    CRegistryKey key;
    if (RegCreateKeyA(HKEY_CURRENT_USER, kLastModeKey, key.Out()) != ERROR_SUCCESS) return -1;
    BYTE bytes[kRegistryDwordSize] = {};
    DWORD size = sizeof bytes;
    LONG result = RegQueryValueExA(key.Get(), kLastModeValue, nullptr, nullptr, bytes, &size);
    if (result != ERROR_SUCCESS) return -1;
    return LastResolutionOfStoredValue(DwordFromRegistryBytes(bytes, size));
}

int SwitchResolution(uint32_t resolutionMode) {
    const ResolutionMode* target = FindResolutionMode(resolutionMode);
    if (!target) return 0;
    bool switched = displayService ? SwitchThroughService(displayService, *target) : SwitchThroughSystem(*target);
    if (!switched) return 0;
    RememberResolution(resolutionMode);
    return 1;
}
