#include "panel/layout.h"

#include "panel/row_table.h"
#include "panel/skin_catalogue.h"

int panelWidth = 0, panelHeight = 0;
int knobWidth = 0, knobHeight = 0;
int colorButtonWidth = 0, colorButtonHeight = 0;
int resolutionButtonWidth = 0, resolutionButtonHeight = 0;
int powerButtonWidth = 0, powerButtonHeight = 0;

void LayoutItems(PanelState& state, const SkinCatalogue& skin, int vistaMode, int colorEngineFound) {
    for (const RowDefinition& row : kRowTable) {
        int width = skin.Width(SkinCatalogue::SizeSlot(row));
        int height = skin.Height(SkinCatalogue::SizeSlot(row));
        *row.groupWidth = width;
        *row.groupHeight = height;
        const ItemPlace* places = vistaMode ? row.vistaPlaces : row.xpPlaces;
        int used = UsedItemCount(row, vistaMode);
        for (int k = 0; k < row.itemCount; ++k) {
            int item = row.firstItem + k;
            // An item the system does not use keeps its place and takes no
            // room: nothing can find it.
            bool isUsed = k < used;
            if (places && isUsed) {
                state.itemX[item] = places[k].x;
                state.itemY[item] = places[k].y;
            }
            state.itemWidth[item] = isUsed ? width : 0;
            state.itemHeight[item] = isUsed ? height : 0;
        }
    }
    SetRowItemsEnabled(state, RowResolution, 1);
    SetRowItemsEnabled(state, RowColorMode, colorEngineFound ? 1 : 0);
    state.rowAvailable[RowColorMode] = colorEngineFound ? 1 : 0;
}

int HitTest(const PanelState& state, int vistaMode, int x, int y) {
    // The table is in item order, so the first match in item order wins.
    for (const RowDefinition& row : kRowTable) {
        if (row.shown && !(state.*row.shown)) continue;
        int end = row.firstItem + UsedItemCount(row, vistaMode);
        for (int i = row.firstItem; i < end; ++i) {
            if (state.itemX[i] <= x && x < state.itemX[i] + state.itemWidth[i] && state.itemY[i] <= y &&
                y < state.itemY[i] + state.itemHeight[i])
                return i;
        }
    }
    return -1;
}
