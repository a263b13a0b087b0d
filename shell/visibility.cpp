// Showing and hiding the panel: the rule that keeps it hidden until the
// first toggle, its place wholly on a screen, and the mouse hook that sees
// the end of a caption drag.
#include "panel/layout.h"
#include "panel/row_backends.h"
#include "panel/skin_catalogue.h"
#include "protocol/panel_messages.h"
#include "shell/placement.h"
#include "shell/quellpad_app.h"
#include "shell/quellpad_dlg.h"
#include "shell/shell_globals.h"

void CQuellpadDlg::OnWindowPosChanging(WINDOWPOS* pos) {
    // The template is visible and the framework shows a modal dialog on its
    // own: until the first toggle every show only moves and sizes the window,
    // and activates nothing, so the keys stay with the user's window.
    if (keepHidden) pos->flags = (pos->flags & ~static_cast<UINT>(SWP_SHOWWINDOW)) | SWP_NOACTIVATE;
    Default();
}

LRESULT CALLBACK CQuellpadDlg::MouseHookProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const MOUSEHOOKSTRUCT* record = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
        CWnd* main = AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr;
        HWND panel = main ? main->m_hWnd : nullptr;
        if (wParam == WM_NCLBUTTONDOWN && record->hwnd == panel && record->wHitTestCode == HTCAPTION) {
            captionDragging = 1;
        } else if (wParam == WM_NCLBUTTONUP) {
            captionDragging = 0;
        } else if (wParam == WM_LBUTTONUP && record->hwnd == panel && captionDragging) {
            // The move loop swallows the release; tell the panel the drag ended.
            PostMessageA(panel, WM_NCLBUTTONUP, HTCAPTION, MAKELPARAM(record->pt.x, record->pt.y));
            captionDragging = 0;
        }
    }
    return CallNextHookEx(mouseHook, code, wParam, lParam);
}

namespace {
// Alpha steps of the fades; a 25 ms pause follows every value.
const int kFadeStep = 25;
const DWORD kFadePauseMs = 25;
}  // namespace

void CQuellpadDlg::KeepPanelOnScreen() {
    // The remembered place may lie off every screen: the resolution row
    // shrinks the screen under the panel, monitors come and go.
    PanelRect panel{panelLeft, panelTop, PixelWidth(), PixelHeight()};
    RECT rect = PanelScreenRect(panel);
    MONITORINFO info;
    info.cbSize = sizeof info;
    HMONITOR monitor = MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST);
    if (!monitor || !GetMonitorInfoA(monitor, &info)) return;  // the remembered place stands
    POINT placed = PlaceInsideWorkArea(panel, info.rcWork);
    panelLeft = placed.x;
    panelTop = placed.y;
}

