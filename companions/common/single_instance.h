// One instance of a companion per session, and the "quit" that ends it.
#pragma once
#include "platform/win32.h"

// Holds the named mutex for the life of the process. False when another
// instance holds it (or it cannot be made).
bool ClaimSingleInstance(const char* mutexName);

// Asks the running instance, found by its window, to close. The exit status
// of "NAME quit": 0 when it was asked, 1 when none runs (said on stderr).
int QuitRunningCompanion(const char* windowClass, const char* windowTitle, const char* programName);

// Runs the thread's message loop until WM_QUIT (its exit code) or
// QuitCompanion (0).
int RunMessageLoop();

// The system sends WM_DESTROY and WM_NCDESTROY while it destroys a window,
// and never posts them; another program may post them at any time, and a
// modal loop of the system's (a move, a menu) dispatches them past ours.
// A companion destroys its windows through DestroyCompanionWindow, and its
// window procedures act on those two messages only while
// DestroyingCompanionWindow() is true.
BOOL DestroyCompanionWindow(HWND window);
bool DestroyingCompanionWindow();
// For a window procedure: true for a WM_DESTROY or WM_NCDESTROY that no
// destruction of ours is behind (answer it with 0 and nothing else).
bool IsStrayDestroyMessage(UINT message);

// Ends the companion from its window's WM_DESTROY: RunMessageLoop returns 0.
// One of the system's modal loops may be running on this thread (a move or
// size loop a stray caption press or system command started, a menu): it is
// asked to end (Escape to the thread, EndMenu), again every 100 ms while
// nested ones remain, and since Wine's loops take WM_QUIT for themselves, the
// companion's own loop ends on a flag as well.
void QuitCompanion();
