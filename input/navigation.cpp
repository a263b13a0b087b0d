#include "input/navigation.h"

bool RowFocusable(const PanelState& state, uint32_t row) {
    return row < static_cast<uint32_t>(kRowCount) && state.rowAvailable[row] && RowShown(state, row);
}

uint32_t FirstFocusRow(const PanelState& state) {
    for (uint32_t row = 0; row < static_cast<uint32_t>(kRowCount); ++row)
        if (RowFocusable(state, row)) return row;
    return 0;
}

uint32_t NextFocusRow(const PanelState& state, uint32_t start, Walk walk) {
    const uint32_t last = kRowCount - 1;
    uint32_t row = start;
    // kRowCount steps come back to the start: the walk cannot run on.
    for (int i = 0; i < kRowCount; ++i) {
        if (walk == Walk::Back)
            row = (row == 0 || row > last) ? last : row - 1;
        else
            row = row >= last ? 0 : row + 1;
        if (row == start) return start;
        if (RowFocusable(state, row)) return row;
    }
    return start;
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
