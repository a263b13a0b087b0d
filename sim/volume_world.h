// The notebook's master volume as a listener knows it, whichever audio
// system the OS has: the mixer's Speakers line on XP, the speakers endpoint
// on Vista.
#pragma once
#include <cstdint>

#include "platform/host/host_seam.h"

namespace sim {

// A mixer behind the default wave output with a Speakers destination line
// and, unless `withVolume` is false, its volume control.
host::MixerLineModel& AddSpeakersMixer(uint32_t minimum, uint32_t maximum, uint32_t value, uint32_t channels,
                                       bool volumeDisabled, bool withVolume = true);
// The Speakers line's control of this type, or null.
host::MixerControlModel* SpeakersControl(uint32_t type);

// Changes made outside the program: raw mixer values on XP; on Vista the
// endpoint's scale, 0..65535.
void SetVolumeFromOutside(uint32_t value);
void SetMuteFromOutside(bool muted);
bool WorldVolume(int64_t* value);
bool WorldMute(int64_t* value);

}  // namespace sim
