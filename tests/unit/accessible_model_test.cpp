#include <gtest/gtest.h>

#include "panel/accessible_model.h"
#include "panel/layout.h"
#include "panel/skin_catalogue.h"
#include "res/resource_ids.h"

namespace {

// The panel laid out with the shipped image sizes, without decoding anything.
PanelState LaidOut(int vista) {
    FreeImage_Initialise(TRUE);
    SkinCatalogue skin;
    auto make = [&](int slot, int w, int h) { skin.slots[slot] = FreeImage_Allocate(w, h, 32); };
    make(0, 776, 408);
    for (int s = 0; s < 4; ++s) make(SkinCatalogue::KnobSlot(s), 89, 73);
    for (int item = 2; item <= 7; ++item) make(SkinCatalogue::ButtonSlot(item, Normal), 92, 73);
    for (int item = 8; item <= 10; ++item) make(SkinCatalogue::ButtonSlot(item, Normal), 186, 73);
    for (int item = 11; item <= (vista ? 14 : 18); ++item)
        make(SkinCatalogue::ButtonSlot(item, Normal), vista ? 280 : 139, vista ? 73 : 36);
    PanelState state;
    state.resolutionRowShown = 1;
    state.colorRowShown = vista ? 0 : 1;
    state.powerRowShown = 1;
    LayoutItems(state, skin, vista, 1);
    for (SkinImage image : skin.slots)
        if (image) FreeImage_Unload(image);
    FreeImage_DeInitialise();
    panelWidth = 776;
    panelHeight = 408;
    for (int item = 0; item < kItemCount; ++item) state.itemEnabled[item] = 1;
    state.panelShown = 1;
    state.activeItem = NoItem;
    return state;
}

AccessibleNode At(const PanelState& state, int vista, LONG child) {
    AccessibleNode node{AccessibleNode::None, -1, NoItem};
    EXPECT_TRUE(AccessibleNodeOf(state, vista, child, &node)) << child;
    return node;
}

// One node by its child id (a path r.k is 100 r + k): what a screen reader
// reads of it.
struct NodeCase {
    const char* what;
    int vista;
    LONG child;
    int nameId;
    LONG role;
    DWORD state;
    RECT rect;
};

TEST(AccessibleModel, NamesRolesStatesAndPlacesOfTheTree) {
    const DWORD F = STATE_SYSTEM_FOCUSABLE, C = STATE_SYSTEM_CHECKED, U = STATE_SYSTEM_UNAVAILABLE,
                FOCUSED = STATE_SYSTEM_FOCUSED;
    const NodeCase cases[] = {
        {"the panel", 0, 0, IDS_ACCESSIBLE_PANEL, ROLE_SYSTEM_CLIENT, F, {0, 0, 776, 408}},
        {"XP row 1, brightness", 0, 1, IDS_ROW_BRIGHTNESS, ROLE_SYSTEM_GROUPING, 0, {0, 5, 776, 78}},
        {"its slider: the track strip, focused",
         0,
         101,
         IDS_BRIGHTNESS_SLIDER,
         ROLE_SYSTEM_SLIDER,
         F | FOCUSED,
         {218, 5, 741, 78}},
        {"XP row 2, volume's slider, disabled", 0, 201, IDS_VOLUME_SLIDER, ROLE_SYSTEM_SLIDER, U, {218, 86, 741, 159}},
        {"XP row 2 itself: every item disabled", 0, 2, IDS_ROW_VOLUME, ROLE_SYSTEM_GROUPING, U, {0, 86, 776, 159}},
        {"XP row 3, resolution", 0, 3, IDS_ROW_RESOLUTION, ROLE_SYSTEM_GROUPING, 0, {0, 168, 776, 241}},
        {"3.2: 800x600, the current choice",
         0,
         302,
         IDS_RESOLUTION_800X600,
         ROLE_SYSTEM_RADIOBUTTON,
         F | C,
         {385, 168, 571, 241}},
        {"XP row 4, colour", 0, 4, IDS_ROW_COLOR_MODE, ROLE_SYSTEM_GROUPING, 0, {0, 248, 776, 321}},
        {"4.3: Vivid", 0, 403, IDS_COLOR_VIVID, ROLE_SYSTEM_RADIOBUTTON, F, {386, 248, 478, 321}},
        {"5.8: Battery Saving, disabled and chosen",
         0,
         508,
         IDS_POWER_BATTERY_SAVING,
         ROLE_SYSTEM_RADIOBUTTON,
         C | U,
         {621, 367, 760, 403}},
        {"Vista row 4 is the power row", 1, 4, IDS_ROW_POWER_MODE, ROLE_SYSTEM_GROUPING, 0, {0, 251, 776, 400}},
        {"4.2: Entertainment Mode, by its Vista caption",
         1,
         402,
         IDS_VISTA_POWER_ENTERTAINMENT,
         ROLE_SYSTEM_RADIOBUTTON,
         F,
         {481, 251, 761, 324}},
    };
    for (int vista = 0; vista < 2; ++vista) {
        PanelState state = LaidOut(vista);
        state.itemEnabled[VolumeKnob] = 0;
        state.itemEnabled[Power8] = 0;
        state.resolutionMode = 2;
        state.powerMode = 8;
        state.focusRow = RowBrightness;
        for (const NodeCase& c : cases) {
            if (c.vista != vista) continue;
            AccessibleNode node = At(state, vista, c.child);
            EXPECT_EQ(AccessibleChildId(state, vista, node), c.child) << c.what;
            EXPECT_EQ(AccessibleNameId(node, vista), c.nameId) << c.what;
            EXPECT_EQ(AccessibleRole(node), c.role) << c.what;
            EXPECT_EQ(AccessibleState(state, vista, node), c.state) << c.what;
            RECT rect = AccessibleClientRect(state, vista, node);
            EXPECT_EQ(rect.left, c.rect.left) << c.what;
            EXPECT_EQ(rect.top, c.rect.top) << c.what;
            EXPECT_EQ(rect.right, c.rect.right) << c.what;
            EXPECT_EQ(rect.bottom, c.rect.bottom) << c.what;
        }
    }
}

TEST(AccessibleModel, TheTreeHoldsTheShownRowsAndTheItemsTheSystemUses) {
    PanelState xp = LaidOut(0), vista = LaidOut(1);
    EXPECT_EQ(AccessibleChildCount(xp, 0, AccessibleNode{}), 5);
    EXPECT_EQ(AccessibleChildCount(vista, 1, AccessibleNode{}), 4);  // no colour row
    const struct {
        PanelState* state;
        int vista;
        LONG row;
        int items;
    } rows[] = {{&xp, 0, 1, 1}, {&xp, 0, 3, 3}, {&xp, 0, 4, 6}, {&xp, 0, 5, 8}, {&vista, 1, 3, 3}, {&vista, 1, 4, 4}};
    for (const auto& r : rows) {
        AccessibleNode row = At(*r.state, r.vista, r.row);
        EXPECT_EQ(AccessibleChildCount(*r.state, r.vista, row), r.items) << r.row;
        AccessibleNode last = AccessibleChild(*r.state, r.vista, row, r.items);
        EXPECT_EQ(AccessibleChildId(*r.state, r.vista, last), 100 * r.row + r.items);
        EXPECT_TRUE(AccessibleParent(last) == row);
        EXPECT_EQ(AccessibleChild(*r.state, r.vista, row, r.items + 1).kind, AccessibleNode::None);
    }
    // Ids that name nothing: a sixth row, Vista's fifth power button, a
    // colour button on Vista, a negative id.
    AccessibleNode none;
    EXPECT_FALSE(AccessibleNodeOf(xp, 0, 6, &none));
    EXPECT_FALSE(AccessibleNodeOf(vista, 1, 405, &none));
    EXPECT_FALSE(AccessibleNodeOf(vista, 1, 5, &none));
    EXPECT_FALSE(AccessibleNodeOf(xp, 0, 300, &none));
    EXPECT_FALSE(AccessibleNodeOf(xp, 0, -4, &none));
}

TEST(AccessibleModel, TheKeyboardsNodeIsTheCandidateElseTheChoiceElseTheRow) {
    PanelState state = LaidOut(0);
    state.focusRow = RowResolution;
    state.resolutionMode = 1;
    EXPECT_EQ(AccessibleChildId(state, 0, AccessibleFocus(state, 0)), 301);  // the current choice
    state.activeItem = Res1024x600;                                          // the keyboard's candidate
    EXPECT_EQ(AccessibleChildId(state, 0, AccessibleFocus(state, 0)), 303);
    EXPECT_EQ(AccessibleState(state, 0, At(state, 0, 303)), DWORD{STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED});
    EXPECT_EQ(AccessibleState(state, 0, At(state, 0, 301)), DWORD{STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_CHECKED});
    state.activeItem = NoItem;
    state.resolutionMode = 0;  // no choice known
    EXPECT_EQ(AccessibleChildId(state, 0, AccessibleFocus(state, 0)), 3);
    state.focusRow = RowVolume;
    EXPECT_EQ(AccessibleChildId(state, 0, AccessibleFocus(state, 0)), 201);
    // Hidden, nothing is focused and the panel is invisible.
    state.panelShown = 0;
    EXPECT_EQ(AccessibleState(state, 0, At(state, 0, 201)), DWORD{STATE_SYSTEM_FOCUSABLE});
    EXPECT_EQ(AccessibleState(state, 0, AccessibleNode{}), DWORD{STATE_SYSTEM_INVISIBLE});
}

TEST(AccessibleModel, HitTestFindsTheDeepestNodeUnderAPoint) {
    PanelState xp = LaidOut(0), vista = LaidOut(1);
    const struct {
        PanelState* state;
        int vista;
        int x, y;
        LONG child;  // -1: outside the panel
    } cases[] = {
        {&xp, 0, 20, 30, 1},      // brightness caption: the row
        {&xp, 0, 230, 30, 101},   // on the track, off the knob: the slider
        {&xp, 0, 400, 200, 302},  // 800x600
        {&xp, 0, 384, 200, 3},    // the gap between two resolution buttons
        {&xp, 0, 20, 82, 0},      // between two rows
        {&xp, 0, 200, 370, 505},  // Quiet Office, the fifth XP power button
        {&vista, 1, 200, 370, 403}, {&xp, 0, 776, 10, -1}, {&xp, 0, -1, 10, -1},
    };
    for (const auto& c : cases) {
        AccessibleNode hit = AccessibleNodeAt(*c.state, c.vista, c.x, c.y);
        LONG child = hit.kind == AccessibleNode::None ? -1 : AccessibleChildId(*c.state, c.vista, hit);
        EXPECT_EQ(child, c.child) << c.x << "," << c.y;
    }
}

TEST(AccessibleModel, SliderValuesArePercentages) {
    PanelState state = LaidOut(0);
    state.brightnessLevel = 7;
    state.volumeMin = 0;
    state.volumeMax = 65535;
    state.volumeValue = 32768;
    int32_t value = -1;
    EXPECT_TRUE(AccessibleValue(state, At(state, 0, 101), &value));
    EXPECT_EQ(value, 47);  // level 7 of 15
    EXPECT_TRUE(AccessibleValue(state, At(state, 0, 201), &value));
    EXPECT_EQ(value, 50);
    EXPECT_FALSE(AccessibleValue(state, At(state, 0, 302), &value));
    EXPECT_FALSE(AccessibleValue(state, At(state, 0, 1), &value));
    // An unavailable slider has no value at all, not 0.
    state.itemEnabled[BrightnessKnob] = 0;
    EXPECT_FALSE(AccessibleValue(state, At(state, 0, 101), &value));
    // Every level in percent, rounded, and back to the same level.
    const int32_t levelPercents[16] = {0, 7, 13, 20, 27, 33, 40, 47, 53, 60, 67, 73, 80, 87, 93, 100};
    for (uint32_t level = 0; level <= 15; ++level) {
        EXPECT_EQ(BrightnessPercent(level), levelPercents[level]) << level;
        EXPECT_EQ(StepOfPercent(levelPercents[level]), level) << level;
    }
    // Percentages: an empty range, the ends, a range that does not start at 0.
    EXPECT_EQ(VolumePercent(5, 5, 5), 0);
    EXPECT_EQ(VolumePercent(0, 0, 65535), 0);
    EXPECT_EQ(VolumePercent(65535, 0, 65535), 100);
    EXPECT_EQ(VolumePercent(150, 100, 200), 50);
    EXPECT_EQ(VolumePercent(99, 100, 200), 0);
    // A percentage goes to the nearest of the 16 steps (the keys' volume
    // steps, the brightness levels).
    const int32_t percents[] = {-5, 0, 3, 4, 50, 97, 100, 250};
    const uint32_t steps[] = {0, 0, 0, 1, 8, 15, 15, 15};
    for (size_t i = 0; i < sizeof percents / sizeof percents[0]; ++i)
        EXPECT_EQ(StepOfPercent(percents[i]), steps[i]) << percents[i];
}

TEST(AccessibleModel, ChangesBecomeEventsInOrderFocusStatesValues) {
    PanelState state = LaidOut(0);
    state.focusRow = RowResolution;
    state.resolutionMode = 1;
    state.brightnessLevel = 3;
    AccessibleSnapshot before = TakeAccessibleSnapshot(state, 0);
    AccessibleEvent events[kMaxAccessibleEvents];
    EXPECT_EQ(AccessibleChanges(before, TakeAccessibleSnapshot(state, 0), events), 0);

    // A choice applied from 800x480 to 1024x600 while the brightness rose and
    // the power row's Super button went disabled.
    state.resolutionMode = 3;
    state.brightnessLevel = 4;
    state.itemEnabled[Power1] = 0;
    int count = AccessibleChanges(before, TakeAccessibleSnapshot(state, 0), events);
    ASSERT_EQ(count, 5);
    EXPECT_EQ(events[0].event, DWORD{EVENT_OBJECT_FOCUS});
    EXPECT_EQ(events[0].child, 303);
    EXPECT_EQ(events[1].event, DWORD{EVENT_OBJECT_STATECHANGE});
    EXPECT_EQ(events[1].child, 301);
    EXPECT_EQ(events[2].child, 303);
    EXPECT_EQ(events[3].child, 501);
    EXPECT_EQ(events[4].event, DWORD{EVENT_OBJECT_VALUECHANGE});
    EXPECT_EQ(events[4].child, 101);
}

}  // namespace
