// The panel's only door to audio: the mixer on XP, the speakers endpoint on
// Vista. Chosen once, when the panel dialog is constructed.
#pragma once
#include <cstdint>

#include "backends/audio_event_callback.h"
#include "backends/volume_change_callback.h"
#include "platform/win32.h"

class CVolumeOutMaster;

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

    int32_t legacyMode = 0;                          // 1: the mixer back-end (XP and older)
    CVolumeOutMaster* mixer = nullptr;               // owned; null on the endpoint back-end
    IAudioEndpointVolume* endpointVolume = nullptr;  // one reference; null when none
    CAudioEventCallback eventCallback;
    // The endpoint search initialised COM and keeps it for the facade's life.
    bool comHeld = false;

private:
    bool FindSpeakersEndpoint();
};

// Endpoint scalar (0.0..1.0) and the panel's raw scale (0..65535).
uint32_t EndpointValueFromScalar(float scalar);
float EndpointScalarFromValue(uint32_t value);
