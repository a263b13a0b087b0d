// The brightness row's channel to the hot-key ACPI driver.
#pragma once
#include <cstdint>

#include "backends/brightness.h"
#include "platform/win32.h"

// ACPI method names as the driver takes them: four ASCII letters, the first
// in the lowest byte.
constexpr uint32_t kMethodGPLV = 0x564C5047;  // "GPLV": get panel level
constexpr uint32_t kMethodSPLV = 0x564C5053;  // "SPLV": set panel level

class HotkeyAcpiDevice final : public IBrightness {
public:
    bool Open();
    void Close() override;
    // `level` is written on every path: the level read, or 0.
    bool GetBrightness(uint32_t method, uint32_t& level);
    // `result` receives the integer the method returned, or 0.
    bool SetBrightness(uint32_t method, uint32_t level, uint32_t& result);

    // The row's levels through GPLV and SPLV. The device, once open, stays
    // for the run: a failing request reads as level 0 and the row stays.
    bool GetLevel(uint32_t& level) override { return GetBrightness(kMethodGPLV, level); }
    bool SetLevel(uint32_t level) override {
        uint32_t result;
        return SetBrightness(kMethodSPLV, level, result);
    }
    bool Available() const override { return true; }

    HANDLE deviceHandle = INVALID_HANDLE_VALUE;
    bool wow64Process = false;
};

// The process's one device channel.
extern HotkeyAcpiDevice hotkeyAcpiDevice;
