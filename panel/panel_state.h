// The panel's state record, its items and rows.
#pragma once
#include <cstdint>

#include "platform/win32.h"

enum PanelItem : int {
    NoItem = -1,
    BrightnessKnob = 0,
    VolumeKnob = 1,
    ColorNormal = 2,
    ColorGamma = 3,
    ColorVivid = 4,
    ColorTheater = 5,
    ColorSoft = 6,
    ColorMyProfile = 7,
    Res800x480 = 8,
    Res800x600 = 9,
    Res1024x600 = 10,
    Power1 = 11,
    Power2 = 12,
    Power3 = 13,
    Power4 = 14,
    Power5 = 15,
    Power6 = 16,
    Power7 = 17,
    Power8 = 18,
};
constexpr int kItemCount = 19;

enum PanelRow : int {
    RowBrightness = 0,
    RowVolume = 1,
    RowResolution = 2,
    RowColorMode = 3,
    RowPowerMode = 4,
};
constexpr int kRowCount = 5;

// Every field is 32 bits wide on the shipped build; flags hold 0 or 1.
// The record starts zeroed.
struct PanelState {
    HICON iconHandle = nullptr;
    int32_t fadeEnabled = 0;
    int32_t panelShown = 0;
    int32_t itemEnabled[kItemCount] = {};
    int32_t rowAvailable[kRowCount] = {};
    int32_t itemX[kItemCount] = {};
    int32_t itemY[kItemCount] = {};
    int32_t itemWidth[kItemCount] = {};
    int32_t itemHeight[kItemCount] = {};
    int32_t grabDx = 0;
    uint32_t volumeStep = 0;
    uint32_t volumeValue = 0;
    uint32_t volumeMin = 0;
    uint32_t volumeMax = 0;
    uint32_t brightnessLevel = 0;
    uint32_t colorMode = 0;
    uint32_t resolutionMode = 0;
    uint32_t powerMode = 0;
    uint32_t focusRow = 0;
    int32_t activeItem = 0;
    int32_t commitPending = 0;
    uint32_t pendingChoice = 0;
    int32_t resolutionRowShown = 0;
    int32_t colorRowShown = 0;
    int32_t powerRowShown = 0;
};
