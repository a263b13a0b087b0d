// The panel's only door to audio: the mixer on XP, the speakers endpoint on
// Vista. Chosen once, when the panel dialog is constructed.
#pragma once
#include <cstdint>

#include "platform/win32.h"

// Called after a volume change made outside the panel: (value, data).
typedef void (*VolumeChangeCallback)(uint32_t value, uint32_t data);

class VolumeControl {
public:
    VolumeControl();
    ~VolumeControl();
    VolumeControl(const VolumeControl&) = delete;
    VolumeControl& operator=(const VolumeControl&) = delete;

    bool IsAvailable();
    void Unmute();
    uint32_t GetMin();
    uint32_t GetMax();
    uint32_t GetValue();
    void SetValue(uint32_t value);
    void SetChangeCallback(VolumeChangeCallback function, uint32_t data);
    void StopNotifications();
};
