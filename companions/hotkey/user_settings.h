// The hot-key service's settings as the user's account keeps them, each
// where the program that uses it reads it: the hot key and the hidden icon
// under HKEY_CURRENT_USER "Software\Quellpad" (this service), brightness
// through Windows under "Software\Brivanta" (the panel, at its start) and
// the Start-up switch under Explorer's StartupApproved (Windows, at sign-in).
#pragma once
#include "companions/hotkey/hotkey_choice.h"

// Brightness through Windows as the panel reads it at its start
// (backends/brightness.cpp): the user's own REG_DWORD, else the setup's.
constexpr char kPanelBrightnessKey[] = "Software\\Brivanta";
constexpr char kSetupBrightnessKey[] = "Software\\Quellpad";
constexpr char kPanelBrightnessValue[] = "UseWindowsBrightness";

// The stored hot key; the default where none is stored or it does not parse.
HotkeyChoice StoredHotkey();
bool StoreHotkey(HotkeyChoice choice);

bool IconHiddenByUser();
// Hidden: HideTrayIcon 1; shown: the value deleted, as --show-icon does.
bool StoreIconHidden(bool hidden);

// What the panel uses: the user's own UseWindowsBrightness where there is
// one, else the setup's choice for every user.
bool WindowsBrightnessChosen();
// Always the user's own value: the setup's stays as it is.
bool StoreWindowsBrightness(bool on);

enum class StartupSwitch {
    BeforeWindows8,  // Windows itself offers no per-user switch
    NoEntries,       // no Start-up entry of the setup's (not installed by it)
    On,
    Off,
};
StartupSwitch StartupSwitchState();
// Writes the switch for every Start-up entry of the setup's that exists.
bool StoreStartupOn(bool on);

// Windows before Vista offers no display brightness to programs.
bool WindowsBrightnessOffered();
