// The keyboard's walks over rows and choices, and the volume's 16 steps:
// decisions only, on the panel's state record.
#pragma once
#include <cstdint>

#include "panel/panel_state.h"
#include "panel/row_table.h"

enum class Walk { Back, On };  // Up or Left; Down or Right

// Whether the focus may rest on a row: its back-end is present and it is
// drawn (RowShown). A row that is not drawn, the colour row on Vista for
// one, is never focused, stepped or committed.
bool RowFocusable(const PanelState& state, uint32_t row);
// The start-up focus: the first row that may take it, or row 0 when none may.
uint32_t FirstFocusRow(const PanelState& state);

// The row that Up (Back) or Down (On) moves the focus to: the nearest row in
// that direction, with wrap-around, whose back-end is present and which is
// drawn. After one full cycle without such a row the focus stays on `start`.
uint32_t NextFocusRow(const PanelState& state, uint32_t start, Walk walk);

// One step of a choice among 1..choices, with wrap-around. A choice outside
// that range (a value read from outside) steps into it: Back gives `choices`,
// On gives 1.
uint32_t StepChoice(uint32_t choice, uint32_t choices, Walk walk);

// The candidate a key moves to in a row whose disabled buttons are skipped:
// stepping from `start` until an enabled button (item = choice + itemOffset)
// or `start` itself. Ends after one full cycle; a start outside 1..choices
// then ends on a value inside.
uint32_t StepCandidate(const PanelState& state, uint32_t start, uint32_t choices, int itemOffset, Walk walk);

// The top of the volume's 16 steps, 0..kTopVolumeStep.
constexpr uint32_t kTopVolumeStep = 15;

// The volume's 16 steps over volumeMin..volumeMax: the step of a raw value
// (a value between two steps counts as the lower one) and the raw value of a
// step. The range must not be empty.
uint32_t VolumeStepOf(uint32_t value, uint32_t volumeMin, uint32_t volumeMax);
uint32_t VolumeValueOfStep(uint32_t step, uint32_t volumeMin, uint32_t volumeMax);
