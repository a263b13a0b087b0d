#include "backends/brightness.h"

#include "backends/hotkey_acpi_device.h"
#include "backends/registry_value.h"
#include "backends/system_version.h"
#include "backends/wmi_brightness.h"
#include "platform/scoped_owners.h"
#include "platform/win32.h"

const char kWindowsBrightnessKey[] = "Software\\Brivanta";
const char kWindowsBrightnessValue[] = "UseWindowsBrightness";
const char kMachineBrightnessKey[] = "Software\\Quellpad";

namespace {

// The device until the probe found otherwise.
IBrightness* brightness = &hotkeyAcpiDevice;

// 1 or 0 from a REG_DWORD UseWindowsBrightness under ROOT\PATH; -1 when
// there is none (no key, no value, another type).
int StoredChoice(HKEY root, const char* path) {
    CRegistryKey key;
    if (RegOpenKeyA(root, path, key.Out()) != ERROR_SUCCESS) return -1;
    BYTE bytes[kRegistryDwordSize] = {};
    DWORD type = 0, size = sizeof bytes;
    LONG result = RegQueryValueExA(key.Get(), kWindowsBrightnessValue, nullptr, &type, bytes, &size);
    if (result != ERROR_SUCCESS || type != REG_DWORD) return -1;
    return DwordFromRegistryBytes(bytes, size) != 0 ? 1 : 0;
}

// The user's own choice first; the setup's, for every user of the machine,
// where the user made none.
bool WindowsBrightnessChosen() {
    int own = StoredChoice(HKEY_CURRENT_USER, kWindowsBrightnessKey);
    if (own >= 0) return own == 1;
    return StoredChoice(HKEY_LOCAL_MACHINE, kMachineBrightnessKey) == 1;
}

}  // namespace

bool OpenBrightness() {
    brightness = &hotkeyAcpiDevice;
    if (hotkeyAcpiDevice.Open()) return true;
    // Windows offers its display brightness from Vista on; XP keeps the row
    // as the device leaves it.
    if (!vistaMode || !WindowsBrightnessChosen() || !wmiBrightness.Open()) return false;
    brightness = &wmiBrightness;
    return true;
}

void CloseBrightness() { brightness->Close(); }

IBrightness& TheBrightness() { return *brightness; }
