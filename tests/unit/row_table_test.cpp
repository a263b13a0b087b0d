// The row table is the one place a row is defined: every other part takes a
// row's items, choices and flags from it, so a slip in it shows everywhere.
#include <gtest/gtest.h>

#include "panel/row_table.h"

namespace {

TEST(RowTable, EveryItemBelongsToExactlyOneRowInItemOrder) {
    int next = 0;  // the rows follow one another in item order, without gaps
    bool seen[kRowCount] = {};
    for (const RowDefinition& row : kRowTable) {
        ASSERT_GE(row.row, 0);
        ASSERT_LT(row.row, kRowCount);
        EXPECT_FALSE(seen[row.row]) << "row " << row.row << " is defined twice";
        seen[row.row] = true;
        EXPECT_EQ(RowAt(static_cast<uint32_t>(row.row)), &row);
        EXPECT_EQ(row.firstItem, next) << "row " << row.row;
        EXPECT_GE(row.itemCount, row.vistaItemCount) << "row " << row.row;
        next = row.firstItem + row.itemCount;
        // What the keyboard, the pointer and the commit call must be there.
        EXPECT_NE(row.step, nullptr) << "row " << row.row;
        if (row.kind == RowKind::Buttons) {
            EXPECT_NE(row.apply, nullptr) << "row " << row.row;
            EXPECT_NE(row.readChoice, nullptr) << "row " << row.row;
            EXPECT_NE(row.xpPlaces, nullptr) << "row " << row.row;
            EXPECT_NE(row.vistaPlaces, nullptr) << "row " << row.row;
            EXPECT_NE(row.xpLooks, nullptr) << "row " << row.row;
            EXPECT_NE(row.vistaLooks, nullptr) << "row " << row.row;
        }
    }
    EXPECT_EQ(next, kItemCount);
    EXPECT_EQ(RowAt(kRowCount), nullptr);
    EXPECT_EQ(RowAt(0xFFFFFFFFu), nullptr);
}

TEST(RowTable, ItemsRowsAndChoices) {
    struct Case {
        int item;
        int row;
        uint32_t choice;  // 0 for a knob
    } cases[] = {
        {BrightnessKnob, RowBrightness, 0}, {VolumeKnob, RowVolume, 0},     {ColorNormal, RowColorMode, 1},
        {ColorMyProfile, RowColorMode, 6},  {Res800x480, RowResolution, 1}, {Res1024x600, RowResolution, 3},
        {Power1, RowPowerMode, 1},          {Power4, RowPowerMode, 4},      {Power8, RowPowerMode, 8},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(RowOfItem(c.item), c.row) << "item " << c.item;
        const RowDefinition& row = *RowAt(static_cast<uint32_t>(c.row));
        if (row.kind == RowKind::Slider) continue;
        EXPECT_EQ(ChoiceOfItem(row, c.item), c.choice) << "item " << c.item;
        EXPECT_EQ(ItemOfChoice(row, c.choice), c.item) << "item " << c.item;
    }
    for (int item : {static_cast<int>(NoItem), kItemCount}) EXPECT_EQ(RowOfItem(item), -1) << item;
    // An item of another row stands for no choice of this one.
    EXPECT_EQ(ChoiceOfItem(*RowAt(RowResolution), ColorMyProfile), 0u);
    EXPECT_EQ(ChoiceOfItem(*RowAt(RowResolution), Power1), 0u);
    EXPECT_EQ(ChoiceOfItem(*RowAt(RowPowerMode), NoItem), 0u);
    // Vista uses four power buttons, every other row all of its items.
    EXPECT_EQ(UsedItemCount(*RowAt(RowPowerMode), 1), 4);
    EXPECT_EQ(UsedItemCount(*RowAt(RowPowerMode), 0), 8);
    EXPECT_EQ(UsedItemCount(*RowAt(RowColorMode), 1), 6);
}

TEST(RowTable, ShownFlagsAndTheEnabledGate) {
    PanelState state;
    // The sliders are always drawn; a button row as its flag says.
    EXPECT_TRUE(RowShown(state, RowBrightness));
    EXPECT_TRUE(RowShown(state, RowVolume));
    EXPECT_FALSE(RowShown(state, RowColorMode));
    state.colorRowShown = 1;
    EXPECT_TRUE(RowShown(state, RowColorMode));
    EXPECT_FALSE(RowShown(state, RowResolution));
    EXPECT_FALSE(RowShown(state, RowPowerMode));

    // Every item of the row, and only those, follow the row's flag.
    SetRowItemsEnabled(state, RowColorMode, 1);
    for (int item = 0; item < kItemCount; ++item)
        EXPECT_EQ(state.itemEnabled[item], RowOfItem(item) == RowColorMode ? 1 : 0) << item;
    EXPECT_TRUE(RowItemsEnabled(state, *RowAt(RowColorMode)));
    EXPECT_FALSE(RowItemsEnabled(state, *RowAt(RowResolution)));
    SetRowItemsEnabled(state, RowColorMode, 0);
    for (int item = 0; item < kItemCount; ++item) EXPECT_EQ(state.itemEnabled[item], 0) << item;
}

}  // namespace
