/*
 * Reads and changes the master volume and mute from the simulated user's side, choosing the audio
 * system by OS version on each call. Up to major version 5 it works on the mixer's Speakers line,
 * above that on the audio endpoint in use. A read returns false and leaves the caller's value
 * untouched when there is no such control or endpoint.
 */
#include "sim/volume_world.h"

#include "sim/audio_endpoints.h"
#include "sim/world.h"

namespace sim {

namespace {
bool Legacy() { return TheWorld().osMajor <= 5; }
}  // namespace

host::MixerLineModel& AddSpeakersMixer(uint32_t minimum, uint32_t maximum, uint32_t value, uint32_t channels,
                                       bool volumeDisabled, bool withVolume) {
    host::MixerSystem& mixers = host::Mixers();
    // An existing first device is reused, so a second call adds its line to the same mixer.
    if (mixers.devices.empty()) mixers.devices.emplace_back();
    host::MixerDeviceModel& device = mixers.devices[0];
    mixers.waveMapperMixer = 0;
    host::MixerLineModel& line = host::AddLine(device, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, channels, "Speakers");
    if (withVolume)
        host::AddControl(line, MIXERCONTROL_CONTROLTYPE_VOLUME, volumeDisabled ? MIXERCONTROL_CONTROLF_DISABLED : 0,
                         minimum, maximum, 0, value)
            .name = "Master Volume";
    return line;
}

host::MixerControlModel* SpeakersControl(uint32_t type) {
    host::MixerLineModel* line = host::FindMixerLine(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS);
    if (!line) return nullptr;
    for (host::MixerControlModel& control : line->controls)
        if (control.type == type) return &control;
    return nullptr;
}

void SetVolumeFromOutside(uint32_t value) {
    if (!Legacy()) {
        // Full scale 65535 becomes 1.0, and 0 stays 0.0.
        SetEndpointScalarFromOutside(static_cast<float>(value / 65535.0));
        return;
    }
    // Without a volume control on the line, the change is silently dropped.
    if (host::MixerControlModel* control = SpeakersControl(MIXERCONTROL_CONTROLTYPE_VOLUME))
        host::ChangeMixerControl(control->id, value);
}

void SetMuteFromOutside(bool muted) {
    if (!Legacy()) {
        SetEndpointMuteFromOutside(muted);
        return;
    }
    if (host::MixerControlModel* control = SpeakersControl(MIXERCONTROL_CONTROLTYPE_MUTE))
        host::ChangeMixerControl(control->id, muted ? 1 : 0);
}

bool WorldVolume(int64_t* value) {
    if (Legacy()) {
        host::MixerControlModel* control = SpeakersControl(MIXERCONTROL_CONTROLTYPE_VOLUME);
        if (!control || control->values.empty()) return false;
        *value = control->values[0];
        return true;
    }
    int index = EndpointInUse();
    // A negative index means no endpoint, and must be caught before the cast to size_t turns it
    // into a huge one.
    if (index < 0) return false;
    // The cast below drops the fraction: a scalar of 0.5 gives 32767.5 and is reported as 32767.
    double raw = static_cast<double>(TheAudioEndpoints().endpoints[static_cast<size_t>(index)].scalar) * 65535.0;
    *value = static_cast<int64_t>(raw);
    return true;
}

bool WorldMute(int64_t* value) {
    if (Legacy()) {
        host::MixerControlModel* control = SpeakersControl(MIXERCONTROL_CONTROLTYPE_MUTE);
        if (!control || control->values.empty()) return false;
        *value = control->values[0];
        return true;
    }
    int index = EndpointInUse();
    if (index < 0) return false;
    *value = TheAudioEndpoints().endpoints[static_cast<size_t>(index)].muted ? 1 : 0;
    return true;
}

}  // namespace sim
