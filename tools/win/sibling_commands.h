// How the power manager's stand-in reads the panel's WM_COMMANDs.
#pragma once
#include "platform/win32.h"

// The power step (1..8) carried by a power-manager command: low word
// 32968 + step (XP), or low word 2338 with the Vista mode 1..4 in the high
// word, kept as the step of the same name (2, 3, 5, 8). -1 otherwise.
int PowerStepOfCommand(WPARAM wParam);
