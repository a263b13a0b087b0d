// The power manager's reading of the panel's commands, and its tables: which
// XP power scheme each of the eight steps selects, and which Vista scheme
// each of the four modes is.
#pragma once
#include <cstdint>

#include "protocol/power_manager.h"

using SchemeGuid = PowerSchemeGuid;
bool operator==(const SchemeGuid& a, const SchemeGuid& b);

// What a WM_COMMAND to the power manager asks for.
enum class PowerCommandKind { Unknown, XpStep, VistaMode };
struct PowerCommand {
    PowerCommandKind kind;
    int value;  // the step 1..8 (XP) or the mode 1..4 (Vista); 0 when Unknown
};

// XP: low word 32968 + step (1..8), high word 0. Vista: low word 2338, the
// mode 1..4 in the high word. Anything else is Unknown.
PowerCommand DecodePowerManagerCommand(uint64_t wParam);

// The eight XP steps and the power scheme each selects (SetActivePwrScheme's
// index among the system's schemes):
//
//   step  name            scheme
//   1     Super           3 Always On
//   2     High            0 Home/Office Desk
//   3     Game            3 Always On
//   4     DVD Movie       2 Presentation
//   5     Quiet Office    1 Portable/Laptop
//   6     Presentation    2 Presentation
//   7     CD Audio        4 Minimal Power Management
//   8     Battery Saving  5 Max Battery
//
// -1 for a step outside 1..8.
int XpSchemeOfStep(int step);

// The four Vista modes: the scheme the panel recognises for each and its
// name (what a missing one is made from: companions/power/mode_plan.h).
struct VistaModeScheme {
    SchemeGuid scheme;
    const char* name;  // also what the on-screen display shows
};
// Mode 1..4; null for anything else.
const VistaModeScheme* VistaSchemeOfMode(int mode);

// The step of the same name as a Vista mode (High, Game, Quiet Office,
// Battery Saving: 2, 3, 5, 8), kept in CurrentStep as on XP; -1 otherwise.
int StepOfVistaMode(int mode);

// The on-screen display's command: low word 108, the step number of the mode
// (2, 3, 5 or 8) in the high word. The Vista mode 1..4 it names, or -1.
int OsdModeOfCommand(uint64_t wParam);

// The step as the panel reads it back from CurrentStep: decimal text.
// Writes at most size bytes, terminator included; the text's length, or -1
// when it does not fit.
int StepText(int step, char* text, int size);

// The exit status of "quellpad-power schemes": kSchemesMadeStatus plus one
// bit per mode whose scheme it made, mode 1 the lowest.
int SchemesMadeStatus(const bool made[kVistaPowerModeCount]);
