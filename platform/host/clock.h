// The stand-in's virtual clock and the hand-over between the driver (a test
// or the scenario runner) and the simulated program's UI thread. Exactly one
// of the two runs at a time, so a run is deterministic; nothing waits on the
// wall clock.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/host/host_seam.h"

namespace host {

// The driver's side (starting, running, advancing, ending) is in host_seam.h.
// Called when the UI thread has nothing to do up to RunLimit(): hands the
// turn to the driver and returns when the driver lets the program run again.
void YieldToDriver();
// How far the idle program may move the clock on its own (timers).
uint64_t RunLimit();
void SetNow(uint64_t time);
void AdvanceNow(uint64_t ms);  // Sleep

}  // namespace host
