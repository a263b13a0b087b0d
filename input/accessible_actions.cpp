#include "input/accessible_actions.h"

#include "backends/system_version.h"
#include "input/panel_input.h"
#include "panel/row_table.h"

bool ChooseFromAccessibility(CPanelInput& dialog, int item) {
    int row = RowOfItem(item);
    const RowDefinition* definition = row >= 0 ? RowAt(static_cast<uint32_t>(row)) : nullptr;
    if (!definition || definition->kind != RowKind::Buttons || !RowShown(dialog, static_cast<uint32_t>(row)) ||
        item - definition->firstItem >= UsedItemCount(*definition, vistaMode) || !dialog.itemEnabled[item])
        return false;
    // As a press and a release over the button: its row takes the focus, a
    // keyboard choice still waiting is dropped, and the count to hiding
    // starts again.
    if (dialog.commitPending) {
        KillTimer(dialog.m_hWnd, TIMER_COMMIT);
        dialog.commitPending = 0;
    }
    dialog.focusRow = static_cast<uint32_t>(row);
    dialog.activeItem = NoItem;
    dialog.ApplyChoice(static_cast<uint32_t>(row), item);
    dialog.RequestFullRepaint();
    if (dialog.panelShown) dialog.RestartAutoHide();
    return true;
}

bool SetSliderFromAccessibility(CPanelInput& dialog, int item, int32_t value) {
    if (!IsKnob(item) || !dialog.itemEnabled[item]) return false;
    const SliderDefinition& slider = *RowAt(static_cast<uint32_t>(RowOfItem(item)))->slider;
    if (!slider.putAccessibleValue(dialog, dialog, value)) return false;
    dialog.RequestFullRepaint();
    if (dialog.panelShown) dialog.RestartAutoHide();
    return true;
}
