#include "panel/row_steps.h"

#include "backends/brightness.h"
#include "backends/system_version.h"
#include "backends/volume_control.h"

void StepRow(PanelState& state, IRowHost& host, uint32_t row, int direction) {
    const RowDefinition* definition = RowAt(row);
    // A row that is not drawn is never stepped.
    if (!definition || !RowShown(state, row)) return;
    // A gated row whose items are disabled does nothing, not even repaint.
    if (definition->gated && !RowItemsEnabled(state, *definition)) return;
    definition->step(state, host, *definition, direction);
}

void StepBrightnessRow(PanelState& state, IRowHost& host, const RowDefinition&, int direction) {
    uint32_t& level = state.brightnessLevel;
    TheBrightness().GetLevel(level);
    if (direction < 0) {
        if (level != 0) {
            --level;
            TheBrightness().SetLevel(level);
        }
    } else if (level < kTopBrightnessLevel) {
        ++level;
        TheBrightness().SetLevel(level);
    }
    host.RequestFullRepaint();
}

void StepVolumeRow(PanelState& state, IRowHost& host, const RowDefinition&, int direction) {
    // An empty range has no steps to go to.
    if (state.volumeMax != state.volumeMin) {
        VolumeControl& volume = host.Volume();
        volume.Unmute();
        state.volumeValue = volume.GetValue();
        state.volumeStep = VolumeStepOf(state.volumeValue, state.volumeMin, state.volumeMax);
        if (direction < 0) {
            // Written also from step 0: that puts the volume at exactly its minimum.
            if (state.volumeStep > 0) --state.volumeStep;
            state.volumeValue = VolumeValueOfStep(state.volumeStep, state.volumeMin, state.volumeMax);
            volume.SetValue(state.volumeValue);
        } else if (state.volumeStep < kTopVolumeStep) {
            ++state.volumeStep;
            state.volumeValue = VolumeValueOfStep(state.volumeStep, state.volumeMin, state.volumeMax);
            volume.SetValue(state.volumeValue);
        }
    }
    host.RequestFullRepaint();
}

void StepButtonRow(PanelState& state, IRowHost& host, const RowDefinition& row, int direction) {
    if (row.keyReadsChoice) row.readChoice(state);
    uint32_t current = state.*row.setting;
    uint32_t start = host.BeginCandidate(current);
    uint32_t choices = static_cast<uint32_t>(UsedItemCount(row, vistaMode));
    Walk walk = direction < 0 ? Walk::Back : Walk::On;
    uint32_t candidate = row.skipsDisabled ? StepCandidate(state, start, choices, ItemOffset(row), walk)
                                           : StepChoice(start, choices, walk);
    host.ProposeChoice(candidate, static_cast<UINT>(ItemOffset(row)), current);
}

uint32_t StepChoice(uint32_t choice, uint32_t choices, Walk walk) {
    if (walk == Walk::Back) return (choice > 1 && choice <= choices) ? choice - 1 : choices;
    return choice < choices ? choice + 1 : 1;
}

uint32_t StepCandidate(const PanelState& state, uint32_t start, uint32_t choices, int itemOffset, Walk walk) {
    uint32_t choice = start;
    for (uint32_t i = 0; i < choices; ++i) {
        choice = StepChoice(choice, choices, walk);
        if (choice == start || state.itemEnabled[static_cast<int>(choice) + itemOffset]) return choice;
    }
    return choice;
}

// 64-bit intermediates: a mixer may report bounds whose 32-bit products
// would wrap; every in-range value gives what 32-bit arithmetic gives.
uint32_t VolumeStepOf(uint32_t value, uint32_t volumeMin, uint32_t volumeMax) {
    uint64_t range = volumeMax - volumeMin;
    if (range == 0 || value <= volumeMin) return 0;
    uint64_t step = static_cast<uint64_t>(value - volumeMin) * kTopVolumeStep / range;
    return step > kTopVolumeStep ? kTopVolumeStep : static_cast<uint32_t>(step);
}

uint32_t VolumeValueOfStep(uint32_t step, uint32_t volumeMin, uint32_t volumeMax) {
    uint64_t range = volumeMax - volumeMin;
    if (step > kTopVolumeStep) step = kTopVolumeStep;
    return volumeMin + static_cast<uint32_t>(step * range / kTopVolumeStep);
}
