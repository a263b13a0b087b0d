// Playing a run and checking it, in the child: after every event what the
// program wrote and posted and where its knobs are, at the end how it ended
// and what it left behind.
#pragma once
#include <string>
#include <vector>

namespace soak {

// Starts the line on stderr that names a failed check: "SOAK-FAIL CATEGORY: TEXT".
constexpr char kFailMarker[] = "SOAK-FAIL ";

// Plays the lines and returns when every check held; a failed check prints
// its line and ends the process with status 3.
void PlayRun(const std::vector<std::string>& lines);

}  // namespace soak
