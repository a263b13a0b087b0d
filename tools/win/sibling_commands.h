// How the sibling programs the panel talks to read its WM_COMMANDs: the
// colour engine's preset and the power manager's step.
#pragma once
#include "platform/win32.h"

// The colour mode carried by a colour-engine command (low word 920, high
// word the mode); -1 for any other command.
int ColorModeOfCommand(WPARAM wParam);

// The power step (1..8) carried by a power-manager command: low word
// 32968 + step (XP), or low word 2338 with the Vista mode 1..4 in the high
// word, kept as the step of the same name (2, 3, 5, 8). -1 otherwise.
int PowerStepOfCommand(WPARAM wParam);
