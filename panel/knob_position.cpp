#include "panel/knob_position.h"

#include "backends/hotkey_acpi_device.h"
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
    uint32_t range = volumeMax - volumeMin;
    // A back-end reporting an empty range would divide by zero; the knob
    // then rests at the left end.
    if (range == 0) return AtOffset(0);
    return AtOffset((value - volumeMin) * Travel(knobWidth) / range);
}
