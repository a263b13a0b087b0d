#include "input/pointer_geometry.h"

#include "backends/brightness.h"
#include "panel/layout.h"
#include "panel/row_table.h"

const TrackZone kTrackZones[kTrackZoneCount] = {
    {RowBrightness, VK_LEFT},
    {RowBrightness, VK_RIGHT},
    {RowVolume, VK_LEFT},
    {RowVolume, VK_RIGHT},
};

namespace {
constexpr int32_t kTrackLast = SliderTrackLeft + SliderTrackWidth - 1;  // 740

// Pixels of knob travel along the track (434 with the shipped knob).
int32_t KnobTravel(int knobWidth) { return SliderTrackWidth - knobWidth; }
}  // namespace

bool TrackZoneHolds(const PanelState& state, int zone, int knobWidth, int knobHeight, int x, int y) {
    if (zone < 0 || zone >= kTrackZoneCount) return false;
    const TrackZone& track = kTrackZones[zone];
    const RowDefinition& row = *RowAt(static_cast<uint32_t>(track.row));
    int top = row.knobTop;
    if (y < top || y >= top + knobHeight) return false;
    int knobLeft = state.itemX[row.firstItem];  // the row's one item is its knob
    if (track.key == VK_LEFT) return SliderTrackLeft <= x && x < knobLeft;
    return knobLeft + knobWidth <= x && x <= kTrackLast;
}

int32_t DraggedKnobLeft(int32_t x, int32_t grabDx, int knobWidth) {
    int64_t left = static_cast<int64_t>(x) - grabDx;
    int64_t rightmost = SliderTrackLeft + SliderTrackWidth - knobWidth;
    if (left > rightmost) left = rightmost;
    if (left < SliderTrackLeft) left = SliderTrackLeft;
    return static_cast<int32_t>(left);
}

uint32_t BrightnessLevelAtLeft(int32_t left, int knobWidth) {
    int32_t travel = KnobTravel(knobWidth);
    if (travel <= 0) return 0;  // a knob as wide as the track does not travel
    return static_cast<uint32_t>((left - SliderTrackLeft) * static_cast<int32_t>(kTopBrightnessLevel) / travel);
}

uint32_t VolumeValueAtLeft(int32_t left, uint32_t volumeMin, uint32_t volumeMax, int knobWidth) {
    int32_t travel = KnobTravel(knobWidth);
    if (travel <= 0) return volumeMin;
    // 64-bit product: wide mixer bounds would wrap on 32 bits.
    uint64_t range = volumeMax - volumeMin;
    uint64_t offset = static_cast<uint32_t>(left - SliderTrackLeft);
    return volumeMin + static_cast<uint32_t>(range * offset / static_cast<uint32_t>(travel));
}

int RowBandAt(const PanelState& state, int vistaMode, int width, int x, int y) {
    if (x < 0 || x >= width) return -1;
    for (const RowDefinition& row : kRowTable) {
        if (row.shown && !(state.*row.shown)) continue;
        int32_t top = INT32_MAX, bottom = INT32_MIN;
        if (row.kind == RowKind::Slider) {
            top = row.knobTop;
            bottom = row.knobTop + state.itemHeight[row.firstItem];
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
