/*
 * Holds the core world state and runs the reset and start callbacks that other units register, in
 * order of registration.
 */
#include "sim/world.h"

#include <vector>

namespace sim {
namespace {
World world;

// Built on first use, because static initialisers in other units may register before this unit's
// own globals are constructed.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
std::vector<std::function<void()>>& StartHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
}  // namespace

World& TheWorld() { return world; }

void ResetWorld() {
    world = World();
    for (auto& reset : Resets()) reset();
}

WorldPart::WorldPart(const char*, std::function<void()> reset) { Resets().push_back(std::move(reset)); }

WorldStartHook::WorldStartHook(std::function<void()> onStart) { StartHooks().push_back(std::move(onStart)); }

void RunWorldStartHooks() {
    for (auto& hook : StartHooks()) hook();
}

}  // namespace sim
