// The random events of a run: toggles, keys, the pointer, outside changes,
// power and session events, posts, waits.
#pragma once
#include <string>

#include "tools/soak/random.h"

namespace soak {

// One event line of the scenario language.
std::string Event(Random& r);

}  // namespace soak
