// The change function both volume back-ends call after a change made outside
// the panel.
#pragma once
#include <cstdint>

// (value, data): the mixer passes the new raw value and the data given at
// registration; the endpoint passes (0, 0).
typedef void (*VolumeChangeCallback)(uint32_t value, uint32_t data);
