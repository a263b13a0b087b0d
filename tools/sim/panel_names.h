// The panel's rows and items by name in the scenario language, from the row
// table and the names it gives them in the string table: a row by the first
// word of its name or its whole name without blanks (`power`, `colormode`),
// an item as ROW.ITEM, ITEM being its name on XP or Vista without blanks
// (`power.Game`, `power.EntertainmentMode`, `resolution.800x600`) or its
// place in the row from 1 (`power.3`); a row of one item, a slider, names
// its knob alone (`brightness`). Letter case does not matter.
#pragma once
#include <cstdint>
#include <string>

// The PanelRow a name stands for; false for no row.
bool RowNamed(const std::string& word, int64_t* row);
// The PanelItem a name stands for; false for no item.
bool ItemNamed(const std::string& word, int64_t* item);
