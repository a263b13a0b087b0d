// The simulated notebook that a test or a scenario configures before the
// program starts and changes while it runs. Each area of the notebook (the
// ACPI device, the audio, the display, the sibling programs...) keeps its own
// state in its own unit and registers how to reset it; this is the core.
#pragma once
#include <functional>
#include <set>
#include <string>

namespace sim {

struct World {
    // The system
    int osMajor = 5;  // 5.1 is XP, 6.0 Vista
    int osMinor = 1;
    int screenWidth = 1024;
    int screenHeight = 600;
    bool layeredAvailable = true;  // user32 exports SetLayeredWindowAttributes
    bool instanceRunning = false;  // another instance already holds the mutex
    bool colorEngineRunning = false;  // the colour engine's window exists
    // Program resources that are missing or damaged (not a PNG) in this run.
    std::set<int> missingResources;
    std::set<int> damagedResources;
};

World& TheWorld();

// Puts the whole notebook back to its defaults: the core above and every
// area that registered a reset.
void ResetWorld();

// Areas register their reset once (from a static initialiser of their unit).
struct WorldPart {
    WorldPart(const char* name, std::function<void()> reset);
};

// Called when the program starts, after the world was configured: areas
// create the windows of running sibling programs and the like.
struct WorldStartHook {
    explicit WorldStartHook(std::function<void()> onStart);
};
void RunWorldStartHooks();

}  // namespace sim
