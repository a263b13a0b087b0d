// The mixer back-end of the volume row (XP): the Speakers line of the mixer
// behind the default wave output, and that line's volume control.
#pragma once
#include <cstdint>

#include "backends/volume_change_callback.h"
#include "platform/win32.h"

// What the mixer back-end answers for a number it does not have: the
// control is missing or the mixer did not answer.
constexpr uint32_t kNoVolumeValue = 0xFFFFFFFF;

// The mixer back-end as the volume facade uses it. No virtual destructor:
// the owner destroys the object as a CVolumeOutMaster.
class IVolume {
public:
    virtual bool HasVolumeControl() = 0;
    virtual void EnableLine() = 0;
    virtual uint32_t GetMin() = 0;
    virtual uint32_t GetMax() = 0;
    virtual uint32_t GetValue() = 0;
    virtual void SetValue(uint32_t value) = 0;
    virtual void SetChangeCallback(VolumeChangeCallback function, uint32_t data) = 0;

protected:
    ~IVolume() = default;
};

class CVolumeOutMaster final : public IVolume {
public:
    CVolumeOutMaster();
    ~CVolumeOutMaster();
    CVolumeOutMaster(const CVolumeOutMaster&) = delete;
    CVolumeOutMaster& operator=(const CVolumeOutMaster&) = delete;

    bool HasVolumeControl() override;
    void EnableLine() override;
    uint32_t GetMin() override;
    uint32_t GetMax() override;
    uint32_t GetValue() override;
    void SetValue(uint32_t value) override;
    void SetChangeCallback(VolumeChangeCallback function, uint32_t data) override;

    // A control of the mixer changed; only the volume control matters.
    void OnControlChange(uint32_t controlId);

    uint8_t mixerOpened = 0;
    uint8_t lineReady = 0;
    uint8_t controlAvailable = 0;
    uint32_t mixerId = 0;
    HMIXER mixerHandle = nullptr;
    uint32_t lineId = 0;
    uint32_t volumeControlId = 0;
    uint32_t channelCount = 0;
    HWND messageWindow = nullptr;
    uint32_t minimum = kNoVolumeValue;
    uint32_t maximum = kNoVolumeValue;
    VolumeChangeCallback changeCallback = nullptr;
    uint32_t callbackData = 0;

private:
    bool OpenMixer();
    bool FindSpeakersVolume();
    void CloseMixer();
    void SetLineSwitches();
    HMIXEROBJ MixerObject() const;
};

// The one mixer back-end that receives the mixer's notifications, or null.
extern CVolumeOutMaster* activeMixer;

// Window procedure of the hidden window the mixer notifies.
LRESULT CALLBACK MixerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Counts a device reports are bounded before they size a buffer: a count
// beyond these is not a real mixer's and skips what it would have sized.
constexpr uint32_t kMaxMixerChannels = 64;
constexpr uint32_t kMaxMixerControls = 1024;
constexpr uint32_t kMaxMixerDetailEntries = 0x10000;

// Entries a control's details take (channels x items, or channels); 0 when
// the counts are impossible (zero or beyond the bounds above).
uint32_t MixerDetailEntryCount(uint32_t channels, uint32_t items, bool multiple);
