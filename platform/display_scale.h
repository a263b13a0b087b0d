// The scale of a monitor, or of the monitor a window is on, as a DPI (96 is
// 100 %), for the panel and the companions alike.
#pragma once
#include "platform/win32.h"

// Windows 10 (1607 on) answers per window, 8.1 per monitor; before, every
// monitor has the system DPI (the screen's LOGPIXELSX). 96 where nothing
// answers.
int WindowDpi(HWND window);
// A monitor's own scale from 8.1 on, the system DPI before.
int MonitorDpi(HMONITOR monitor);
