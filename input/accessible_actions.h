// What a screen reader's actions do to the panel: the same as the user's
// hands would.
#pragma once
#include <cstdint>

class CPanelInput;

// A button's default action: the choice applied as a release over the button
// applies it. False (nothing done) for an item that is no shown, enabled
// button.
bool ChooseFromAccessibility(CPanelInput& dialog, int item);
// A slider given a value: the brightness level 0..15, or the volume in
// percent, taken to the nearest of the steps the keys make. False (nothing
// done) for a knob that is disabled or no knob.
bool SetSliderFromAccessibility(CPanelInput& dialog, int item, int32_t value);
