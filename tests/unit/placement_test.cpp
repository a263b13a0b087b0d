#include <gtest/gtest.h>

#include <climits>

#include "shell/placement.h"

namespace {

constexpr int64_t kWidth = 776, kHeight = 408;

TEST(Placement, LeastMoveIntoTheWorkArea) {
    struct Case {
        const char* what;
        int64_t left, top;
        RECT work;
        LONG x, y;
    } cases[] = {
        {"centred on 1024x600 stays", 124, 96, {0, 0, 1024, 600}, 124, 96},
        {"touching every edge stays", 248, 192, {0, 0, 1024, 600}, 248, 192},
        {"at the origin stays", 0, 0, {0, 0, 1024, 600}, 0, 0},
        {"past the right of 800x600", 124, 96, {0, 0, 800, 600}, 24, 96},
        {"past the right and bottom of 800x480", 124, 96, {0, 0, 800, 480}, 24, 72},
        {"off the left and top", -300, -50, {0, 0, 1024, 600}, 0, 0},
        {"a taskbar over the power row", 124, 180, {0, 0, 1024, 560}, 124, 152},
        {"a taskbar on the left", 10, 96, {60, 0, 1024, 600}, 60, 96},
        {"a monitor left of the primary", -1100, 100, {-1280, 0, 0, 1024}, -1100, 100},
        {"hanging over its right edge", -500, 100, {-1280, 0, 0, 1024}, -776, 100},
        {"narrower than the panel: the left edge", 100, 50, {0, 0, 640, 480}, 0, 50},
        {"lower than the panel: the top edge", 100, 30, {0, 0, 1024, 400}, 100, 0},
        {"smaller both ways, off to the lower right", 5000, 5000, {0, 0, 640, 400}, 0, 0},
        {"as large as the work area", 3, 3, {0, 0, 776, 408}, 0, 0},
        {"far past the 32-bit limits", INT32_MAX, INT32_MIN, {0, 0, 1024, 600}, 248, 0},
    };
    for (const Case& c : cases) {
        POINT placed = PlaceInsideWorkArea(PanelRect{c.left, c.top, kWidth, kHeight}, c.work);
        EXPECT_EQ(placed.x, c.x) << c.what;
        EXPECT_EQ(placed.y, c.y) << c.what;
    }
}

TEST(Placement, ScreenRectHeldTo32Bits) {
    RECT rect = PanelScreenRect(PanelRect{INT32_MAX - 10, -5, kWidth, kHeight});
    EXPECT_EQ(rect.left, INT32_MAX - 10);
    EXPECT_EQ(rect.right, INT32_MAX);
    EXPECT_EQ(rect.top, -5);
    EXPECT_EQ(rect.bottom, 403);
}

}  // namespace
