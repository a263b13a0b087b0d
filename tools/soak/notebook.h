// The random notebook: the world lines a run begins with. The lines of the
// settings that may also change while the program runs are shared with the
// events' `set ...`.
#pragma once
#include <string>
#include <vector>

#include "tools/soak/random.h"

namespace soak {

// The power schemes' GUIDs of the `scheme` lines.
extern const std::vector<std::string> kSchemes;

// Garbage in "LastDispMode", "TINTARO_MODE" or "CurrentStep": a `registry ...` line.
std::string AnyRegistryGarbage(Random& r);
// A `display ...` line: a mode, odd or not, or a display that refuses or cannot be read.
std::string DisplayLine(Random& r);
// The WMI call that fails or hangs.
std::string WmiCall(Random& r);

// The world lines of one random notebook.
std::vector<std::string> World(Random& r);

}  // namespace soak
