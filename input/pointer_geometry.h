// Where a press lands beside a slider knob, and which row the wheel turns:
// decisions only, on the panel's state record. What a knob dragged to a
// pointer position stands for is the knob's own (panel/knob_position.h).
#pragma once
#include <cstdint>

#include "panel/knob_position.h"
#include "panel/panel_state.h"
#include "panel/row_table.h"
#include "platform/win32.h"

// The track beside a knob: a press there steps the slider as an arrow key.
struct TrackZone {
    int row;   // a slider row; its knob gates the zone
    UINT key;  // VK_LEFT or VK_RIGHT
};
constexpr int kTrackZoneCount = 2 * kSliderRowCount;
// Two for each slider row in table order, left of its knob then right of it:
// A, B for brightness; C, D for volume.
extern const TrackZone* const kTrackZones;

// Whether track zone `zone` holds the client point, with the knobs where
// they were last painted or dragged.
bool TrackZoneHolds(const PanelState& state, int zone, int knobWidth, int knobHeight, int x, int y);

// The row whose band holds the client point, or -1. A row's band runs across
// the whole panel (0 <= x < width) from the top of its highest item to the
// bottom of its lowest (a slider: its knob's height at its knob's top), so
// its label and the gaps between its buttons belong to it; a point between
// two bands belongs to no row. Rows that are not drawn have no band.
int RowBandAt(const PanelState& state, int vistaMode, int width, int x, int y);
