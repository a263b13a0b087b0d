// The wheel turns the row under the pointer: the focus moves there as Up and
// Down would move it, then every notch steps the row as Right (away from the
// user) or Left would.
#include "backends/system_version.h"
#include "input/navigation.h"
#include "input/panel_input.h"
#include "input/pointer_geometry.h"
#include "panel/layout.h"
#include "panel/row_table.h"

LRESULT CPanelInput::OnMouseWheel(WPARAM wParam, LPARAM lParam) {
    if (!panelShown) return 0;
    bool held = GetCapture() == m_hWnd;
    // A grabbed knob follows the pointer alone.
    if (held && IsKnob(activeItem)) return 0;
    POINT pixels{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};  // screen coordinates
    ScreenToClient(m_hWnd, &pixels);
    POINT point = ToPanelUnits(pixels);
    // Beside the panel the wheel is not the panel's.
    if (point.x < 0 || point.y < 0 || point.x >= panelWidth || point.y >= panelHeight) return 0;

    int row = RowBandAt(*this, vistaMode, panelWidth, point.x, point.y);
    if (row != wheelRow) {
        // Part of a notch turned over another row does not carry over.
        wheelRow = row;
        wheelRemainder = 0;
    }
    wheelRemainder += GET_WHEEL_DELTA_WPARAM(wParam);
    int notches = wheelRemainder / WHEEL_DELTA;  // towards zero: the rest waits for more
    wheelRemainder -= notches * WHEEL_DELTA;
    if (notches == 0) return 0;

    uint32_t target = static_cast<uint32_t>(row);
    if (row >= 0 && RowFocusable(*this, target) && target != focusRow) {
        // A choice still waiting is applied before its row loses the focus.
        CommitPendingChoice();
        focusRow = target;
        RequestFullRepaint();
    }
    int direction = notches > 0 ? +1 : -1;
    for (int n = notches > 0 ? notches : -notches; n > 0; --n) {
        // Held down is not idle: the release arms the auto-hide again.
        if (!held) RestartAutoHide();
        if (row >= 0 && RowFocusable(*this, target)) StepRow(target, direction);
    }
    return 0;
}
