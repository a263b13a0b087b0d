// The stand-in's multimedia mixer: the devices, their destination lines and
// controls, the wave mapper, and the handles the program opened. The
// simulation fills it; winmm.cpp answers the program's calls from it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace host {

struct MixerControlModel {
    uint32_t id = 0;
    uint32_t type = 0;
    uint32_t flags = 0;  // MIXERCONTROL_CONTROLF_*
    uint32_t minimum = 0;
    uint32_t maximum = 0;
    uint32_t steps = 0;
    uint32_t items = 0;  // multiple-item count (MIXERCONTROL_CONTROLF_MULTIPLE)
    std::string name;
    // channel-major: entry [channel * max(items, 1) + item]; sized by the
    // line's channel count (1 for a uniform control)
    std::vector<uint32_t> values;
    // What the driver claims in the control's record, when it lies.
    int64_t reportedItems = -1;
};

struct MixerLineModel {
    uint32_t id = 0;
    uint32_t destination = 0;
    uint32_t componentType = 0;
    uint32_t channels = 2;
    std::string name;
    std::vector<MixerControlModel> controls;
    // What the driver claims in the line's record, when it lies.
    int64_t reportedChannels = -1;
    int64_t reportedControls = -1;
};

struct MixerDeviceModel {
    std::string name = "Simulated Mixer";
    std::vector<MixerLineModel> lines;
};

struct MixerSystem {
    std::vector<MixerDeviceModel> devices;
    int waveMapperMixer = 0;     // mixer behind the default wave output; -1: none
    bool waveOutOpenFails = false;
    bool mixerOpenFails = false;
    uint32_t nextControlId = 1;  // ids handed out by AddControl
};

MixerSystem& Mixers();
void ResetMixers();

// Building a device (simulation side).
MixerLineModel& AddLine(MixerDeviceModel& device, uint32_t componentType, uint32_t channels, const std::string& name);
// Every entry of the new control holds `value`, except in a single-select
// list (MUX, single select), which starts with its first item selected.
MixerControlModel& AddControl(MixerLineModel& line, uint32_t type, uint32_t flags, uint32_t minimum, uint32_t maximum,
                              uint32_t items, uint32_t value);

// Looking things up: null when there is none.
MixerControlModel* FindMixerControl(uint32_t controlId, MixerLineModel** line = nullptr);
MixerLineModel* FindMixerLine(uint32_t componentType);
size_t EntriesOf(const MixerLineModel& line, const MixerControlModel& control);

// A change made outside the program: every entry of the control takes the
// value, and every open handle's callback window is told.
void ChangeMixerControl(uint32_t controlId, uint32_t value);
int OpenMixerHandles();

}  // namespace host
