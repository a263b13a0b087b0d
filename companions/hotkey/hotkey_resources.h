// The hot-key service's own resource ids (its icon is the program's,
// IDR_MAINFRAME): the strings of its notification-area icon and its
// settings dialog.
#pragma once

#define IDS_TRAY_TOOLTIP 101
#define IDS_TRAY_TOGGLE 102
#define IDS_TRAY_HIDE_ICON 103
#define IDS_TRAY_EXIT 104
#define IDS_TRAY_SETTINGS 105
#define IDS_TRAY_TOOLTIP_TAKEN 106
#define IDS_HOTKEY_TAKEN_NOTE 107
#define IDS_HOTKEY_REFUSED 108
#define IDS_HOTKEY_EMPTY 109
#define IDS_STARTUP_BEFORE_WINDOWS8 110
#define IDS_STARTUP_NO_ENTRIES 111
#define IDS_BRIGHTNESS_BEFORE_VISTA 112
#define IDS_NOT_STORED 113
#define IDS_SETTINGS_TITLE 114

#define IDD_SETTINGS 200
#define IDC_HOTKEY_LABEL 201
#define IDC_HOTKEY 202
#define IDC_HOTKEY_NOTE 203
#define IDC_START_AT_SIGN_IN 204
#define IDC_START_NOTE 205
#define IDC_WINDOWS_BRIGHTNESS 206
#define IDC_BRIGHTNESS_NOTE 207
#define IDC_SHOW_ICON 208
