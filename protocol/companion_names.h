// The names by which the panel and the companions find one another: window
// classes and titles the panel posts to, and each companion's own
// single-instance name.
#pragma once

// The power manager's command window and the on-screen display the panel
// tells about a Vista power mode; the OSD's child control and the commands are
// in protocol/power_manager.h.
#define POWER_MANAGER_CLASS "OHMBERRY"
#define POWER_MANAGER_TITLE "OhmBerry"
#define POWER_OSD_CLASS "CNewOsd"
#define POWER_OSD_TITLE "VAVAVA2"
// The older on-screen display, found when the newer one is not there.
#define OLD_POWER_OSD_CLASS "ZELOSD"
#define OLD_POWER_OSD_TITLE "ZELOSD"
#define POWER_MUTEX_NAME "QUELLPAD_POWER_MANAGER"

// The hot-key service's hidden window, found by "quellpad-hotkey quit".
#define HOTKEY_WINDOW_CLASS "QuellpadHotkey"
#define HOTKEY_WINDOW_TITLE "QuellpadHotkey"
#define HOTKEY_MUTEX_NAME "QUELLPAD_HOTKEY"
