// A whole run of the scenario language: the notebook, start, the events, the
// end.
#pragma once
#include <string>
#include <vector>

#include "tools/soak/random.h"

namespace soak {

std::vector<std::string> GenerateRun(Random& r, int events);
// The events of a run, without its world lines and its end.
long long CountEvents(const std::vector<std::string>& lines);

}  // namespace soak
