#include <gtest/gtest.h>

#include "input/pointer_geometry.h"
#include "panel/knob_position.h"

namespace {

constexpr int kShippedKnobWidth = 89;

TEST(KnobPosition, BrightnessLevelsSpanTheTrack) {
    const int expected[16] = {218, 246, 275, 304, 333, 362, 391, 420, 449, 478, 507, 536, 565, 594, 623, 652};
    for (uint32_t level = 0; level < 16; ++level)
        EXPECT_EQ(BrightnessKnobX(1, level, kShippedKnobWidth), expected[level]) << "level " << level;
    // The right edge of the knob at level 15 is the end of the track.
    EXPECT_EQ(BrightnessKnobX(1, 15, kShippedKnobWidth) + kShippedKnobWidth, 741);
}

TEST(KnobPosition, DisabledKnobsSitInTheMiddleWhateverTheValue) {
    EXPECT_EQ(BrightnessKnobX(0, 0, kShippedKnobWidth), 435);
    EXPECT_EQ(BrightnessKnobX(0, 15, kShippedKnobWidth), 435);
    EXPECT_EQ(VolumeKnobX(0, 65535, 0, 65535, kShippedKnobWidth), 435);
    EXPECT_EQ(VolumeKnobX(0, 0, 0, 0, kShippedKnobWidth), 435);
}

TEST(KnobPosition, VolumeOverItsRange) {
    const struct {
        uint32_t value, min, max;
        int32_t x;
    } cases[] = {
        {0, 0, 65535, 218},   {255, 0, 65535, 219}, {32768, 0, 65535, 435}, {65535, 0, 65535, 652},
        {100, 100, 200, 218}, {200, 100, 200, 652}, {150, 100, 200, 435},  // subtraction first: the range need not
                                                                           // start at 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(VolumeKnobX(1, c.value, c.min, c.max, kShippedKnobWidth), c.x)
            << c.value << " in " << c.min << ".." << c.max;
}

TEST(KnobPosition, VolumeOutsideItsRangeStaysOnTheTrack) {
    // A failed read answers 0xFFFFFFFF; another program may set any value.
    const struct {
        uint32_t value, min, max;
        int32_t x;
    } cases[] = {
        {0xFFFFFFFF, 0, 65535, 652}, {65536, 0, 65535, 652}, {5000000, 0, 100, 652},
        {99, 100, 200, 218},         {0, 100, 200, 218},     {0xFFFFFFFF, 100, 200, 652},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VolumeKnobX(1, c.value, c.min, c.max, kShippedKnobWidth), c.x)
            << c.value << " in " << c.min << ".." << c.max;
}

TEST(KnobPosition, WideVolumeRangesDoNotWrapAndAgreeWithTheDrag) {
    const uint32_t ranges[][2] = {{0, 0xFFFFFFFF}, {0, 10000000}, {5, 0xFFFFFFF0}, {0, 65535}};
    for (const auto& r : ranges) {
        EXPECT_EQ(VolumeKnobX(1, r[0], r[0], r[1], kShippedKnobWidth), 218);
        EXPECT_EQ(VolumeKnobX(1, r[1], r[0], r[1], kShippedKnobWidth), 652);
        // Every place a drag can leave the knob writes a value whose knob is
        // painted within a pixel of it, never elsewhere on the track.
        for (int32_t left = 218; left <= 652; ++left) {
            uint32_t value = VolumeValueAtLeft(left, r[0], r[1], kShippedKnobWidth);
            int32_t x = VolumeKnobX(1, value, r[0], r[1], kShippedKnobWidth);
            EXPECT_TRUE(x == left || x == left - 1) << "left " << left << " painted at " << x << " in " << r[1];
        }
    }
    // The middle of 0..0xFFFFFFFF: the drag writes half the range.
    EXPECT_EQ(VolumeValueAtLeft(435, 0, 0xFFFFFFFF, kShippedKnobWidth), 0x7FFFFFFFu);
    EXPECT_EQ(VolumeKnobX(1, 0x80000000u, 0, 0xFFFFFFFF, kShippedKnobWidth), 435);
}

TEST(KnobPosition, AnEmptyVolumeRangePutsTheKnobAtTheLeftEnd) {
    EXPECT_EQ(VolumeKnobX(1, 0, 0, 0, kShippedKnobWidth), 218);
    EXPECT_EQ(VolumeKnobX(1, 7, 7, 7, kShippedKnobWidth), 218);
    EXPECT_EQ(VolumeKnobX(1, 9, 7, 7, kShippedKnobWidth), 218);
}

}  // namespace
