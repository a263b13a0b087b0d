#include <gtest/gtest.h>

#include "input/pointer_geometry.h"

namespace {

constexpr int kKnobWidth = 89, kKnobHeight = 73;

TEST(KnobDrag, LeftStaysOnTheTrackWherever) {
    struct Case {
        int32_t x, grabDx, left;
    } cases[] = {
        {300, 10, 290}, {228, 10, 218}, {100, 10, 218},  {-32768, 44, 218},
        {662, 10, 652}, {700, 10, 652}, {32767, 0, 652}, {5000, -3000, 652},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DraggedKnobLeft(c.x, c.grabDx, kKnobWidth), c.left) << c.x << " - " << c.grabDx;
}

TEST(KnobDrag, BrightnessLevelEvery434Over15Pixels) {
    struct Case {
        int32_t left;
        uint32_t level;
    } cases[] = {{218, 0}, {246, 0}, {247, 1}, {435, 7}, {623, 13}, {624, 14}, {651, 14}, {652, 15}};
    for (const Case& c : cases) EXPECT_EQ(BrightnessLevelAtLeft(c.left, kKnobWidth), c.level) << c.left;
}

TEST(KnobDrag, VolumeOverTheRange) {
    struct Case {
        int32_t left;
        uint32_t min, max, value;
    } cases[] = {
        {218, 0, 65535, 0},
        {652, 0, 65535, 65535},
        {435, 0, 65535, 32767},
        {218, 100, 900, 100},
        {652, 100, 900, 900},
        {652, 5, 5, 5},
        {652, 0, 0xFFFFFFFFu, 0xFFFFFFFFu},  // wide mixer bounds do not wrap
    };
    for (const Case& c : cases)
        EXPECT_EQ(VolumeValueAtLeft(c.left, c.min, c.max, kKnobWidth), c.value)
            << c.left << " in " << c.min << ".." << c.max;
}

TEST(KnobDrag, AKnobAsWideAsTheTrackDoesNotDivideByZero) {
    EXPECT_EQ(DraggedKnobLeft(400, 0, 523), 218);
    EXPECT_EQ(BrightnessLevelAtLeft(218, 523), 0u);
    EXPECT_EQ(VolumeValueAtLeft(218, 10, 20, 523), 10u);
}

// Which zone (A..D, or -1) holds a point, with the knobs at the given lefts.
int ZoneAt(int32_t brightnessLeft, int32_t volumeLeft, int x, int y) {
    PanelState state;
    state.itemX[BrightnessKnob] = brightnessLeft;
    state.itemX[VolumeKnob] = volumeLeft;
    int found = -1;
    for (int zone = 0; zone < kTrackZoneCount; ++zone)
        if (TrackZoneHolds(state, zone, kKnobWidth, kKnobHeight, x, y)) {
            EXPECT_EQ(found, -1) << "two zones hold " << x << "," << y;
            found = zone;
        }
    return found;
}

TEST(TrackZones, EndsOfTheTrackAndBesideTheKnob) {
    struct Case {
        int32_t brightnessLeft, volumeLeft;
        int x, y, zone;
    } cases[] = {
        {435, 435, 217, 40, -1},
        {435, 435, 218, 40, 0},
        {435, 435, 740, 40, 1},
        {435, 435, 741, 40, -1},
        {435, 435, 217, 100, -1},
        {435, 435, 218, 100, 2},
        {435, 435, 740, 100, 3},
        {435, 435, 741, 100, -1},
        // Right beside the knob: the knob covers 435..523; the columns on either side are track.
        {435, 435, 434, 40, 0},
        {435, 435, 435, 40, -1},
        {435, 435, 523, 40, -1},
        {435, 435, 524, 40, 1},
        {435, 435, 525, 40, 1},
        {435, 435, 524, 100, 3},
        // Bands: 5..77 and 86..158; between and outside them nothing.
        {435, 435, 300, 4, -1},
        {435, 435, 300, 5, 0},
        {435, 435, 300, 77, 0},
        {435, 435, 300, 78, -1},
        {435, 435, 300, 85, -1},
        {435, 435, 300, 86, 2},
        {435, 435, 300, 158, 2},
        {435, 435, 300, 159, -1},
        // A knob at an end leaves that side's zone empty.
        {218, 435, 218, 40, -1},
        {652, 435, 740, 40, -1},
        {435, 218, 218, 100, -1},
        {435, 652, 740, 100, -1},
        {-100000, 435, 5000, -7, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZoneAt(c.brightnessLeft, c.volumeLeft, c.x, c.y), c.zone)
            << c.x << "," << c.y << " knobs at " << c.brightnessLeft << ", " << c.volumeLeft;
    EXPECT_EQ(kTrackZones[0].key, static_cast<UINT>(VK_LEFT));
    EXPECT_EQ(kTrackZones[3].row, RowVolume);
}

// The XP layout: knobs 73 high at 5 and 86; resolution and colour buttons
// 73 high at 168 and 248; power buttons 36 high at 329 and 367.
TEST(WheelRowBand, EdgesGapsAndHiddenRows) {
    PanelState state;
    state.itemHeight[BrightnessKnob] = state.itemHeight[VolumeKnob] = kKnobHeight;
    const struct {
        int first, last, y, height;
    } buttons[] = {{Res800x480, Res1024x600, 168, 73},
                   {ColorNormal, ColorMyProfile, 248, 73},
                   {Power1, Power4, 329, 36},
                   {Power5, Power8, 367, 36}};
    for (const auto& b : buttons)
        for (int item = b.first; item <= b.last; ++item) {
            state.itemY[item] = b.y;
            state.itemHeight[item] = b.height;
        }
    state.resolutionRowShown = state.powerRowShown = 1;
    struct Case {
        int x, y, colorShown, row;
    } cases[] = {
        {0, 5, 1, RowBrightness},
        {775, 77, 1, RowBrightness},
        {776, 40, 1, -1},
        {-1, 40, 1, -1},
        {40, 4, 1, -1},
        {40, 78, 1, -1},
        {40, 86, 1, RowVolume},
        {40, 167, 1, -1},
        {40, 168, 1, RowResolution},
        {40, 240, 1, RowResolution},
        {40, 241, 1, -1},
        {40, 248, 1, RowColorMode},
        {40, 248, 0, -1},
        {40, 365, 1, RowPowerMode},  // between the power row's two lines
        {40, 402, 1, RowPowerMode},
        {40, 403, 1, -1},
    };
    for (const Case& c : cases) {
        state.colorRowShown = c.colorShown;
        EXPECT_EQ(RowBandAt(state, 0, 776, c.x, c.y), c.row) << c.x << "," << c.y;
    }
}

}  // namespace
