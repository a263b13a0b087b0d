// The display service's SetMode takes a size and a record from its caller:
// whatever they hold, the check reads only the 52 bytes of a record of the
// agreed size, and a mode it passes is within the sane ranges.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "companions/display_service/display_mode_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    uint32_t claimed;
    std::memcpy(&claimed, data, 4);
    // The record in a buffer of its own, so the sanitizer sees any read past it.
    size_t length = size - 4;
    uint8_t* record = length ? new uint8_t[length] : nullptr;
    if (length) std::memcpy(record, data + 4, length);
    // A caller's claim larger than its record is the caller's fault; the check
    // may only trust the size when the record really is that long.
    uint32_t size_passed = length >= kDisplayModeRecordSize ? claimed : static_cast<uint32_t>(length);
    RequestedDisplayMode mode{};
    if (CheckDisplayModeRecord(size_passed, record, &mode)) {
        if (size_passed != kDisplayModeRecordSize) std::abort();
        if (mode.width < kMinModeWidth || mode.width > kMaxModeWidth) std::abort();
        if (mode.height < kMinModeHeight || mode.height > kMaxModeHeight) std::abort();
        if (mode.refreshRate > kMaxRefreshRate) std::abort();
    }
    delete[] record;
    return 0;
}
