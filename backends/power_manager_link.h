// The power manager program that runs beside the panel (eight modes on XP,
// four on Vista, where each is a power scheme) and, on Vista, the on-screen
// display that shows a switch.
#pragma once
#include <array>
#include <cstdint>

#include "platform/win32.h"
#include "protocol/power_manager.h"

constexpr int kXpPowerModeCount = kXpPowerStepCount;

// itemEnabled of the eight power buttons, mode 1 first, while the power manager
// runs. On XP the power source decides (ACLineStatus 1 is mains; 0 battery,
// 255 unknown); Vista offers its four modes whatever the source.
std::array<int32_t, kXpPowerModeCount> PowerButtonsEnabled(int vista, BYTE acLineStatus);

// powerMode from the power manager's stored step (XP): 0 stays 0 (no button
// highlighted); anything above 8, negative numbers included, is 8.
uint32_t PowerModeOfStep(int32_t step);
// powerMode of the active power scheme (Vista): the power manager's four
// schemes are 1..4, any other scheme 1.
uint32_t PowerModeOfScheme(const GUID& scheme);

// WM_COMMAND wParams. XP: 32968 + powerMode. Vista: powerMode in the high word
// of command 2338 to the power manager, and the mode's OSD code in the high
// word of command 108 to the OSD.
uint32_t XpPowerCommand(uint32_t powerMode);
uint32_t VistaPowerCommand(uint32_t powerMode);
uint32_t OsdCommand(uint32_t powerMode);

// What the probe finds: whether the power manager runs, and which of the
// eight modes it offers (all off when it does not run).
struct PowerModesFound {
    bool running;
    std::array<int32_t, kXpPowerModeCount> offered;
};
// From the power manager's presence, the system and the power source.
PowerModesFound FindPowerModes();
// The mode from the power manager's stored step (XP) or the active power
// scheme (Vista). 1 when read; 0 when the XP value could not be read
// (*powerMode unchanged).
int ReadCurrentPowerMode(uint32_t* powerMode);
// Posts the mode to the power manager and, on Vista, to the OSD. A mode the
// system's power manager does not know is never posted; on Vista it first
// becomes 1. The mode as it stands afterwards (unchanged but for that).
uint32_t PostPowerMode(uint32_t powerMode);
