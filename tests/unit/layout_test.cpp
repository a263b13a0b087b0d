#include <gtest/gtest.h>

#include "panel/layout.h"
#include "panel/skin_catalogue.h"

namespace {

// A catalogue whose images have the shipped sizes, without decoding anything.
struct ShippedSizes {
    SkinCatalogue skin;
    explicit ShippedSizes(int vista) {
        FreeImage_Initialise(TRUE);
        auto make = [&](int slot, int w, int h) { skin.slots[slot] = FreeImage_Allocate(w, h, 32); };
        make(0, 776, 408);
        for (int s = 0; s < 4; ++s) make(SkinCatalogue::KnobSlot(s), 89, 73);
        for (int item = 2; item <= 7; ++item) make(SkinCatalogue::ButtonSlot(item, Normal), 92, 73);
        for (int item = 8; item <= 10; ++item) make(SkinCatalogue::ButtonSlot(item, Normal), 186, 73);
        for (int item = 11; item <= (vista ? 14 : 18); ++item)
            make(SkinCatalogue::ButtonSlot(item, Normal), vista ? 280 : 139, vista ? 73 : 36);
    }
    ~ShippedSizes() {
        for (SkinImage image : skin.slots)
            if (image) FreeImage_Unload(image);
        FreeImage_DeInitialise();
    }
};

PanelState LaidOut(int vista, int engine = 1) {
    ShippedSizes sizes(vista);
    PanelState state;
    state.resolutionRowShown = 1;
    state.colorRowShown = vista ? 0 : 1;
    state.powerRowShown = 1;
    LayoutItems(state, sizes.skin, vista, engine);
    return state;
}

struct HitCase {
    int vista;
    int x, y;
    int item;
};

TEST(HitTest, FindsTheFirstItemUnderThePoint) {
    const HitCase cases[] = {
        {0, 198, 248, 2},                      // top-left corner of ColorNormal
        {0, 290, 248, -1},                     // the gap between the first two colour buttons
        {0, 289, 320, 2},                      // bottom-right pixel of ColorNormal
        {0, 289, 321, -1},                     // just below it
        {0, 760, 403, -1},                     // right edge of Power8 is exclusive
        {0, 759, 402, 18}, {0, 198, 329, 11},  // XP: Power1
        {1, 198, 329, 13},                     // Vista: Power3 (198..477 x 327..399)
        {1, 200, 250, -1},                     // Vista: hidden colour buttons are never found
        {1, 200, 370, 13},                     // Vista: where Power5 would be on XP
        {1, 700, 380, 14}, {0, 573, 168, -1},  // between Res800x600 and Res1024x600
        {0, 574, 168, 10},
    };
    PanelState xp = LaidOut(0), vista = LaidOut(1);
    for (const HitCase& c : cases)
        EXPECT_EQ(HitTest(c.vista ? vista : xp, c.vista, c.x, c.y), c.item) << c.vista << " " << c.x << "," << c.y;
}

TEST(HitTest, IgnoresEnabledFlagsAndHiddenRows) {
    PanelState xp = LaidOut(0, /*engine*/ 0);
    EXPECT_EQ(xp.itemEnabled[ColorGamma], 0);
    EXPECT_EQ(HitTest(xp, 0, 300, 260), ColorGamma);  // disabled, still found
    xp.colorRowShown = 0;
    EXPECT_EQ(HitTest(xp, 0, 300, 260), -1);
    xp.powerRowShown = 0;
    EXPECT_EQ(HitTest(xp, 0, 200, 330), -1);
}

TEST(Layout, PlacesItemsForXpAndVista) {
    PanelState xp = LaidOut(0);
    EXPECT_EQ(knobWidth, 89);
    EXPECT_EQ(xp.itemWidth[BrightnessKnob], 89);
    EXPECT_EQ(xp.itemHeight[VolumeKnob], 73);
    const int colorX[] = {198, 292, 386, 480, 574, 668};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(xp.itemX[2 + k], colorX[k]);
    const int powerX[] = {198, 339, 480, 621, 198, 339, 480, 621};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(xp.itemX[11 + k], powerX[k]);
        EXPECT_EQ(xp.itemY[11 + k], k < 4 ? 329 : 367);
        EXPECT_EQ(xp.itemWidth[11 + k], 139);
    }
    EXPECT_EQ(xp.itemEnabled[Res800x600], 1);
    EXPECT_EQ(xp.rowAvailable[RowColorMode], 1);

    PanelState vista = LaidOut(1);
    EXPECT_EQ(vista.itemX[Power2], 481);
    EXPECT_EQ(vista.itemY[Power3], 327);
    EXPECT_EQ(vista.itemWidth[Power1], 280);
    for (int item = Power5; item <= Power8; ++item) {
        EXPECT_EQ(vista.itemWidth[item], 0);
        EXPECT_EQ(vista.itemHeight[item], 0);
    }
}

TEST(Layout, MissingNormalImageGivesTheGroupNoSize) {
    ShippedSizes sizes(0);
    FreeImage_Unload(sizes.skin.slots[SkinCatalogue::ButtonSlot(Res800x480, Normal)]);
    sizes.skin.slots[SkinCatalogue::ButtonSlot(Res800x480, Normal)] = nullptr;
    PanelState state;
    state.resolutionRowShown = state.colorRowShown = state.powerRowShown = 1;
    LayoutItems(state, sizes.skin, 0, 1);
    for (int item = Res800x480; item <= Res1024x600; ++item) EXPECT_EQ(state.itemWidth[item], 0);
    EXPECT_EQ(HitTest(state, 0, 200, 170), -1);
    EXPECT_EQ(state.itemWidth[ColorNormal], 92);  // other groups keep their size
}

}  // namespace
