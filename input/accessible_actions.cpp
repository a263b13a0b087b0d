#include "input/accessible_actions.h"

#include "backends/brightness.h"
#include "backends/system_version.h"
#include "input/navigation.h"
#include "panel/accessible_model.h"
#include "panel/row_table.h"
#include "shell/quellpad_dlg.h"

bool ChooseFromAccessibility(CQuellpadDlg& dialog, int item) {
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

bool SetSliderFromAccessibility(CQuellpadDlg& dialog, int item, int32_t value) {
    if ((item != BrightnessKnob && item != VolumeKnob) || !dialog.itemEnabled[item]) return false;
    if (item == BrightnessKnob) {
        dialog.brightnessLevel = StepOfPercent(value);  // the nearest level
        TheBrightness().SetLevel(dialog.brightnessLevel);
    } else {
        if (dialog.volumeMax == dialog.volumeMin) return false;  // no steps to go to
        dialog.volume.Unmute();  // as the keys do
        dialog.volumeStep = StepOfPercent(value);
        dialog.volumeValue = VolumeValueOfStep(dialog.volumeStep, dialog.volumeMin, dialog.volumeMax);
        dialog.volume.SetValue(dialog.volumeValue);
    }
    dialog.RequestFullRepaint();
    if (dialog.panelShown) dialog.RestartAutoHide();
    return true;
}
