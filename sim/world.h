// The simulated notebook that a test or a scenario configures before the
// program starts and changes while it runs. Each area of the notebook (the
// ACPI device, the audio, the display, the sibling programs...) keeps its own
// state in its own unit and registers how to reset it (WorldPart); the core
// itself, World, is in world_seam.h, since the stand-in reads it.
#pragma once
#include <functional>

#include "sim/world_seam.h"

namespace sim {

// Puts the whole notebook back to its defaults: the core (World) and every
// area that registered a reset.
void ResetWorld();


// Called when the program starts, after the world was configured: areas
// create the windows of running sibling programs and the like.
struct WorldStartHook {
    explicit WorldStartHook(std::function<void()> onStart);
};
void RunWorldStartHooks();

}  // namespace sim
