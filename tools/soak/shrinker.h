// Shrinking a failing run to a minimal scenario.
#pragma once
#include <string>
#include <vector>

namespace soak {

// Removes lines while the run still fails the same way: chunks of events
// first, then single lines, world lines included. `start` and the final
// `quit` stay.
std::vector<std::string> Shrink(std::vector<std::string> lines, const std::string& category, const std::string& scratch,
                                int budget);

}  // namespace soak
