#include "backends/brightness.h"

#include "backends/hotkey_acpi_device.h"
#include "backends/registry_value.h"
#include "backends/system_version.h"
#include "backends/wmi_brightness.h"
#include "platform/win32.h"

const char kWindowsBrightnessKey[] = "Software\\Brivanta";
const char kWindowsBrightnessValue[] = "UseWindowsBrightness";

namespace {

// The device until the probe found otherwise.
IBrightness* brightness = &hotkeyAcpiDevice;

bool WindowsBrightnessChosen() {
    HKEY key;
    if (RegOpenKeyA(HKEY_CURRENT_USER, kWindowsBrightnessKey, &key) != ERROR_SUCCESS) return false;
    BYTE bytes[kRegistryDwordSize] = {};
    DWORD type = 0, size = sizeof bytes;
    LONG result = RegQueryValueExA(key, kWindowsBrightnessValue, nullptr, &type, bytes, &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS && type == REG_DWORD && DwordFromRegistryBytes(bytes, size) != 0;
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
