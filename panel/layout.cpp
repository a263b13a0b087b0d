#include "panel/layout.h"

#include "panel/skin_catalogue.h"

int panelWidth = 0, panelHeight = 0;
int knobWidth = 0, knobHeight = 0;
int colorButtonWidth = 0, colorButtonHeight = 0;
int resolutionButtonWidth = 0, resolutionButtonHeight = 0;
int powerButtonWidth = 0, powerButtonHeight = 0;

int RowOfItem(int item) {
    if (item == BrightnessKnob) return RowBrightness;
    if (item == VolumeKnob) return RowVolume;
    if (item >= ColorNormal && item <= ColorMyProfile) return RowColorMode;
    if (item >= Res800x480 && item <= Res1024x600) return RowResolution;
    if (item >= Power1 && item <= Power8) return RowPowerMode;
    return -1;
}

int LayoutItems(PanelState& state, const SkinCatalogue& skin, int vistaMode, int colourEngineFound) {
    knobWidth = skin.Width(SkinCatalogue::KnobSlot(Normal));
    knobHeight = skin.Height(SkinCatalogue::KnobSlot(Normal));
    colorButtonWidth = skin.Width(SkinCatalogue::ButtonSlot(ColorNormal, Normal));
    colorButtonHeight = skin.Height(SkinCatalogue::ButtonSlot(ColorNormal, Normal));

    state.itemWidth[BrightnessKnob] = state.itemWidth[VolumeKnob] = knobWidth;
    state.itemHeight[BrightnessKnob] = state.itemHeight[VolumeKnob] = knobHeight;

    for (int k = 0; k < 6; ++k) {
        state.itemX[ColorNormal + k] = 198 + 94 * k;
        state.itemY[ColorNormal + k] = 248;
    }

    resolutionButtonWidth = skin.Width(SkinCatalogue::ButtonSlot(Res800x480, Normal));
    resolutionButtonHeight = skin.Height(SkinCatalogue::ButtonSlot(Res800x480, Normal));
    powerButtonWidth = skin.Width(SkinCatalogue::ButtonSlot(Power1, Normal));
    powerButtonHeight = skin.Height(SkinCatalogue::ButtonSlot(Power1, Normal));

    static const int resolutionX[3] = {198, 385, 574};
    for (int k = 0; k < 3; ++k) {
        state.itemX[Res800x480 + k] = resolutionX[k];
        state.itemY[Res800x480 + k] = 168;
        state.itemWidth[Res800x480 + k] = resolutionButtonWidth;
        state.itemHeight[Res800x480 + k] = resolutionButtonHeight;
        state.itemEnabled[Res800x480 + k] = 1;
    }

    state.itemX[Power1] = 198;
    if (vistaMode) {
        // Two rows of two large buttons in the lower band.
        state.itemY[Power1] = state.itemY[Power2] = 251;
        state.itemX[Power2] = 481;
        state.itemX[Power3] = 198;
        state.itemY[Power3] = state.itemY[Power4] = 327;
        state.itemX[Power4] = 481;
    } else {
        static const int powerX[8] = {198, 339, 480, 621, 198, 339, 480, 621};
        for (int k = 0; k < 8; ++k) {
            state.itemX[Power1 + k] = powerX[k];
            state.itemY[Power1 + k] = k < 4 ? 329 : 367;
        }
    }
    for (int item = Power1; item <= Power8; ++item) {
        bool unused = vistaMode && item >= Power5;
        state.itemWidth[item] = unused ? 0 : powerButtonWidth;
        state.itemHeight[item] = unused ? 0 : powerButtonHeight;
    }

    for (int item = ColorNormal; item <= ColorMyProfile; ++item) {
        state.itemWidth[item] = colorButtonWidth;
        state.itemHeight[item] = colorButtonHeight;
        state.itemEnabled[item] = colourEngineFound ? 1 : 0;
    }
    state.rowAvailable[RowColorMode] = colourEngineFound ? 1 : 0;
    return colourEngineFound;
}

int HitTest(const PanelState& state, int vistaMode, int x, int y) {
    for (int i = 0; i < kItemCount; ++i) {
        if (i >= ColorNormal && i <= ColorMyProfile && !state.colorRowShown) continue;
        if (i >= Res800x480 && i <= Res1024x600 && !state.resolutionRowShown) continue;
        if (i >= Power1 && i <= Power8 && !state.powerRowShown) continue;
        if (i >= Power5 && vistaMode) continue;
        if (state.itemX[i] <= x && x < state.itemX[i] + state.itemWidth[i] && state.itemY[i] <= y &&
            y < state.itemY[i] + state.itemHeight[i])
            return i;
    }
    return -1;
}
