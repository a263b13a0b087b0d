// The panel worked from the keyboard: Up and Down move the focus between
// rows, Left and Right change the focused row, Enter dismisses the panel and
// Escape dismisses it without a choice still waiting.
#include "input/navigation.h"
#include "input/panel_input.h"
#include "panel/row_steps.h"
#include "panel/row_table.h"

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
BOOL CPanelInput::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN) {
        RestartAutoHide();  // any key counts as input, auto-repeats included
        if (IsNavigationKey(msg->wParam)) {
            HandleNavigationKey(static_cast<UINT>(msg->wParam));
            return TRUE;
        }
        if (msg->wParam == VK_RETURN) {
            TogglePanel();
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

void CPanelInput::HandleNavigationKey(UINT key) {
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

void CPanelInput::StepRow(uint32_t row, int direction) { ::StepRow(*this, *this, row, direction); }
