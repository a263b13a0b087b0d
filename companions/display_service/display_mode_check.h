// The display service's reading of the record the panel hands to SetMode:
// thirteen little-endian u32, of which the display mode is width at byte 20,
// height at 24, refresh rate at 28 and bits per pixel at 32. The other nine
// fields are not ours to interpret and are ignored.
#pragma once
#include <cstdint>

#include "protocol/display_mode_record.h"

struct RequestedDisplayMode {
    uint32_t width;
    uint32_t height;
    uint32_t refreshRate;  // 0 or 1: the display's default rate
    uint32_t bitsPerPixel;
};

// What a mode may ask for; beyond it the record is refused unseen by the
// system. Refresh rates of 0 and 1 mean the display's default.
constexpr uint32_t kMinModeWidth = 320, kMaxModeWidth = 8192;
constexpr uint32_t kMinModeHeight = 200, kMaxModeHeight = 8192;
constexpr uint32_t kMinRefreshRate = 24, kMaxRefreshRate = 240;

// True when the record has the agreed size, is there, and asks for a sane
// mode (depth 8, 16, 24 or 32); the mode is then filled in.
bool CheckDisplayModeRecord(uint32_t recordSize, const void* record, RequestedDisplayMode* mode);

// HRESULTs as the service answers them (the values are the system's).
constexpr int32_t kResultOk = 0;                                               // S_OK
constexpr int32_t kResultRestartNeeded = 1;                                    // S_FALSE
constexpr int32_t kResultFailed = static_cast<int32_t>(0x80004005u);           // E_FAIL
constexpr int32_t kResultNotImplemented = static_cast<int32_t>(0x80004001u);   // E_NOTIMPL
constexpr int32_t kResultInvalidArgument = static_cast<int32_t>(0x80070057u);  // E_INVALIDARG

// The answer for a ChangeDisplaySettingsEx result: DISP_CHANGE_SUCCESSFUL (0)
// is S_OK; DISP_CHANGE_RESTART (1), the mode stored for the next start, is
// S_FALSE, still a success; every failure (negative) is E_FAIL.
int32_t ResultOfDisplayChange(long change);
