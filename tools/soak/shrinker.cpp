#include "tools/soak/shrinker.h"

#include "tools/soak/runner.h"

namespace soak {

std::vector<std::string> Shrink(std::vector<std::string> lines, const std::string& category, const std::string& scratch,
                                int budget) {
    auto removable = [](const std::string& line) { return line != "start" && line != "quit"; };
    for (size_t chunk = lines.size() / 2; chunk >= 1 && budget > 0; chunk /= 2) {
        bool removed = true;
        while (removed && budget > 0) {
            removed = false;
            for (size_t at = 0; at < lines.size() && budget > 0;) {
                std::vector<std::string> candidate;
                size_t taken = 0;
                for (size_t i = 0; i < lines.size(); ++i) {
                    if (i >= at && taken < chunk && removable(lines[i])) {
                        ++taken;
                        continue;
                    }
                    candidate.push_back(lines[i]);
                }
                if (taken == 0) break;
                --budget;
                Outcome outcome = Execute(candidate, scratch);
                if (outcome.failed && outcome.category == category) {
                    lines = candidate;
                    removed = true;
                } else {
                    at += chunk;
                }
            }
        }
        if (chunk == 1) break;
    }
    return lines;
}

}  // namespace soak
