#include "companions/power/mode_plan.h"

// The GUIDs are the system's: the schemes, the processor subgroup and its
// settings as PowerWriteACValueIndex takes them, the overlays as
// PowerSetUserConfiguredACPowerMode documents them.
const SchemeGuid kHighPerformanceScheme = {
    0x8C5E7FDA, 0xE8BF, 0x4A96, {0x9A, 0x85, 0xA6, 0xE2, 0x3A, 0x8C, 0x63, 0x5C}};
const SchemeGuid kBalancedScheme = {0x381B4222, 0xF694, 0x41F0, {0x96, 0x85, 0xFF, 0x5B, 0xB2, 0x60, 0xDF, 0x2E}};
const SchemeGuid kPowerSaverScheme = {0xA1841308, 0x3541, 0x4FAB, {0xBC, 0x81, 0xF7, 0x15, 0x56, 0xF2, 0x0B, 0x4A}};

const SchemeGuid kProcessorSubgroup = {0x54533251, 0x82BE, 0x4824, {0x96, 0xC1, 0x47, 0xB6, 0x0B, 0x74, 0x0D, 0x00}};
const SchemeGuid kProcessorMaximumState = {
    0xBC5038F7, 0x23E0, 0x4960, {0x96, 0xDA, 0x33, 0xAB, 0xAF, 0x59, 0x35, 0xEC}};
const SchemeGuid kProcessorMinimumState = {
    0x893DEE8E, 0x2BEF, 0x41E0, {0x89, 0xC6, 0xB5, 0x5D, 0x09, 0x29, 0x96, 0x4C}};
const SchemeGuid kSystemCoolingPolicy = {0x94D3A615, 0xA899, 0x4AC5, {0xAE, 0x2B, 0xE4, 0xD8, 0xF6, 0x34, 0x36, 0x7F}};

namespace {

const SchemeGuid kBestPowerEfficiency = {0x961CC777, 0x2547, 0x4F9D, {0x81, 0x74, 0x7D, 0x86, 0x18, 0x1B, 0x8A, 0x7A}};
const SchemeGuid kBalancedOverlay = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
const SchemeGuid kBestPerformance = {0xDED574B5, 0x45A0, 0x4F42, {0x87, 0x37, 0x46, 0x34, 0x5C, 0x09, 0xC2, 0x38}};

// Windows 10 1709 brought the overlays, Windows 11 the documented calls.
constexpr uint32_t kFirstOverlayBuild = 16299;
constexpr uint32_t kFirstWindows11Build = 22000;

// Percent of the processor's performance, and the cooling policy. High
// Performance keeps the processor fast even when idle; Quiet Office and
// Battery Saving slow it before the fan speeds up, Battery Saving caps it
// lower still.
const ModeSetting kModeSettings[4][kModeSettingCount] = {
    {{&kProcessorSubgroup, &kProcessorMaximumState, 100, 100},
     {&kProcessorSubgroup, &kProcessorMinimumState, 100, 50},
     {&kProcessorSubgroup, &kSystemCoolingPolicy, kActiveCooling, kActiveCooling}},
    {{&kProcessorSubgroup, &kProcessorMaximumState, 100, 100},
     {&kProcessorSubgroup, &kProcessorMinimumState, 25, 5},
     {&kProcessorSubgroup, &kSystemCoolingPolicy, kActiveCooling, kActiveCooling}},
    {{&kProcessorSubgroup, &kProcessorMaximumState, 90, 80},
     {&kProcessorSubgroup, &kProcessorMinimumState, 5, 5},
     {&kProcessorSubgroup, &kSystemCoolingPolicy, kPassiveCooling, kPassiveCooling}},
    {{&kProcessorSubgroup, &kProcessorMaximumState, 70, 50},
     {&kProcessorSubgroup, &kProcessorMinimumState, 5, 5},
     {&kProcessorSubgroup, &kSystemCoolingPolicy, kPassiveCooling, kPassiveCooling}},
};

const PowerOverlay kModeOverlays[4] = {PowerOverlay::BestPerformance, PowerOverlay::Balanced, PowerOverlay::Balanced,
                                       PowerOverlay::BestPowerEfficiency};

}  // namespace

OverlayCalls OverlayCallsOf(uint32_t major, uint32_t minor, uint32_t build, bool hasActiveOverlayScheme,
                            bool hasUserConfiguredPowerModes) {
    // Windows 11 still says 10.0; its build tells.
    bool later = major > 10 || (major == 10 && minor > 0);
    if (!later && !(major == 10 && build >= kFirstOverlayBuild)) return OverlayCalls::None;
    if ((later || build >= kFirstWindows11Build) && hasUserConfiguredPowerModes)
        return OverlayCalls::UserConfiguredPowerMode;
    return hasActiveOverlayScheme ? OverlayCalls::ActiveOverlayScheme : OverlayCalls::None;
}

const SchemeGuid& OverlayGuid(PowerOverlay overlay) {
    switch (overlay) {
    case PowerOverlay::BestPowerEfficiency: return kBestPowerEfficiency;
    case PowerOverlay::BestPerformance: return kBestPerformance;
    case PowerOverlay::Balanced: break;
    }
    return kBalancedOverlay;
}

const char* OverlayName(PowerOverlay overlay) {
    switch (overlay) {
    case PowerOverlay::BestPowerEfficiency: return "best power efficiency";
    case PowerOverlay::BestPerformance: return "best performance";
    case PowerOverlay::Balanced: break;
    }
    return "balanced";
}

const SchemeGuid* SystemSchemeOfMode(int mode) {
    switch (mode) {
    case 1: return &kHighPerformanceScheme;
    case 2:
    case 3: return &kBalancedScheme;
    case 4: return &kPowerSaverScheme;
    }
    return nullptr;
}

ModePlan PlanMode(int mode, OverlayCalls calls, bool systemSchemeExists) {
    ModePlan plan{nullptr, nullptr, false, PowerOverlay::Balanced};
    const SchemeGuid* system = SystemSchemeOfMode(mode);
    if (!system) return plan;
    bool overlays = calls != OverlayCalls::None;
    plan.source = overlays || !systemSchemeExists ? &kBalancedScheme : system;
    if (*plan.source == kBalancedScheme) plan.settings = kModeSettings[mode - 1];
    plan.setsOverlay = overlays;
    plan.overlay = kModeOverlays[mode - 1];
    return plan;
}
