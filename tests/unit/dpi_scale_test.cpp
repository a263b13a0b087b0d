#include "panel/dpi_scale.h"

#include <gtest/gtest.h>

TEST(DpiScale, IdentityAt96) {
    for (int v : {-100000, -1, 0, 1, 89, 776, 100000}) {
        EXPECT_EQ(ToPixels(v, 96), v);
        EXPECT_EQ(ToUnits(v, 96), v);
        EXPECT_EQ(UnitsOfLength(v, 96), v);
    }
}

TEST(DpiScale, SizesAsTheSkinIsDrawn) {
    struct Case {
        int dpi, units, pixels;
    } cases[] = {
        {120, 776, 970}, {144, 776, 1164}, {168, 776, 1358}, {192, 776, 1552},  // the panel
        {144, 408, 612}, {192, 408, 816},  {120, 89, 111},   {144, 89, 134},    // a knob: 133.5 goes up
        {144, 73, 110},  {168, 73, 128},   {216, 776, 1746}, {288, 408, 1224},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToPixels(c.units, c.dpi), c.pixels) << c.dpi << " " << c.units;
        EXPECT_EQ(UnitsOfLength(c.pixels, c.dpi), c.units) << c.dpi << " " << c.pixels;
    }
}

// Every pixel falls in exactly the unit whose scaled span holds it, on both
// sides of 0, so a point at a scaled place hits what the same point at 100 %
// hits.
TEST(DpiScale, EveryPixelFallsInTheUnitWhoseSpanHoldsIt) {
    for (int dpi : {97, 120, 144, 168, 192, 216, 288, 480})
        for (int units = -300; units <= 300; ++units)
            for (int pixel = ToPixels(units, dpi); pixel < ToPixels(units + 1, dpi); ++pixel)
                ASSERT_EQ(ToUnits(pixel, dpi), units) << dpi << " " << pixel;
}
