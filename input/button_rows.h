// The three button rows: which items a row has, how an item maps to the
// row's choice, and how many choices it offers.
#pragma once
#include "panel/panel_state.h"

struct ButtonRow {
    int row;         // RowResolution, RowColorMode or RowPowerMode
    int firstItem;   // item of choice 1
    int itemOffset;  // item = choice + itemOffset
    int choices;     // choices 1..choices
};

// The button row `row` on XP or Vista; null for the slider rows and any other number.
const ButtonRow* ButtonRowOf(int row, int vistaMode);
// The current choice field of a button row.
uint32_t& CurrentChoice(PanelState& state, const ButtonRow& buttonRow);
// The row's choice for an item, or 0 when the item is not one of the row's.
uint32_t ChoiceOfItem(const ButtonRow& buttonRow, int item);
