// One instance of a companion per session, and the "quit" that ends it.
#pragma once
#include "platform/win32.h"

// Holds the named mutex for the life of the process. False when another
// instance holds it (or it cannot be made).
bool ClaimSingleInstance(const char* mutexName);

// Asks the running instance, found by its window, to close. The exit status
// of "NAME quit": 0 when it was asked, 1 when none runs (said on stderr).
int QuitRunningCompanion(const char* windowClass, const char* windowTitle, const char* programName);

// Runs the thread's message loop until WM_QUIT; its exit code.
int RunMessageLoop();
