// Where a press lands beside a slider knob, and what a knob dragged to a
// pointer position stands for: decisions only, on the panel's state record.
#pragma once
#include <cstdint>

#include "panel/panel_state.h"
#include "platform/win32.h"

// The track beside a knob: a press there steps the slider as an arrow key.
struct TrackZone {
    int row;   // RowBrightness or RowVolume; its knob gates the zone
    UINT key;  // VK_LEFT or VK_RIGHT
};
constexpr int kTrackZoneCount = 4;
// A: brightness left of its knob, B: right of it; C, D: the same for volume.
extern const TrackZone kTrackZones[kTrackZoneCount];

// Whether track zone `zone` holds the client point, with the knobs where
// they were last painted or dragged.
bool TrackZoneHolds(const PanelState& state, int zone, int knobWidth, int knobHeight, int x, int y);

// The left edge of a knob dragged with the pointer at x: the pointer keeps
// its offset grabDx to the knob, and the knob stays on the track.
int32_t DraggedKnobLeft(int32_t x, int32_t grabDx, int knobWidth);
// The brightness level and the raw volume a knob left edge stands for.
uint32_t BrightnessLevelAtLeft(int32_t left, int knobWidth);
uint32_t VolumeValueAtLeft(int32_t left, uint32_t volumeMin, uint32_t volumeMax, int knobWidth);
