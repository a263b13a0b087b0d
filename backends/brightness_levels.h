// The panel's 16 brightness levels against the levels a display offers
// through Windows (percentages, WmiMonitorBrightness.Level). Pure arithmetic,
// so the mapping is tested as a table.
#pragma once
#include <cstdint>
#include <vector>

// The display's levels as the mapping uses them: ascending, each once.
std::vector<uint8_t> DisplayLevelsInOrder(const std::vector<uint8_t>& reported);

// Panel level p (0..15, larger is clamped) goes to display level index
// round(p * (n - 1) / 15) of the n ordered levels, halves rounded up: level 0
// is the lowest, level 15 the highest, and the mapping never goes down.
// `levels` must be ordered and not empty.
uint8_t PercentOfPanelLevel(uint32_t level, const std::vector<uint8_t>& levels);

// A percentage read back: first the display level nearest to it (the lower of
// two as near), at index j; then `hint` (the level last set or read, -1 for
// none) when it maps to that same display level, else round(15 * j / (n - 1)),
// halves rounded up (15 for a display of one level). For n >= 16 every panel
// level maps to a display level of its own and comes back from it without a
// hint; with fewer, several panel levels share one and the hint keeps the one
// last chosen, so a step of one level always shows.
uint32_t PanelLevelOfPercent(uint32_t percent, const std::vector<uint8_t>& levels, int32_t hint);
