// A choice made with the keyboard in a button row waits 2 s for further keys
// before it reaches its back-end, so the display and the sibling programs do
// not switch through every choice on the way.
#include "input/panel_input.h"
#include "panel/row_table.h"

UINT CPanelInput::BeginCandidate(UINT current) {
    if (commitPending) {
        // The candidate on display moves on from where it stands.
        KillTimer(m_hWnd, TIMER_COMMIT);
        commitPending = 0;
        return pendingChoice;
    }
    return current;
}

void CPanelInput::ProposeChoice(UINT candidate, UINT itemOffset, UINT current) {
    activeItem = static_cast<int32_t>(candidate + itemOffset);
    pendingChoice = candidate;
    RequestFullRepaint();
    if (candidate != current) {
        commitPending = 1;
        SetTimer(m_hWnd, TIMER_COMMIT, kCommitDelayMs, nullptr);
    }
}

void CPanelInput::ApplyHighlightedChoice() {
    const RowDefinition* row = RowAt(focusRow);
    if (!row || row->kind != RowKind::Buttons || !RowShown(*this, focusRow)) return;
    if (row->gated && !RowItemsEnabled(*this, *row)) return;
    // A pointer press on empty space or a disabled item leaves no item of
    // this row highlighted: there is nothing to apply then.
    ApplyChoice(focusRow, activeItem);
}

void CPanelInput::ApplyChoice(uint32_t row, int item) {
    const RowDefinition* definition = RowAt(row);
    if (!definition || !definition->apply) return;
    uint32_t choice = ChoiceOfItem(*definition, item);
    if (choice == 0) return;
    uint32_t& current = this->*definition->setting;
    if (choice == current) return;
    current = choice;  // the back-end takes the new choice from the record
    definition->apply(*this);
}

void CPanelInput::CommitPendingChoice() {
    if (!commitPending) return;
    KillTimer(m_hWnd, TIMER_COMMIT);
    commitPending = 0;
    ApplyHighlightedChoice();
    activeItem = -1;
}

void CPanelInput::DropPendingChoice() {
    if (!commitPending) return;
    KillTimer(m_hWnd, TIMER_COMMIT);
    commitPending = 0;
    activeItem = -1;
}

void CPanelInput::OnCommitTimer() {
    KillTimer(m_hWnd, TIMER_COMMIT);
    commitPending = 0;
    ApplyHighlightedChoice();
    activeItem = -1;
    RequestFullRepaint();
}
