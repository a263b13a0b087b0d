// Vista's audio endpoints: the active render endpoints in enumeration order,
// each with its form factor, master volume and mute, and the audio system's
// notification thread, which calls registered callbacks after every change.
#pragma once
#include <cstdint>
#include <thread>
#include <vector>

namespace sim {

constexpr uint32_t kFormFactorSpeakers = 1;
constexpr uint32_t kFormFactorLineLevel = 2;
constexpr uint32_t kFormFactorHeadphones = 3;

struct AudioEndpoint {
    uint32_t formFactor = kFormFactorSpeakers;
    float scalar = 0.5f;  // master volume, 0.0..1.0
    bool muted = false;
    bool propertyReadFails = false;  // reading the form factor fails
    bool activationFails = false;    // the volume interface cannot be activated
};

struct AudioEndpoints {
    std::vector<AudioEndpoint> endpoints;
    bool enumerationFails = false;
};

AudioEndpoints& TheAudioEndpoints();

// The endpoint a listener hears: the first Speakers endpoint, else the
// first endpoint; -1 when there is none.
int EndpointInUse();

// Changes made outside the program, on the endpoint in use. Each runs the
// notification thread and waits until every callback has returned.
void SetEndpointScalarFromOutside(float scalar);
void SetEndpointMuteFromOutside(bool muted);

// Interfaces of the audio system that still hold references, and
// callbacks registered for notifications.
int LiveAudioInterfaces();
int RegisteredVolumeCallbacks();
// Notification threads run so far, and the id of the last one.
int NotificationThreadRuns();
std::thread::id LastNotificationThread();

}  // namespace sim
