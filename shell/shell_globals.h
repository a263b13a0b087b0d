// Process-wide state of the shell. Zero or null at load, except where noted.
// The values the layers below read live with them: the system's version
// (backends/system_version.h), the display object (backends/resolution.h),
// the panel's size (panel/layout.h), and the panel itself and its caption
// drag (shell/quellpad_dlg.h); they are included here for the shell's sake.
#pragma once
#include "backends/resolution.h"
#include "backends/system_version.h"
#include "panel/layout.h"
#include "platform/system_calls.h"
#include "platform/win32.h"
#include "shell/quellpad_dlg.h"

extern HHOOK mouseHook;                                    // the UI thread's mouse hook, or null
extern SetLayeredAttributesFunction setLayeredAttributes;  // looked up at run time
extern int panelLeft, panelTop;                            // where the next show places the panel

// Visibility protocol
extern int keepHidden;  // 1 at load: show requests only move and size the window
extern int autoHideArmed;
