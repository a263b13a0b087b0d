#include "backends/brightness_levels.h"

#include <algorithm>

#include "backends/brightness.h"

namespace {

// Index of a panel level among n display levels.
size_t IndexOfLevel(uint32_t level, size_t n) {
    uint64_t top = kTopBrightnessLevel;
    uint64_t p = std::min<uint64_t>(level, top);
    return static_cast<size_t>((2 * p * (n - 1) + top) / (2 * top));
}

}  // namespace

std::vector<uint8_t> DisplayLevelsInOrder(const std::vector<uint8_t>& reported) {
    std::vector<uint8_t> levels = reported;
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    return levels;
}

uint8_t PercentOfPanelLevel(uint32_t level, const std::vector<uint8_t>& levels) {
    return levels[IndexOfLevel(level, levels.size())];
}

uint32_t PanelLevelOfPercent(uint32_t percent, const std::vector<uint8_t>& levels, int32_t hint) {
    size_t n = levels.size();
    size_t nearest = 0;
    uint32_t distance = UINT32_MAX;
    for (size_t i = 0; i < n; ++i) {
        uint32_t d = percent > levels[i] ? percent - levels[i] : levels[i] - percent;
        if (d < distance) {
            distance = d;
            nearest = i;
        }
    }
    if (hint >= 0 && static_cast<uint32_t>(hint) <= kTopBrightnessLevel &&
        IndexOfLevel(static_cast<uint32_t>(hint), n) == nearest)
        return static_cast<uint32_t>(hint);
    if (n == 1) return kTopBrightnessLevel;
    uint64_t top = kTopBrightnessLevel;
    return static_cast<uint32_t>((2 * top * nearest + (n - 1)) / (2 * (n - 1)));
}
