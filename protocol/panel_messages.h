// The private messages the hot-key service sends the panel, and the quit
// code both programs are built with.
#pragma once
#include "platform/win32.h"

constexpr UINT UM_PANEL_QUIT = WM_USER + 0x90;      // 0x0490: wParam kQuitCode, lParam 0
constexpr UINT UM_PANEL_CONTROL = WM_USER + 0x9A;   // 0x049A: wParam one of the codes below, lParam 0
constexpr UINT UM_VOLUME_CHANGED = WM_USER + 0xA0;  // the audio system reported a volume change

// wParam of UM_PANEL_CONTROL; any other value is ignored.
constexpr WPARAM kControlToggle = 0;             // show the panel, or hide it
constexpr WPARAM kControlBrightnessChanged = 1;  // the hot-key service set the brightness: redraw its slider
constexpr WPARAM kControlColorModeChanged = 2;   // the colour engine's mode changed elsewhere: reread it

// Agreed with the hot-key service; any other value does not quit.
constexpr WPARAM kQuitCode = 0x5157;

// Texts as macros: they are pasted into wide literals too.
#define PANEL_WINDOW_CLASS "CQuellpad"
#define PANEL_WINDOW_TITLE "Quellpad"
#define PANEL_MUTEX_NAME "VORNEX_QUELLPAD"
