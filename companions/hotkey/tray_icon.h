// The decisions of the hot-key service's notification-area icon, apart from
// the calls that carry them out so that the host build tests them: its
// command line, what each menu item does and what each callback means.
#pragma once
#include <cstdint>

#include "companions/common/command_line.h"

// The hot-key service's command line: a companion's, and --show-icon to
// bring back an icon the user hid ("quellpad-hotkey [--show-icon] [--log FILE]").
struct HotkeyCommandLine {
    CompanionCommandLine companion;
    bool showIcon = false;
};

// False for anything a companion refuses, for --show-icon given twice and
// for "quit --show-icon" (the caller prints its usage and exits 2).
bool ParseHotkeyCommandLine(int argc, const char* const* argv, HotkeyCommandLine* commandLine);

extern const char kHotkeyUsage[];

// Where "Hide this icon" is remembered for the user: a REG_DWORD under
// HKEY_CURRENT_USER, non-zero while hidden. The setup deletes it.
constexpr char kTrayIconKey[] = "Software\\Quellpad";
constexpr char kTrayIconHiddenValue[] = "HideTrayIcon";

enum class TrayAction { None, TogglePanel, ShowMenu, HideIcon, Exit, ShowSettings };

// The menu's items, as command ids; the first is the default one. The menu
// shows them as Toggle, Settings, Hide icon, Exit.
enum TrayMenuCommand : unsigned {
    kTrayMenuToggle = 1,
    kTrayMenuHideIcon = 2,
    kTrayMenuExit = 3,
    kTrayMenuSettings = 4
};

// A chosen item's action; None for 0 (the menu was dismissed) and unknown ids.
TrayAction ActionOfTrayMenuCommand(uint64_t command);

// How the notification area calls back, as the service's NIM_SETVERSION left it.
enum class TrayCallbackVersion {
    Original,  // version 0: the mouse messages alone (a shell that refused version 3)
    Keyboard,  // version 3 (XP and later): also NIN_SELECT, NIN_KEYSELECT and WM_CONTEXTMENU
};

// The callback's wParam is the icon's id and lParam the event. A left click
// toggles the panel, as do Enter and Space on the focused icon; a right click,
// the menu key and Shift+F10 open the menu. With version 3 the plain button
// releases are followed by NIN_SELECT or WM_CONTEXTMENU, so only those count.
// None for another icon's id or any other event.
TrayAction DecodeTrayCallback(TrayCallbackVersion version, uint32_t iconId, uint64_t wParam, uint64_t lParam);
