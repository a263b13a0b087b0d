#include "panel/item_looks.h"

#include "panel/row_table.h"

SkinState ItemImageState(const PanelState& state, int item) {
    if (!state.itemEnabled[item]) return Disabled;
    const RowDefinition& row = *RowAt(static_cast<uint32_t>(RowOfItem(item)));
    bool rowFocused = state.focusRow == static_cast<uint32_t>(row.row);
    if (row.kind == RowKind::Slider) {
        if (!rowFocused) return Normal;
        return state.activeItem == item ? Highlighted : Focused;
    }
    // The chosen button of its row.
    if (state.*row.setting == ChoiceOfItem(row, item)) return rowFocused ? Focused : Highlighted;
    return state.activeItem == item ? Highlighted : Normal;
}

SkinState SliderRedrawState(const PanelState& state, int knob) {
    if (!state.itemEnabled[knob]) return Disabled;
    if (state.activeItem == knob) return Highlighted;
    if (state.focusRow == static_cast<uint32_t>(RowOfItem(knob))) return Focused;
    return Normal;
}
