// The brightness row's channel to the hot-key ACPI driver.
#pragma once
#include <cstdint>

#include "platform/win32.h"

// ACPI method names as the driver takes them: four ASCII letters, the first
// in the lowest byte.
constexpr uint32_t kMethodGPLV = 0x564C5047;  // "GPLV": get panel level
constexpr uint32_t kMethodSPLV = 0x564C5053;  // "SPLV": set panel level

// The driver's 16 brightness levels: 0..kTopBrightnessLevel.
constexpr uint32_t kBrightnessLevelCount = 16;
constexpr uint32_t kTopBrightnessLevel = kBrightnessLevelCount - 1;

class HotkeyAcpiDevice {
public:
    bool Open();
    void Close();
    // `level` is written on every path: the level read, or 0.
    bool GetBrightness(uint32_t method, uint32_t& level);
    // `result` receives the integer the method returned, or 0.
    bool SetBrightness(uint32_t method, uint32_t level, uint32_t& result);

    HANDLE deviceHandle = INVALID_HANDLE_VALUE;
    bool wow64Process = false;
};

// The process's one device channel.
extern HotkeyAcpiDevice hotkeyAcpiDevice;
