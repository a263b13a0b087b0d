#include "input/button_rows.h"

namespace {
const ButtonRow kResolutionRow = {RowResolution, Res800x480, 7, 3};
const ButtonRow kColorRow = {RowColorMode, ColorNormal, 1, 6};
const ButtonRow kXpPowerRow = {RowPowerMode, Power1, 10, 8};
const ButtonRow kVistaPowerRow = {RowPowerMode, Power1, 10, 4};
}  // namespace

const ButtonRow* ButtonRowOf(int row, int vistaMode) {
    switch (row) {
    case RowResolution: return &kResolutionRow;
    case RowColorMode: return &kColorRow;
    case RowPowerMode: return vistaMode ? &kVistaPowerRow : &kXpPowerRow;
    default: return nullptr;
    }
}

uint32_t& CurrentChoice(PanelState& state, const ButtonRow& buttonRow) {
    if (buttonRow.row == RowResolution) return state.resolutionMode;
    if (buttonRow.row == RowColorMode) return state.colorMode;
    return state.powerMode;
}

uint32_t ChoiceOfItem(const ButtonRow& buttonRow, int item) {
    if (item < buttonRow.firstItem || item >= buttonRow.firstItem + buttonRow.choices) return 0;
    return static_cast<uint32_t>(item - buttonRow.itemOffset);
}
