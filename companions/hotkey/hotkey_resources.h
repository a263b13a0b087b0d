// The hot-key service's own resource ids (its icon is the program's,
// IDR_MAINFRAME): the strings of its notification-area icon.
#pragma once

#define IDS_TRAY_TOOLTIP 101
#define IDS_TRAY_TOGGLE 102
#define IDS_TRAY_HIDE_ICON 103
#define IDS_TRAY_EXIT 104
