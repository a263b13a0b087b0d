// The hot-key service's settings dialog, opened from its icon's menu: the
// hot key, the Start-up switch, brightness through Windows and the icon.
// Each is stored for the user as OK closes it (companions/hotkey/user_settings.h).
#pragma once
#include <windows.h>

#include <cstddef>

#include "companions/hotkey/hotkey_choice.h"

// What the dialog asks of the service that opened it.
struct SettingsDialogHost {
    HotkeyChoice hotkey;  // the key now chosen
    bool hotkeyTaken;     // ... and another program has it
    bool iconShown;
    // Makes CHOICE the hot key, the current one kept when it cannot be
    // registered: false then.
    bool (*tryHotkey)(HotkeyChoice choice);
    void (*showIcon)(bool shown);
    void (*log)(const char* line);
};

// Modal; a second call while one is open brings that one to the front.
void RunSettingsDialog(const SettingsDialogHost& host);

// The resource string FORMAT with its first and second "%s" replaced by the
// two keys' names (the tooltip and the dialog's messages).
void LoadKeyText(UINT format, HotkeyChoice first, HotkeyChoice second, wchar_t* out, size_t size);
