#include "panel/item_looks.h"

namespace {

// The setting a button's row holds, and the value the button stands for.
void ButtonChoice(const PanelState& state, int item, uint32_t* setting, uint32_t* value) {
    if (item >= ColorNormal && item <= ColorMyProfile) {
        *setting = state.colorMode;
        *value = static_cast<uint32_t>(item - 1);
    } else if (item >= Res800x480 && item <= Res1024x600) {
        *setting = state.resolutionMode;
        *value = static_cast<uint32_t>(item - 7);
    } else {
        *setting = state.powerMode;
        *value = static_cast<uint32_t>(item - 10);
    }
}

}  // namespace

SkinState ItemImageState(const PanelState& state, int item) {
    if (!state.itemEnabled[item]) return Disabled;
    if (item == BrightnessKnob || item == VolumeKnob) {
        if (state.focusRow != static_cast<uint32_t>(RowOfItem(item))) return Normal;
        return state.activeItem == item ? Highlighted : Focused;
    }
    uint32_t setting, value;
    ButtonChoice(state, item, &setting, &value);
    if (setting == value) return state.focusRow == static_cast<uint32_t>(RowOfItem(item)) ? Focused : Highlighted;
    return state.activeItem == item ? Highlighted : Normal;
}

SkinState SliderRedrawState(const PanelState& state, int knob) {
    if (!state.itemEnabled[knob]) return Disabled;
    if (state.activeItem == knob) return Highlighted;
    if (state.focusRow == static_cast<uint32_t>(RowOfItem(knob))) return Focused;
    return Normal;
}
