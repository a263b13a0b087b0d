// The record the panel hands the display vendor's object to switch the
// display mode: thirteen little-endian u32, of which the display mode is
// width at byte 20, height at 24, refresh rate at 28 (before the depth) and
// bits per pixel at 32; the other nine fields are not ours to interpret. The
// object's class and interface are in protocol/display_service.h.
#pragma once
#include <cstdint>

struct DisplayModeRecord {
    uint32_t unused0[5];
    uint32_t width;
    uint32_t height;
    uint32_t refreshRate;
    uint32_t bitsPerPixel;
    uint32_t unused1[4];
};
constexpr uint32_t kDisplayModeRecordSize = 52;
static_assert(sizeof(DisplayModeRecord) == kDisplayModeRecordSize, "the vendor object takes a 52-byte record");

// SetMode(this, recordSize, record, status) is slot 41 of the object's table
// of functions (slots 0..2 are IUnknown's); no other slot is called.
constexpr int kSetModeSlot = 41;
