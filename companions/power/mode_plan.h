// What each of the four Vista modes does to the system, by the Windows it
// runs on and what that Windows has:
//
// - the scheme a missing mode's scheme is made from: the system's High
//   performance (mode 1) or Power saver (mode 4) where it exists and
//   Windows has no power-mode overlays, Balanced otherwise (Windows keeps
//   its power-mode slider only while Balanced or a copy of it is active);
// - the settings a scheme made from Balanced gets when it is made, so that
//   no two modes are the same: the processor's maximum and minimum state and
//   the cooling policy, on mains and on battery, never higher in a later
//   mode than in an earlier one;
// - the overlay the mode sets where Windows has them: Windows 11 through
//   the user-configured power mode of each power source, Windows 10 from
//   1709 through the active overlay scheme.
#pragma once
#include <cstdint>

#include "companions/power/power_commands.h"

// The system's own schemes.
extern const SchemeGuid kHighPerformanceScheme;
extern const SchemeGuid kBalancedScheme;
extern const SchemeGuid kPowerSaverScheme;

// The processor power management subgroup and the three settings of it a
// mode's own scheme sets. The cooling policy's values: 0 passive (slow the
// processor before the fan speeds up), 1 active.
extern const SchemeGuid kProcessorSubgroup;
extern const SchemeGuid kProcessorMaximumState;
extern const SchemeGuid kProcessorMinimumState;
extern const SchemeGuid kSystemCoolingPolicy;
constexpr uint32_t kPassiveCooling = 0;
constexpr uint32_t kActiveCooling = 1;

// How a mode's overlay is set on this Windows, if at all.
enum class OverlayCalls {
    None,                     // before Windows 10 1709, or the call is missing
    ActiveOverlayScheme,      // Windows 10: PowerSetActiveOverlayScheme
    UserConfiguredPowerMode,  // Windows 11: PowerSetUserConfigured{AC,DC}PowerMode
};

// The system's version (GetVersionEx's major, minor and build) and which
// calls PowrProf has: the active overlay scheme, and both user-configured
// power modes (one without the other is of no use).
OverlayCalls OverlayCallsOf(uint32_t major, uint32_t minor, uint32_t build, bool hasActiveOverlayScheme,
                            bool hasUserConfiguredPowerModes);

// The three overlays, as "Best power efficiency", "Balanced" and "Best
// performance" in Windows' own slider.
enum class PowerOverlay { BestPowerEfficiency, Balanced, BestPerformance };
const SchemeGuid& OverlayGuid(PowerOverlay overlay);
// For the log: "best power efficiency", "balanced", "best performance".
const char* OverlayName(PowerOverlay overlay);

// One setting of a mode's own scheme: its value on mains and on battery.
struct ModeSetting {
    const SchemeGuid* subgroup;
    const SchemeGuid* setting;
    uint32_t ac;
    uint32_t dc;
};
constexpr int kModeSettingCount = 3;

// What switching to mode 1..4 does.
struct ModePlan {
    const SchemeGuid* source;     // what the mode's scheme is made from where it is missing
    const ModeSetting* settings;  // kModeSettingCount of them for a scheme made from Balanced; else null
    bool setsOverlay;             // overlay is set (calls is not None)
    PowerOverlay overlay;
};

// The system scheme mode 1..4 is made from where nothing stands in the way
// (High performance, Balanced, Balanced, Power saver); null otherwise.
const SchemeGuid* SystemSchemeOfMode(int mode);

// The plan of mode 1..4; systemSchemeExists says whether the mode's
// system scheme is there. A mode outside 1..4 gets a plan without source.
ModePlan PlanMode(int mode, OverlayCalls calls, bool systemSchemeExists);
