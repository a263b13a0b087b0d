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
