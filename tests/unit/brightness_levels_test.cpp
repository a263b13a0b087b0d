// The panel's 16 levels against the levels a display offers through WMI.
#include <gtest/gtest.h>

#include <vector>

#include "backends/brightness_levels.h"

namespace {

std::vector<uint8_t> Range(int low, int high) {
    std::vector<uint8_t> levels;
    for (int level = low; level <= high; ++level) levels.push_back(static_cast<uint8_t>(level));
    return levels;
}

// What must hold for any display: both ends reached, never going down, and
// a level set comes back as itself when the level last set is known.
TEST(BrightnessLevels, EveryDisplayListMapsBothEndsMonotonicallyAndComesBack) {
    const struct {
        const char* name;
        std::vector<uint8_t> reported;
        std::vector<uint8_t> ordered;
    } cases[] = {
        {"one level", {70}, {70}},
        {"two levels", {0, 100}, {0, 100}},
        {"five levels", {0, 25, 50, 75, 100}, {0, 25, 50, 75, 100}},
        {"unsorted with repeats", {100, 0, 50, 50, 25, 75, 0}, {0, 25, 50, 75, 100}},
        {"typical notebook", {5, 20, 40, 60, 80, 100}, {5, 20, 40, 60, 80, 100}},
        {"sixteen levels", Range(0, 15), Range(0, 15)},
        {"seventeen levels", Range(10, 26), Range(10, 26)},
        {"101 levels", Range(0, 100), Range(0, 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> levels = DisplayLevelsInOrder(c.reported);
        ASSERT_EQ(levels, c.ordered);
        EXPECT_EQ(PercentOfPanelLevel(0, levels), levels.front());
        EXPECT_EQ(PercentOfPanelLevel(15, levels), levels.back());
        EXPECT_EQ(PercentOfPanelLevel(99, levels), levels.back()) << "beyond the top is the top";
        EXPECT_EQ(PanelLevelOfPercent(levels.back(), levels, -1), 15u);
        if (levels.size() > 1) {
            EXPECT_EQ(PanelLevelOfPercent(levels.front(), levels, -1), 0u);
        }
        bool distinct = levels.size() >= 16;
        for (uint32_t level = 0; level < 16; ++level) {
            uint8_t percent = PercentOfPanelLevel(level, levels);
            EXPECT_EQ(PanelLevelOfPercent(percent, levels, static_cast<int32_t>(level)), level) << "level " << level;
            if (distinct) {
                EXPECT_EQ(PanelLevelOfPercent(percent, levels, -1), level) << "level " << level << ", no hint";
            }
            if (level > 0) {
                uint8_t below = PercentOfPanelLevel(level - 1, levels);
                if (distinct) {
                    EXPECT_LT(below, percent) << "level " << level;
                } else {
                    EXPECT_LE(below, percent) << "level " << level;
                }
            }
        }
        uint32_t previous = 0;
        for (uint32_t percent = 0; percent <= 255; ++percent) {
            uint32_t level = PanelLevelOfPercent(percent, levels, -1);
            EXPECT_LE(level, 15u);
            EXPECT_GE(level, previous) << "percent " << percent;
            previous = level;
        }
    }
}

TEST(BrightnessLevels, ChosenValues) {
    const std::vector<uint8_t> every = Range(0, 100);
    const uint8_t expected[16] = {0, 7, 13, 20, 27, 33, 40, 47, 53, 60, 67, 73, 80, 87, 93, 100};
    for (uint32_t level = 0; level < 16; ++level) EXPECT_EQ(PercentOfPanelLevel(level, every), expected[level]);

    const std::vector<uint8_t> five = {0, 25, 50, 75, 100};
    const std::vector<uint8_t> three = {0, 50, 100};
    const struct {
        const std::vector<uint8_t>* levels;
        uint32_t percent;
        int32_t hint;
        uint32_t level;
    } cases[] = {
        {&every, 50, -1, 8},    // between 7 (47) and 8 (53): the half rounds up
        {&every, 46, -1, 7},    // the nearest display level is 46, index 46 -> 6.9
        {&five, 60, -1, 8},     // nearest 50, index 2 of 4 -> 7.5, rounded up
        {&five, 60, 7, 7},      // 7 also maps to 50: kept
        {&five, 60, 3, 8},      // 3 maps to 25: not kept
        {&three, 25, -1, 0},    // as near 0 as 50: the lower
        {&three, 50, -1, 8},    // the middle of the levels sharing 50 (4..11)
        {&three, 0, 3, 3},      // levels 0..3 all show 0%: the one last set stays
        {&three, 0, 16, 0},     // a hint out of range is no hint
        {&three, 200, -1, 15},  // above the top
    };
    for (const auto& c : cases)
        EXPECT_EQ(PanelLevelOfPercent(c.percent, *c.levels, c.hint), c.level)
            << c.percent << "% over " << c.levels->size() << " levels, hint " << c.hint;
}

}  // namespace
