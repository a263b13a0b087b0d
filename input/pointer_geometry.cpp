#include "input/pointer_geometry.h"

#include "panel/layout.h"
#include "panel/row_table.h"

namespace {
constexpr int32_t kTrackLast = SliderTrackLeft + SliderTrackWidth - 1;  // 740

// Two zones for each slider row of the table, in its order: left of the
// knob, then right of it.
struct TrackZoneTable {
    TrackZone zones[kTrackZoneCount];
    TrackZoneTable() {
        for (int slider = 0; slider < kSliderRowCount; ++slider) {
            int row = SliderRow(slider).row;
            zones[2 * slider] = {row, VK_LEFT};
            zones[2 * slider + 1] = {row, VK_RIGHT};
        }
    }
};
const TrackZoneTable trackZoneTable;
}  // namespace

const TrackZone* const kTrackZones = trackZoneTable.zones;

bool TrackZoneHolds(const PanelState& state, int zone, int knobWidth, int knobHeight, int x, int y) {
    if (zone < 0 || zone >= kTrackZoneCount) return false;
    const TrackZone& track = kTrackZones[zone];
    const RowDefinition& row = *RowAt(static_cast<uint32_t>(track.row));
    int top = row.slider->knobTop;
    if (y < top || y >= top + knobHeight) return false;
    int knobLeft = state.itemX[row.firstItem];  // the row's one item is its knob
    if (track.key == VK_LEFT) return SliderTrackLeft <= x && x < knobLeft;
    return knobLeft + knobWidth <= x && x <= kTrackLast;
}

int RowBandAt(const PanelState& state, int vistaMode, int width, int x, int y) {
    if (x < 0 || x >= width) return -1;
    for (const RowDefinition& row : kRowTable) {
        if (row.shown && !(state.*row.shown)) continue;
        int32_t top = INT32_MAX, bottom = INT32_MIN;
        if (row.kind == RowKind::Slider) {
            top = row.slider->knobTop;
            bottom = top + state.itemHeight[row.firstItem];
        } else {
            int end = row.firstItem + UsedItemCount(row, vistaMode);
            for (int i = row.firstItem; i < end; ++i) {
                if (state.itemHeight[i] <= 0) continue;
                if (state.itemY[i] < top) top = state.itemY[i];
                if (state.itemY[i] + state.itemHeight[i] > bottom) bottom = state.itemY[i] + state.itemHeight[i];
            }
        }
        if (top <= y && y < bottom) return static_cast<int>(row.row);
    }
    return -1;
}
