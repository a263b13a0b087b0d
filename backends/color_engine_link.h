// The colour engine program that runs beside the panel: whether it runs, the
// preset it last stored, and the command that switches presets.
#pragma once
#include <cstdint>

#include "protocol/color_engine.h"

// The engine's window (class and title "TINTARO") exists.
bool ColorEngineRunning();

// The six presets the engine knows are colorMode 1..kColorPresetCount.
constexpr uint32_t kColorPresetCount = kLastColorPreset - kFirstColorPreset + 1;
bool IsColorPreset(uint32_t colorMode);
// wParam of the WM_COMMAND that selects a preset: the preset in the high word,
// command 920 in the low word.
uint32_t ColorModeCommand(uint32_t colorMode);

// The preset stored in "TINTARO_MODE" under HKEY_CURRENT_USER, else
// HKEY_LOCAL_MACHINE, as read (a number outside 1..6 included). 1 when a
// value was read; 0 leaves *colorMode as it was.
int ReadStoredColorMode(uint32_t* colorMode);

enum class ColorPost {
    NoEngine,   // the engine's window is gone
    NotPreset,  // a colorMode that is not a preset is never sent
    Posted,
};
// Posts the preset to the engine.
ColorPost PostColorMode(uint32_t colorMode);
