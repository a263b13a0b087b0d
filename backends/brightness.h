// The brightness row's back-end, whichever answers: the hot-key ACPI device,
// or, on Vista and later when the user turned it on and the device cannot be
// opened, the display brightness Windows itself offers (WMI). Painting and
// input read and set levels 0..15 through `TheBrightness()` and never know
// which one it is.
#pragma once
#include <cstdint>

// The row's 16 brightness levels: 0..kTopBrightnessLevel.
constexpr uint32_t kBrightnessLevelCount = 16;
constexpr uint32_t kTopBrightnessLevel = kBrightnessLevelCount - 1;

class IBrightness {
public:
    // `level` is written on every path: the level read, or 0.
    virtual bool GetLevel(uint32_t& level) = 0;
    virtual bool SetLevel(uint32_t level) = 0;
    // False once the source has gone for the rest of the run (a WMI call that
    // failed or did not answer in time); the device never goes.
    virtual bool Available() const = 0;
    virtual void Close() = 0;

protected:
    ~IBrightness() = default;
};

// The user's choice: HKEY_CURRENT_USER "Software\Brivanta"
// "UseWindowsBrightness", a REG_DWORD; non-zero lets the row fall back on
// Windows' display brightness. Where the user has none (missing or of
// another type), the same value under HKEY_LOCAL_MACHINE "Software\Quellpad",
// written by the setup for every user, decides; off when both are missing.
extern const char kWindowsBrightnessKey[];
extern const char kWindowsBrightnessValue[];
extern const char kMachineBrightnessKey[];

// The start-up probe: opens the device, else (Vista and later, chosen,
// an instance there) Windows' display brightness. True when one answers.
bool OpenBrightness();
void CloseBrightness();
IBrightness& TheBrightness();