LRESULT CQuellpadDlg::OnDisplayChange(WPARAM, LPARAM) {
    // Hidden, the next show places the panel. Shown, it is made whole at
    // once: the button that switches back must be reachable.
    if (panelShown) {
        RECT rect;
        GetWindowRect(m_hWnd, &rect);
        panelLeft = rect.left;
        panelTop = rect.top;
        KeepPanelOnScreen();
        if (panelLeft != rect.left || panelTop != rect.top)
            SetWindowPos(m_hWnd, nullptr, panelLeft, panelTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return Default();
}

int CQuellpadDlg::PixelWidth() const { return ToPixels(panelWidth, dpi); }
int CQuellpadDlg::PixelHeight() const { return ToPixels(panelHeight, dpi); }

LRESULT CQuellpadDlg::OnDpiChanged(WPARAM dpis, LPARAM suggested) {
    int newDpi = LOWORD(dpis);
    if (newDpi != dpi && newDpi >= 96 && newDpi <= 480) {
        // Only the set in use is held.
        FreeSkin(skinCatalogue, vistaMode);
        dpi = newDpi;
        FillSkinCatalogue(skinCatalogue, vistaMode, dpi);
    }
    // The place the system suggests, the panel's own size at the new scale;
    // then, shown and not being dragged, wholly on a screen.
    if (const RECT* rect = reinterpret_cast<const RECT*>(suggested)) {
        panelLeft = rect->left;
        panelTop = rect->top;
    }
    if (panelShown && !captionDragging) KeepPanelOnScreen();
    SetWindowPos(m_hWnd, nullptr, panelLeft, panelTop, PixelWidth(), PixelHeight(), SWP_NOZORDER | SWP_NOACTIVATE);
    RequestFullRepaint();
    return 0;
}

void CQuellpadDlg::ShowPanel() {
    ShowTimeRefresh();
    KeepPanelOnScreen();
    // Invisible while it is placed and painted, so every fade step shows a
    // complete picture.
    if (fadeEnabled) setLayeredAttributes(m_hWnd, 0, 0, LWA_ALPHA);
    SetWindowPos(m_hWnd, HWND_TOPMOST, panelLeft, panelTop, PixelWidth(), PixelHeight(), SWP_SHOWWINDOW);
    ShowWindow(m_hWnd, SW_SHOW);
    OnPaint();
    if (fadeEnabled) {
        for (int alpha = 5; alpha <= 255; alpha += kFadeStep) {
            setLayeredAttributes(m_hWnd, 0, static_cast<BYTE>(alpha), LWA_ALPHA);
            Sleep(kFadePauseMs);
        }
    }
    // The system lets only the foreground thread give the foreground away:
    // share its input state for the moment it takes to take it.
    DWORD uiThread = GetCurrentThreadId();
    DWORD foregroundThread = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
    AttachThreadInput(foregroundThread, uiThread, TRUE);
    SetForegroundWindow(m_hWnd);
    SetFocus(m_hWnd);
    AttachThreadInput(foregroundThread, uiThread, FALSE);
    NotifyAccessibleShown();
}

void CQuellpadDlg::HidePanel() {
    // Remembered for the next show, wherever the user dragged the panel.
    RECT rect;
    GetWindowRect(m_hWnd, &rect);
    panelLeft = rect.left;
    panelTop = rect.top;
    if (fadeEnabled) {
        for (int alpha = 250; alpha >= 0; alpha -= kFadeStep) {
            setLayeredAttributes(m_hWnd, 0, static_cast<BYTE>(alpha), LWA_ALPHA);
            Sleep(kFadePauseMs);
        }
    }
    ShowWindow(m_hWnd, SW_HIDE);
    NotifyAccessibleHidden();
}

void CQuellpadDlg::ArmAutoHide() {
    if (autoHideArmed) return;  // the running count is not restarted
    autoHideArmed = 1;
    SetTimer(m_hWnd, TIMER_AUTOHIDE, kAutoHideDelayMs, nullptr);
}

void CQuellpadDlg::DisarmAutoHide() {
    if (!autoHideArmed) return;
    autoHideArmed = 0;
    KillTimer(m_hWnd, TIMER_AUTOHIDE);
}

void CQuellpadDlg::RestartAutoHide() {
    DisarmAutoHide();
    ArmAutoHide();
}

void CQuellpadDlg::OnTimer(UINT_PTR id) {
    if (id == TIMER_AUTOHIDE) {
        // Idle for 5 s: hide without committing a pending choice.
        DisarmAutoHide();
        panelShown = 0;
        HidePanel();
    } else if (id == TIMER_COMMIT) {
        OnCommitTimer();
    }
    Default();
}

void CQuellpadDlg::OnNcLButtonUp(UINT, POINT) {
    // The end of a caption drag counts as input.
    RestartAutoHide();
    Default();
}

void CQuellpadDlg::DismissPanel(PendingChoice pending) {
    if (commitPending) {
        if (pending == PendingChoice::Apply)
            CommitPendingChoice();  // applied before the panel goes
        else
            DropPendingChoice();
        RequestFullRepaint();
    }
    panelShown = 0;
    DisarmAutoHide();
    HidePanel();
}

LRESULT CQuellpadDlg::OnSysCommand(WPARAM command, LPARAM) {
    // The system's Close would end the dialog, and with it the resident
    // program: the user's Alt+F4 only dismisses the panel, as Enter does.
    // WM_CLOSE and the OK and Cancel commands still end it.
    if ((command & 0xFFF0) != SC_CLOSE) return Default();
    if (panelShown) DismissPanel(PendingChoice::Apply);
    return 0;
}

LRESULT CQuellpadDlg::OnPanelControl(WPARAM wParam, LPARAM) {
    switch (wParam) {
    case kControlToggle:
        keepHidden = 0;
        if (!panelShown) {
            panelShown = 1;
            ShowPanel();
            ArmAutoHide();
        } else {
            DismissPanel(PendingChoice::Apply);
        }
        break;
    case kControlBrightnessChanged: RedrawBrightnessSlider(); break;
    case kControlColorModeChanged:
        ReadColorMode(*this);
        RequestFullRepaint();
        break;
    default: break;
    }
    return 0;
}
