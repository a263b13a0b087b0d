// The rest of the desktop the program finds when it starts: the shell's
// window, and another program's window the user may be typing in.
#pragma once
#include "platform/win32.h"

namespace sim {

struct DesktopWorld {
    // An editor, another program's window, in the foreground with the
    // keyboard focus when the program starts (else the shell's window is).
    bool editorActive = false;
    int editorKeys = 0;     // key presses (WM_KEYDOWN) that reached it
    HWND editor = nullptr;  // while it exists
};

DesktopWorld& TheDesktop();

}  // namespace sim
