// The rows' adaptors between the record and the back-ends: each asks its
// back-end and writes what it found into the panel's record (available, the
// items enabled, the setting), or hands the record's setting to the
// back-end. The back-ends never see the record; the row table names these.
#pragma once
#include <cstdint>

#include "panel/panel_state.h"
#include "panel/row_table.h"

// The knobs of the two slider rows.
extern const SliderDefinition kBrightnessSlider;
extern const SliderDefinition kVolumeSlider;

// The brightness row is available when a source opened.
void ProbeBrightness(PanelState& state);

// The resolution row and its three buttons are available when the display
// vendor's object exists (created again when missing).
void ProbeDisplayService(PanelState& state);
// resolutionMode from the current mode of the primary display (1 when it
// cannot be read).
void ReadCurrentResolution(PanelState& state);
// Switches the display to resolutionMode and, when that worked, stores it as
// the last mode. 1 when switched; 0 when not (a mode outside 1..3 included).
int ApplyResolution(const PanelState& state);
// The restore at start-up and at logon: a stored mode other than the one
// just read becomes resolutionMode and is applied.
void RestoreLastResolution(PanelState& state, int32_t lastResolution);

// The colour row is available, and its buttons enabled, while the colour
// engine runs.
void ProbeColorEngine(PanelState& state);
// colorMode from "TINTARO_MODE" under HKEY_CURRENT_USER, else
// HKEY_LOCAL_MACHINE. A number outside 1..6 is kept as read: it highlights no
// button. 1 when a value was read; 0 leaves colorMode as it was.
int ReadColorMode(PanelState& state);
// Posts colorMode to the engine. Without the engine the six buttons are
// disabled. A colorMode that is not a preset is never sent. 1 when posted.
int SendColorMode(PanelState& state);

// rowAvailable of the power row and the eight power buttons, from the power
// manager's presence, the system and the power source.
void ProbePowerModes(PanelState& state);
// powerMode from the power manager's stored step (XP) or the active power
// scheme (Vista). 1 when set; 0 when the XP value could not be read
// (powerMode unchanged).
int ReadPowerMode(PanelState& state);
// Posts powerMode to the power manager and, on Vista, to the OSD. A mode the
// system's power manager does not know is never posted; on Vista it first
// becomes 1.
void SendPowerMode(PanelState& state);
