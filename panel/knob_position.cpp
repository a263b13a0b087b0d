#include "panel/knob_position.h"

#include "backends/brightness.h"
#include "panel/layout.h"

namespace {

// How far a knob travels: its right edge stops at the end of the track.
uint32_t Travel(int knobWidth) { return static_cast<uint32_t>(SliderTrackWidth - knobWidth); }

int32_t AtOffset(uint32_t offset) { return SliderTrackLeft + static_cast<int32_t>(offset); }

}  // namespace

int32_t BrightnessKnobX(int enabled, uint32_t level, int knobWidth) {
    if (!enabled) return AtOffset(Travel(knobWidth) / 2);
    // Unsigned throughout, product before the truncating division.
    return AtOffset(Travel(knobWidth) * level / kTopBrightnessLevel);
}

int32_t VolumeKnobX(int enabled, uint32_t value, uint32_t volumeMin, uint32_t volumeMax, int knobWidth) {
    if (!enabled) return AtOffset(Travel(knobWidth) / 2);
    // A back-end reporting an empty range would divide by zero; the knob
    // then rests at the left end, as does a knob that cannot travel.
    if (volumeMax <= volumeMin || SliderTrackWidth <= knobWidth) return AtOffset(0);
    // A value outside the range (a failed read, another program's setting)
    // is held at its nearer end, and the product is taken on 64 bits as the
    // drag takes it, so wide mixer ranges do not wrap.
    if (value < volumeMin) value = volumeMin;
    if (value > volumeMax) value = volumeMax;
    uint64_t range = volumeMax - volumeMin;
    uint64_t offset = static_cast<uint64_t>(value - volumeMin) * Travel(knobWidth) / range;
    return AtOffset(static_cast<uint32_t>(offset));
}

int32_t DraggedKnobLeft(int32_t x, int32_t grabDx, int knobWidth) {
    int64_t left = static_cast<int64_t>(x) - grabDx;
    int64_t rightmost = SliderTrackLeft + SliderTrackWidth - knobWidth;
    if (left > rightmost) left = rightmost;
    if (left < SliderTrackLeft) left = SliderTrackLeft;
    return static_cast<int32_t>(left);
}

uint32_t BrightnessLevelAtLeft(int32_t left, int knobWidth) {
    int32_t travel = SliderTrackWidth - knobWidth;
    if (travel <= 0) return 0;  // a knob as wide as the track does not travel
    return static_cast<uint32_t>((left - SliderTrackLeft) * static_cast<int32_t>(kTopBrightnessLevel) / travel);
}

uint32_t VolumeValueAtLeft(int32_t left, uint32_t volumeMin, uint32_t volumeMax, int knobWidth) {
    int32_t travel = SliderTrackWidth - knobWidth;
    if (travel <= 0) return volumeMin;
    // 64-bit product: wide mixer bounds would wrap on 32 bits.
    uint64_t range = volumeMax - volumeMin;
    uint64_t offset = static_cast<uint32_t>(left - SliderTrackLeft);
    return volumeMin + static_cast<uint32_t>(range * offset / static_cast<uint32_t>(travel));
}
