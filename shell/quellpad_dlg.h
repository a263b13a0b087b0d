// The panel: a dialog without controls, painted from the skin, that the
// hot-key service shows and hides.
#pragma once
#include "input/panel_input.h"
#include "protocol/panel_messages.h"  // the private messages the panel answers

// Painting (CPanelWindow, panel/) and input (CPanelInput, input/) are the
// layers below; this class adds the message map, start-up and teardown, the
// refreshes, showing and hiding, and the screen reader's object.
class CQuellpadDlg final : public CPanelInput {
public:
    explicit CQuellpadDlg(CWnd* parent);
    ~CQuellpadDlg() override;

    const MessageMap* GetMessageMap() const override;
    BOOL OnInitDialog() override;

    // Window lifetime
    HICON OnQueryDragIcon();
    void OnDestroy();
    LRESULT OnPanelQuit(WPARAM wParam, LPARAM lParam);

    // Skin and layout
    int LoadSkinAndLayout();

    // Settings refresh, and the back-end steps of start-up and teardown
    void StartupRefresh();
    void ProbeVolumeAtStartup();
    void ShowTimeRefresh();
    LRESULT OnPowerBroadcast(WPARAM wParam, LPARAM lParam);
    LRESULT OnWtsSessionChange(WPARAM wParam, LPARAM lParam);

    // Visibility
    LRESULT OnPanelControl(WPARAM wParam, LPARAM lParam);
    void DismissPanel(PendingChoice pending) override;
    // Alt+F4 and the window menu's Close hide the panel instead of ending it.
    LRESULT OnSysCommand(WPARAM command, LPARAM lParam);
    void ShowPanel();
    void HidePanel();
    void KeepPanelOnScreen();
    LRESULT OnDisplayChange(WPARAM bitsPerPixel, LPARAM size);
    // The panel onto a monitor of another scale, or its monitor's scale
    // changed: the skin of the new DPI, the window's size at it.
    LRESULT OnDpiChanged(WPARAM dpis, LPARAM suggested);
    // The window's size in pixels.
    int PixelWidth() const;
    int PixelHeight() const;
    void ArmAutoHide() override;
    void DisarmAutoHide() override;
    void RestartAutoHide() override;
    // Enter's toggle, as the hot-key service's.
    void TogglePanel() override { OnPanelControl(kControlToggle, 0); }
    void OnWindowPosChanging(WINDOWPOS* pos);
    void OnTimer(UINT_PTR id);
    void OnNcLButtonUp(UINT hitTest, POINT point);
    static LRESULT CALLBACK MouseHookProc(int code, WPARAM wParam, LPARAM lParam);

    // The slider strips redrawn for what the outside changed
    void RedrawBrightnessSlider();
    void RedrawVolumeSlider();
    static void OnVolumeChanged(UINT32 value, UINT32 data);
    LRESULT OnVolumeChangedOnUiThread(WPARAM wParam, LPARAM lParam);

    // Accessibility: the client area's object for screen readers, and the
    // events that tell them what changed (shell/accessible_panel.cpp). The
    // events cost nothing until a screen reader has asked for the object.
    LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
    // After every paint and strip redraw: the focus, states and values that
    // changed since the last look.
    void NoteAccessibleChanges() const override;
    // The panel shown (with the keyboard's node focused) or hidden.
    void NotifyAccessibleShown() const;
    void NotifyAccessibleHidden() const;

private:
    static const MessageMap messageMap;
};

// The panel, for callbacks that get no dialog pointer; null before the
// dialog is initialised and after it is destroyed.
extern CQuellpadDlg* theDialog;

constexpr UINT kAutoHideDelayMs = 5000;
