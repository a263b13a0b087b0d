// The brightness device and the volume facade as an absent device and no
// audio, until their back-ends replace these definitions.
#include "backends/hotkey_acpi_device.h"
#include "backends/volume_control.h"

#define PENDING __attribute__((weak))

PENDING HotkeyAcpiDevice hotkeyAcpiDevice;
PENDING bool HotkeyAcpiDevice::Open() { return false; }
PENDING void HotkeyAcpiDevice::Close() {}
PENDING bool HotkeyAcpiDevice::GetBrightness(uint32_t, uint32_t& level) {
    level = 0;
    return false;
}
PENDING bool HotkeyAcpiDevice::SetBrightness(uint32_t, uint32_t, uint32_t& result) {
    result = 0;
    return false;
}
PENDING VolumeControl::VolumeControl() {}
PENDING VolumeControl::~VolumeControl() {}
PENDING bool VolumeControl::IsAvailable() { return false; }
PENDING void VolumeControl::Unmute() {}
PENDING uint32_t VolumeControl::GetMin() { return 0; }
PENDING uint32_t VolumeControl::GetMax() { return 0xFFFFFFFF; }
PENDING uint32_t VolumeControl::GetValue() { return 0; }
PENDING void VolumeControl::SetValue(uint32_t) {}
PENDING void VolumeControl::SetChangeCallback(VolumeChangeCallback, uint32_t) {}
PENDING void VolumeControl::StopNotifications() {}
