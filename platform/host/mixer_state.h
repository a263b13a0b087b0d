// The stand-in's multimedia mixer: the devices, their destination lines and
// controls, the wave mapper, and the handles the program opened. The
// simulation fills it; winmm.cpp answers the program's calls from it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/host_seam.h"
#include "platform/win32.h"

namespace host {

// Looking things up: null when there is none.
MixerControlModel* FindMixerControl(uint32_t controlId, MixerLineModel** line = nullptr);
size_t EntriesOf(const MixerLineModel& line, const MixerControlModel& control);

int OpenMixerHandles();

}  // namespace host
