// How a row takes a step: what Left (direction -1) and Right (+1) do to the
// focused row, and the wheel's notches to the row under the pointer. A
// slider moves at once; a button row moves the keyboard's candidate, which
// the deferred commit applies.
#pragma once
#include <cstdint>

#include "panel/panel_state.h"
#include "panel/row_table.h"

enum class Walk { Back, On };  // Up or Left; Down or Right

// One step of a row, as Left (direction -1) or Right (+1) steps it: nothing
// for a row that is not drawn, nor for a gated row whose items are disabled.
void StepRow(PanelState& state, IRowHost& host, uint32_t row, int direction);
// How each kind of row takes a step.
void StepBrightnessRow(PanelState& state, IRowHost& host, const RowDefinition& row, int direction);
void StepVolumeRow(PanelState& state, IRowHost& host, const RowDefinition& row, int direction);
void StepButtonRow(PanelState& state, IRowHost& host, const RowDefinition& row, int direction);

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
