// The keyboard's walk over the rows: decisions only, on the panel's state
// record. The walks within a row are the row's own (panel/row_steps.h).
#pragma once
#include <cstdint>

#include "panel/panel_state.h"
#include "panel/row_steps.h"
#include "panel/row_table.h"

// Whether the focus may rest on a row: its back-end is present and it is
// drawn (RowShown). A row that is not drawn, the colour row on Vista for
// one, is never focused, stepped or committed.
bool RowFocusable(const PanelState& state, uint32_t row);
// The start-up focus: the first row that may take it, or row 0 when none may.
uint32_t FirstFocusRow(const PanelState& state);

// The row that Up (Back) or Down (On) moves the focus to: the nearest row in
// that direction, with wrap-around, whose back-end is present and which is
// drawn. After one full cycle without such a row the focus stays on `start`.
uint32_t NextFocusRow(const PanelState& state, uint32_t start, Walk walk);
