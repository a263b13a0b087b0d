#include <gtest/gtest.h>

#include "panel/item_looks.h"

namespace {

// An XP panel with every item live, colour mode 3 (ColorVivid), resolution 1,
// power mode 2.
PanelState Live() {
    PanelState state;
    for (int& enabled : state.itemEnabled) enabled = 1;
    state.colorMode = 3;
    state.resolutionMode = 1;
    state.powerMode = 2;
    state.focusRow = RowColorMode;
    state.activeItem = -1;
    return state;
}

struct LookCase {
    const char* what;
    uint32_t focusRow;
    int activeItem;
    int item;
    SkinState look;
};

TEST(ItemImageState, ButtonsByChoiceFocusAndActiveItem) {
    const LookCase cases[] = {
        {"chosen button of the focused row", RowColorMode, -1, ColorVivid, Focused},
        {"other button of the focused row", RowColorMode, -1, ColorTheater, Normal},
        {"chosen button of a row without focus", RowBrightness, -1, ColorVivid, Highlighted},
        {"chosen stays Focused beside an active item", RowColorMode, ColorTheater, ColorVivid, Focused},
        {"active item beside the chosen one", RowColorMode, ColorTheater, ColorTheater, Highlighted},
        {"active item that is the chosen one, focused row", RowColorMode, ColorVivid, ColorVivid, Focused},
        {"active item that is the chosen one, other row", RowPowerMode, ColorVivid, ColorVivid, Highlighted},
        {"active item in a row without focus", RowBrightness, Power5, Power5, Highlighted},
        {"chosen resolution, resolution row focused", RowResolution, -1, Res800x480, Focused},
        {"chosen power mode, another row focused", RowColorMode, -1, Power2, Highlighted},
        {"unchosen power button", RowPowerMode, -1, Power8, Normal},
    };
    for (const LookCase& c : cases) {
        PanelState state = Live();
        state.focusRow = c.focusRow;
        state.activeItem = c.activeItem;
        EXPECT_EQ(ItemImageState(state, c.item), c.look) << c.what;
    }
}

TEST(ItemImageState, DisabledWinsOverEverything) {
    PanelState state = Live();
    for (int item = 0; item < kItemCount; ++item) state.itemEnabled[item] = 0;
    state.activeItem = ColorVivid;
    for (int item : {BrightnessKnob, VolumeKnob, ColorVivid, Res800x480, Power2})
        EXPECT_EQ(ItemImageState(state, item), Disabled) << item;
}

TEST(ItemImageState, AnOutOfRangeSettingChoosesNoButton) {
    PanelState state = Live();
    state.colorMode = 0;
    for (int item = ColorNormal; item <= ColorMyProfile; ++item) EXPECT_EQ(ItemImageState(state, item), Normal);
}

// A full paint tests the focus first, a slider redraw the active item first:
// they differ only for a grabbed knob whose row lacks the focus.
TEST(ItemImageState, KnobsInAFullPaintAndInASliderRedraw) {
    const struct {
        uint32_t focusRow;
        int activeItem;
        int knob;
        SkinState paint, redraw;
    } cases[] = {
        {RowBrightness, -1, BrightnessKnob, Focused, Focused},
        {RowBrightness, BrightnessKnob, BrightnessKnob, Highlighted, Highlighted},
        {RowVolume, BrightnessKnob, BrightnessKnob, Normal, Highlighted},
        {RowVolume, -1, BrightnessKnob, Normal, Normal},
        {RowVolume, -1, VolumeKnob, Focused, Focused},
        {RowVolume, VolumeKnob, VolumeKnob, Highlighted, Highlighted},
        {RowPowerMode, VolumeKnob, VolumeKnob, Normal, Highlighted},
        {RowBrightness, Power1, VolumeKnob, Normal, Normal},
    };
    for (const auto& c : cases) {
        PanelState state = Live();
        state.focusRow = c.focusRow;
        state.activeItem = c.activeItem;
        EXPECT_EQ(ItemImageState(state, c.knob), c.paint) << "knob " << c.knob << " row " << c.focusRow;
        EXPECT_EQ(SliderRedrawState(state, c.knob), c.redraw) << "knob " << c.knob << " row " << c.focusRow;
        state.itemEnabled[c.knob] = 0;
        EXPECT_EQ(ItemImageState(state, c.knob), Disabled);
        EXPECT_EQ(SliderRedrawState(state, c.knob), Disabled);
    }
}

}  // namespace
