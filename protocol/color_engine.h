// What the panel and the colour engine agree on: the engine's window, where
// the engine keeps its preset, and the command that selects a preset.
#pragma once
#include <cstdint>

#define COLOR_ENGINE_WINDOW_CLASS "TINTARO"
#define COLOR_ENGINE_WINDOW_TITLE "TINTARO"

// HKCU (read by the panel from HKLM too): the preset last applied, a DWORD.
#define COLOR_MODE_KEY "Software\\ZEL0100"
#define COLOR_MODE_VALUE "TINTARO_MODE"

// WM_COMMAND wParam: the preset in the high word, this id in the low word.
constexpr uint32_t kColorPresetCommand = 920;
// A preset chosen outside the panel (the engine's command line forwarding to
// the running engine): the engine tells the panel once it is applied. Same
// layout as kColorPresetCommand.
constexpr uint32_t kColorPresetElsewhereCommand = 921;

constexpr uint32_t kFirstColorPreset = 1;  // Normal
constexpr uint32_t kLastColorPreset = 6;   // My Profile
