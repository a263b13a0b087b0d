#include "companions/display_service/display_mode_check.h"

namespace {

uint32_t FieldAt(const unsigned char* record, uint32_t offset) {
    // Little-endian whatever the host, and no alignment assumed.
    return static_cast<uint32_t>(record[offset]) | static_cast<uint32_t>(record[offset + 1]) << 8 |
           static_cast<uint32_t>(record[offset + 2]) << 16 | static_cast<uint32_t>(record[offset + 3]) << 24;
}

bool InRange(uint32_t value, uint32_t low, uint32_t high) { return value >= low && value <= high; }

}  // namespace

bool CheckDisplayModeRecord(uint32_t recordSize, const void* record, RequestedDisplayMode* mode) {
    if (recordSize != kDisplayModeRecordSize || !record || !mode) return false;
    const unsigned char* bytes = static_cast<const unsigned char*>(record);
    RequestedDisplayMode asked{FieldAt(bytes, 20), FieldAt(bytes, 24), FieldAt(bytes, 28), FieldAt(bytes, 32)};
    if (!InRange(asked.width, kMinModeWidth, kMaxModeWidth)) return false;
    if (!InRange(asked.height, kMinModeHeight, kMaxModeHeight)) return false;
    if (asked.refreshRate > 1 && !InRange(asked.refreshRate, kMinRefreshRate, kMaxRefreshRate)) return false;
    switch (asked.bitsPerPixel) {
    case 8:
    case 16:
    case 24:
    case 32: break;
    default: return false;
    }
    *mode = asked;
    return true;
}

int32_t ResultOfDisplayChange(long change) {
    if (change == 0) return kResultOk;
    if (change == 1) return kResultRestartNeeded;
    return kResultFailed;
}
