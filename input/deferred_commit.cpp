// A choice made with the keyboard in a button row waits 2 s for further keys
// before it reaches its back-end, so the display and the sibling programs do
// not switch through every choice on the way.
#include "backends/color_engine_link.h"
#include "backends/power_manager_link.h"
#include "backends/resolution.h"
#include "backends/system_version.h"
#include "input/button_rows.h"
#include "input/navigation.h"
#include "shell/quellpad_dlg.h"

UINT CQuellpadDlg::BeginCandidate(UINT current) {
    if (commitPending) {
        // The candidate on display moves on from where it stands.
        KillTimer(m_hWnd, TIMER_COMMIT);
        commitPending = 0;
        return pendingChoice;
    }
    return current;
}

void CQuellpadDlg::ProposeChoice(UINT candidate, UINT itemOffset, UINT current) {
    activeItem = static_cast<int32_t>(candidate + itemOffset);
    pendingChoice = candidate;
    RequestFullRepaint();
    if (candidate != current) {
        commitPending = 1;
        SetTimer(m_hWnd, TIMER_COMMIT, COMMIT_DELAY_MS, nullptr);
    }
}

void CQuellpadDlg::ApplyHighlightedChoice() {
    const ButtonRow* buttonRow = ButtonRowOf(static_cast<int>(focusRow), vistaMode);
    if (!buttonRow || !RowShown(*this, focusRow)) return;
    if (buttonRow->row == RowColorMode && !itemEnabled[ColorNormal]) return;
    // A pointer press on empty space or a disabled item leaves no item of
    // this row highlighted: there is nothing to apply then.
    uint32_t choice = ChoiceOfItem(*buttonRow, activeItem);
    if (choice == 0) return;
    uint32_t& current = CurrentChoice(*this, *buttonRow);
    if (choice == current) return;
    current = choice;  // the back-end takes the new mode from the record
    switch (buttonRow->row) {
    case RowColorMode: SendColorMode(*this); break;
    case RowResolution: ApplyResolution(*this); break;
    case RowPowerMode: SendPowerMode(*this); break;
    default: break;
    }
}

void CQuellpadDlg::CommitPendingChoice() {
    if (!commitPending) return;
    KillTimer(m_hWnd, TIMER_COMMIT);
    commitPending = 0;
    ApplyHighlightedChoice();
    activeItem = -1;
}

void CQuellpadDlg::OnCommitTimer() {
    KillTimer(m_hWnd, TIMER_COMMIT);
    commitPending = 0;
    ApplyHighlightedChoice();
    activeItem = -1;
    RequestFullRepaint();
}
