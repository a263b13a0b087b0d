// The panel: a dialog without controls, painted from the skin, that the
// hot-key service shows and hides.
#pragma once
#include "backends/volume_control.h"
#include "panel/panel_state.h"
#include "panel/row_table.h"
#include "platform/framework/framework.h"
#include "protocol/panel_messages.h"  // the private messages the panel answers

class CQuellpadDlg : public CDialog, public PanelState, public IRowHost {
public:
    explicit CQuellpadDlg(CWnd* parent);
    ~CQuellpadDlg() override;

    const MessageMap* GetMessageMap() const override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;

    VolumeControl volume;
    VolumeControl& Volume() override { return volume; }

    // Window lifetime
    HICON OnQueryDragIcon();
    void OnDestroy();
    LRESULT OnPanelQuit(WPARAM wParam, LPARAM lParam);

    // Skin and layout
    int LoadSkinAndLayout();

    // Settings refresh, and the back-end steps of start-up and teardown
    void StartupRefresh();
    void ProbeVolumeAtStartup();
    void ProbeBrightnessAtStartup();
    void ProbeDisplayAndPowerAtStartup();
    void StartupColorMode();
    void CloseBrightnessDevice();
    void StopVolumeNotifications();
    void ShowTimeRefresh();
    LRESULT OnPowerBroadcast(WPARAM wParam, LPARAM lParam);
    LRESULT OnWtsSessionChange(WPARAM wParam, LPARAM lParam);

    // Visibility
    LRESULT OnPanelControl(WPARAM wParam, LPARAM lParam);
    // The shown panel hidden as the toggle hides it; a keyboard choice still
    // waiting is applied (Enter, Alt+F4, the toggle) or dropped (Escape).
    enum class PendingChoice { Apply, Drop };
    void DismissPanel(PendingChoice pending);
    // Alt+F4 and the window menu's Close hide the panel instead of ending it.
    LRESULT OnSysCommand(WPARAM command, LPARAM lParam);
    void ShowPanel();
    void HidePanel();
    void KeepPanelOnScreen();
    LRESULT OnDisplayChange(WPARAM bitsPerPixel, LPARAM size);
    void ArmAutoHide();
    void DisarmAutoHide();
    void RestartAutoHide();
    void OnWindowPosChanging(WINDOWPOS* pos);
    void OnTimer(UINT_PTR id);
    void OnNcLButtonUp(UINT hitTest, POINT point);
    static LRESULT CALLBACK MouseHookProc(int code, WPARAM wParam, LPARAM lParam);

    // Painting
    void OnPaint();
    LRESULT OnEraseBkgnd(WPARAM dc, LPARAM);
    // The knob of a slider row placed from its back-end, and only its strip
    // drawn; nothing for a row that is no slider.
    void RedrawSlider(uint32_t row);
    void RedrawBrightnessSlider();
    void RedrawVolumeSlider();
    static void OnVolumeChanged(UINT32 value, UINT32 data);
    LRESULT OnVolumeChangedOnUiThread(WPARAM wParam, LPARAM lParam);
    // The whole client area invalidated without erasing.
    void RequestFullRepaint() override;

    // Pointer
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
    void DropPendingChoice();
    void ApplyHighlightedChoice();
    void OnCommitTimer();
    // The choice a button of `row` stands for becomes the row's setting and
    // reaches its back-end, unless it already is the setting. An item that is
    // not one of the row's buttons applies nothing.
    void ApplyChoice(uint32_t row, int item);

    // Accessibility: the client area's object for screen readers, and the
    // events that tell them what changed (shell/accessible_panel.cpp). The
    // events cost nothing until a screen reader has asked for the object.
    LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
    // After every paint and strip redraw: the focus, states and values that
    // changed since the last look.
    void NoteAccessibleChanges() const;
    // The panel shown (with the keyboard's node focused) or hidden.
    void NotifyAccessibleShown() const;
    void NotifyAccessibleHidden() const;

private:
    static const MessageMap messageMap;
};

// The panel, for callbacks that get no dialog pointer; null before the
// dialog is initialised and after it is destroyed.
extern CQuellpadDlg* theDialog;
// 1 while the pointer drags the panel by its empty space (the move loop).
extern int captionDragging;

constexpr UINT_PTR TIMER_AUTOHIDE = 1;
constexpr UINT_PTR TIMER_COMMIT = 2;
constexpr UINT kAutoHideDelayMs = 5000;
constexpr UINT kCommitDelayMs = 2000;
