// The panel's window as input knows it: the pointer, the wheel, the keyboard
// and the deferred commit of keyboard choices (input/*.cpp), over the painted
// panel. What input needs of the shell, the count to hiding and the toggle,
// it asks through the pure members below, which the shell's panel class
// defines.
#pragma once
#include <cstdint>

#include "panel/panel_window.h"

class CPanelInput : public CPanelWindow {
public:
    using CPanelWindow::CPanelWindow;

    BOOL PreTranslateMessage(MSG* msg) override;

    // Pointer: the handlers take client pixels and work in panel units.
    POINT ToPanelUnits(POINT pixels) const { return POINT{ToUnits(pixels.x, dpi), ToUnits(pixels.y, dpi)}; }
    void OnLButtonDown(UINT flags, POINT point);
    void OnMouseMove(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    void OnLButtonDblClk(UINT flags, POINT point);
    LRESULT OnMouseWheel(WPARAM wParam, LPARAM lParam);

    // Keyboard and deferred commit
    void HandleNavigationKey(UINT key);
    // One step of a row, exactly as Left (direction -1) or Right (+1) steps
    // the focused row: a slider moves at once, a button row moves its
    // candidate. The deferred commit applies the candidate of the focused
    // row, so a button row is stepped once it has the focus.
    void StepRow(uint32_t row, int direction);
    UINT BeginCandidate(UINT current) override;
    void ProposeChoice(UINT candidate, UINT itemOffset, UINT current) override;
    void CommitPendingChoice();
    // A keyboard choice still waiting dropped, not applied.
    void DropPendingChoice();
    void ApplyHighlightedChoice();
    void OnCommitTimer();
    // The choice a button of `row` stands for becomes the row's setting and
    // reaches its back-end, unless it already is the setting. An item that is
    // not one of the row's buttons applies nothing.
    void ApplyChoice(uint32_t row, int item);

    // The shell's: the auto-hide count started once (a running count goes
    // on), stopped, and started again; the panel toggled (Enter); and the
    // shown panel hidden as the toggle hides it, a keyboard choice still
    // waiting applied (Enter, Alt+F4, the toggle) or dropped (Escape).
    virtual void ArmAutoHide() = 0;
    virtual void DisarmAutoHide() = 0;
    virtual void RestartAutoHide() = 0;
    virtual void TogglePanel() = 0;
    enum class PendingChoice { Apply, Drop };
    virtual void DismissPanel(PendingChoice pending) = 0;
};

// 1 while the pointer drags the panel by its empty space (the move loop):
// set by a press on empty space, cleared when the shell sees the drag end.
extern int captionDragging;

// The panel's timers; the shell's OnTimer hands the commit's to input.
constexpr UINT_PTR TIMER_AUTOHIDE = 1;
constexpr UINT_PTR TIMER_COMMIT = 2;
constexpr UINT kCommitDelayMs = 2000;
