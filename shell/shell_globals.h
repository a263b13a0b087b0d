// Process-wide state of the shell. Zero or null at load, except where noted.
#pragma once
#include "platform/win32.h"

class CQuellpadDlg;

// SetLayeredWindowAttributes as it is looked up at run time (the system
// headers declare the function only, not this pointer type).
typedef BOOL(WINAPI* PFN_SetLayeredWindowAttributes)(HWND, COLORREF, BYTE, DWORD);

extern int vistaMode;             // 1 when the system's major version is above 5
extern IUnknown* displayService;  // the display vendor's object, or null
extern CQuellpadDlg* theDialog;   // reaches the panel from callbacks without a dialog pointer
extern HHOOK mouseHook;           // the UI thread's mouse hook, or null
extern PFN_SetLayeredWindowAttributes setLayeredAttributes;  // looked up at run time
extern int panelWidth, panelHeight;  // the background's size, and so the window's
extern int panelLeft, panelTop;      // where the next show places the panel

// Visibility protocol
extern int keepHidden;  // 1 at load: show requests only move and size the window
extern int autoHideArmed;
extern int captionDragging;
