// The panel worked from the keyboard: Up and Down move the focus between
// rows, Left and Right change the focused row, Enter dismisses the panel and
// Escape dismisses it without a choice still waiting.
#include "backends/brightness.h"
#include "backends/system_version.h"
#include "input/navigation.h"
#include "backends/volume_control.h"
#include "panel/row_table.h"
#include "shell/quellpad_dlg.h"

namespace {
bool IsNavigationKey(WPARAM key) {
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: return true;
    default: return false;
    }
}
}  // namespace

// The dialog's own key handling is never applied: it would move a focus
// between controls the panel does not have, and Enter would end the dialog.
BOOL CQuellpadDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN) {
        RestartAutoHide();  // any key counts as input, auto-repeats included
        if (IsNavigationKey(msg->wParam)) {
            HandleNavigationKey(static_cast<UINT>(msg->wParam));
            return TRUE;
        }
        if (msg->wParam == VK_RETURN) {
            OnPanelControl(kControlToggle, 0);
            return TRUE;
        }
        // Escape dismisses the shown panel as the toggle does, but cancels
        // a keyboard choice still waiting instead of applying it.
        if (msg->wParam == VK_ESCAPE && panelShown) {
            DismissPanel(PendingChoice::Drop);
            return TRUE;
        }
        return FALSE;
    }
    if (msg->message == WM_KEYUP && IsNavigationKey(msg->wParam)) return TRUE;
    return FALSE;
}

void CQuellpadDlg::HandleNavigationKey(UINT key) {
    switch (key) {
    case VK_PRIOR:
    case VK_UP:
    case VK_NEXT:
    case VK_DOWN:
        // A choice still waiting is applied before its row loses the focus.
        CommitPendingChoice();
        focusRow = NextFocusRow(*this, focusRow, (key == VK_PRIOR || key == VK_UP) ? Walk::Back : Walk::On);
        RequestFullRepaint();
        return;
    case VK_LEFT: StepRow(focusRow, -1); return;
    case VK_RIGHT: StepRow(focusRow, +1); return;
    default: return;
    }
}

void CQuellpadDlg::StepRow(uint32_t row, int direction) { ::StepRow(*this, *this, row, direction); }

void StepRow(PanelState& state, IRowHost& host, uint32_t row, int direction) {
    const RowDefinition* definition = RowAt(row);
    // A row that is not drawn is never stepped.
    if (!definition || !RowShown(state, row)) return;
    // A gated row whose items are disabled does nothing, not even repaint.
    if (definition->gated && !RowItemsEnabled(state, *definition)) return;
    definition->step(state, host, *definition, direction);
}

void StepBrightnessRow(PanelState& state, IRowHost& host, const RowDefinition&, int direction) {
    uint32_t& level = state.brightnessLevel;
    TheBrightness().GetLevel(level);
    if (direction < 0) {
        if (level != 0) {
            --level;
            TheBrightness().SetLevel(level);
        }
    } else if (level < kTopBrightnessLevel) {
        ++level;
        TheBrightness().SetLevel(level);
    }
    host.RequestFullRepaint();
}

void StepVolumeRow(PanelState& state, IRowHost& host, const RowDefinition&, int direction) {
    // An empty range has no steps to go to.
    if (state.volumeMax != state.volumeMin) {
        VolumeControl& volume = host.Volume();
        volume.Unmute();
        state.volumeValue = volume.GetValue();
        state.volumeStep = VolumeStepOf(state.volumeValue, state.volumeMin, state.volumeMax);
        if (direction < 0) {
            // Written also from step 0: that puts the volume at exactly its minimum.
            if (state.volumeStep > 0) --state.volumeStep;
            state.volumeValue = VolumeValueOfStep(state.volumeStep, state.volumeMin, state.volumeMax);
            volume.SetValue(state.volumeValue);
        } else if (state.volumeStep < kTopVolumeStep) {
            ++state.volumeStep;
            state.volumeValue = VolumeValueOfStep(state.volumeStep, state.volumeMin, state.volumeMax);
            volume.SetValue(state.volumeValue);
        }
    }
    host.RequestFullRepaint();
}

void StepButtonRow(PanelState& state, IRowHost& host, const RowDefinition& row, int direction) {
    if (row.keyReadsChoice) row.readChoice(state);
    uint32_t current = state.*row.setting;
    uint32_t start = host.BeginCandidate(current);
    uint32_t choices = static_cast<uint32_t>(UsedItemCount(row, vistaMode));
    Walk walk = direction < 0 ? Walk::Back : Walk::On;
    uint32_t candidate = row.skipsDisabled ? StepCandidate(state, start, choices, ItemOffset(row), walk)
                                           : StepChoice(start, choices, walk);
    host.ProposeChoice(candidate, static_cast<UINT>(ItemOffset(row)), current);
}
