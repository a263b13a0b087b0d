// Where a slider knob sits for a level or a volume value, and what a knob
// dragged to a place stands for. Pure: the caller reads and writes the
// back-ends; these only place.
#pragma once
#include <cstdint>

// The knob's left edge for brightness `level` (0..15), or the middle of the
// track when the knob is disabled.
int32_t BrightnessKnobX(int enabled, uint32_t level, int knobWidth);

// The knob's left edge for a raw volume value, or the middle of the track
// when the knob is disabled. A value outside volumeMin..volumeMax is placed
// at the nearer end: the knob never leaves its track. An empty range puts
// the knob at the left end.
int32_t VolumeKnobX(int enabled, uint32_t value, uint32_t volumeMin, uint32_t volumeMax, int knobWidth);

// The left edge of a knob dragged with the pointer at x: the pointer keeps
// its offset grabDx to the knob, and the knob stays on the track.
int32_t DraggedKnobLeft(int32_t x, int32_t grabDx, int knobWidth);
// The brightness level and the raw volume a knob left edge stands for.
uint32_t BrightnessLevelAtLeft(int32_t left, int knobWidth);
uint32_t VolumeValueAtLeft(int32_t left, uint32_t volumeMin, uint32_t volumeMax, int knobWidth);
