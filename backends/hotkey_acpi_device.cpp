#include "backends/hotkey_acpi_device.h"

#include "backends/acpi_request.h"
#include "platform/system_calls.h"

HotkeyAcpiDevice hotkeyAcpiDevice;

namespace {

// The argument goes inline whenever its address cannot: under WOW64, and in
// any 64-bit build, whose addresses do not fit the 32-bit field.
bool SendsInlineArgument(bool wow64Process) { return sizeof(void*) == 8 || wow64Process; }

// One synchronous request; the answer's first argument, when it has one that
// fits the copy area, gives `value`.
bool Evaluate(HANDLE device, uint8_t (&request)[kAcpiRequestMaxSize], uint32_t requestLength, uint32_t& value) {
    uint8_t output[kAcpiOutputSize] = {};
    DWORD returned = 0;
    value = 0;
    if (!DeviceIoControl(device, kAcpiControlCode, request, requestLength, output, kAcpiOutputSize, &returned, nullptr))
        return false;
    uint8_t argument[kAcpiArgumentArea];
    if (FindOutputArgument(output, 0, argument, sizeof argument)) value = ArgumentInteger(argument);
    return true;
}

}  // namespace

bool HotkeyAcpiDevice::Open() {
    if (IsWow64ProcessFunction isWow64Process = LookUp(kIsWow64Process)) {
        BOOL wow64 = FALSE;
        if (isWow64Process(GetCurrentProcess(), &wow64)) wow64Process = wow64 != FALSE;
    }
    deviceHandle = CreateFileA("\\\\.\\VIVIVED", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
    return deviceHandle != INVALID_HANDLE_VALUE;
}

void HotkeyAcpiDevice::Close() {
    if (deviceHandle != INVALID_HANDLE_VALUE) {
        CloseHandle(deviceHandle);
        deviceHandle = INVALID_HANDLE_VALUE;
    }
}

bool HotkeyAcpiDevice::GetBrightness(uint32_t method, uint32_t& level) {
    uint8_t request[kAcpiRequestMaxSize];
    uint32_t length = BuildEvaluateRequest(method, request);
    return Evaluate(deviceHandle, request, length, level);
}

bool HotkeyAcpiDevice::SetBrightness(uint32_t method, uint32_t level, uint32_t& result) {
    uint8_t entry[kAcpiArgumentEntrySize];
    BuildIntegerArgument(level, entry);
    uint8_t request[kAcpiRequestMaxSize];
    uint32_t length = BuildEvaluateWithIntegerRequest(method, entry, SendsInlineArgument(wow64Process),
                                                      static_cast<uint32_t>(reinterpret_cast<uintptr_t>(entry)),
                                                      request);
    return Evaluate(deviceHandle, request, length, result);
}
