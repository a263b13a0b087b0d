#include "shell/quellpad_dlg.h"

#include "backends/brightness.h"
#include "platform/display_scale.h"
#include "backends/color_engine_link.h"
#include "panel/layout.h"
#include "panel/row_backends.h"
#include "panel/skin_catalogue.h"
#include "res/resource_ids.h"
#include "shell/accessible_panel.h"
#include "protocol/panel_messages.h"
#include "shell/shell_globals.h"

const MessageMapEntry kPanelMessages[] = {
    ON_MESSAGE(WM_PAINT, &CQuellpadDlg::OnPaint),
    ON_MESSAGE(WM_ERASEBKGND, &CQuellpadDlg::OnEraseBkgnd),
    ON_MESSAGE(WM_QUERYDRAGICON, &CQuellpadDlg::OnQueryDragIcon),
    ON_MESSAGE(WM_DESTROY, &CQuellpadDlg::OnDestroy),
    ON_MESSAGE(WM_LBUTTONDOWN, &CQuellpadDlg::OnLButtonDown),
    ON_MESSAGE(WM_LBUTTONUP, &CQuellpadDlg::OnLButtonUp),
    ON_MESSAGE(WM_MOUSEMOVE, &CQuellpadDlg::OnMouseMove),
    ON_MESSAGE(WM_MOUSEWHEEL, &CQuellpadDlg::OnMouseWheel),
    ON_MESSAGE(UM_PANEL_CONTROL, &CQuellpadDlg::OnPanelControl),
    ON_MESSAGE(WM_SYSCOMMAND, &CQuellpadDlg::OnSysCommand),
    ON_MESSAGE(WM_POWERBROADCAST, &CQuellpadDlg::OnPowerBroadcast),
    ON_MESSAGE(WM_DISPLAYCHANGE, &CQuellpadDlg::OnDisplayChange),
    ON_MESSAGE(WM_DPICHANGED, &CQuellpadDlg::OnDpiChanged),
    ON_MESSAGE(WM_WINDOWPOSCHANGING, &CQuellpadDlg::OnWindowPosChanging),
    ON_MESSAGE(WM_TIMER, &CQuellpadDlg::OnTimer),
    ON_MESSAGE(WM_WTSSESSION_CHANGE, &CQuellpadDlg::OnWtsSessionChange),
    ON_MESSAGE(WM_NCLBUTTONUP, &CQuellpadDlg::OnNcLButtonUp),
    ON_MESSAGE(WM_LBUTTONDBLCLK, &CQuellpadDlg::OnLButtonDblClk),
    ON_MESSAGE(UM_PANEL_QUIT, &CQuellpadDlg::OnPanelQuit),
    ON_MESSAGE(UM_VOLUME_CHANGED, &CQuellpadDlg::OnVolumeChangedOnUiThread),
    ON_MESSAGE(WM_GETOBJECT, &CQuellpadDlg::OnGetObject),
    END_MESSAGE_MAP(),
};
const MessageMap CQuellpadDlg::messageMap = {nullptr, kPanelMessages};

const MessageMap* CQuellpadDlg::GetMessageMap() const { return &messageMap; }

CQuellpadDlg::CQuellpadDlg(CWnd* parent) : CPanelInput(IDD_QUELLPAD_DIALOG, parent) {
    iconHandle = LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME));
    panelShown = 0;
    commitPending = 0;
    // Each toggle fades for a quarter of a second: a quit waits behind none.
    m_endRequest = UM_PANEL_QUIT;
}

CQuellpadDlg::~CQuellpadDlg() {
    if (theDialog == this) theDialog = nullptr;
}

BOOL CQuellpadDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    SendMessageA(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(iconHandle));
    SendMessageA(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(iconHandle));

    // One panel per session: a second start leaves quietly; the handle stays
    // open, and so owned, until the process ends.
    CreateMutexA(nullptr, TRUE, PANEL_MUTEX_NAME);
    if (GetLastError() != 0) exit(0);

    theDialog = this;
    resolutionRowShown = 1;
    colorRowShown = vistaMode == 0 ? 1 : 0;
    powerRowShown = 1;
    SetWindowTextA(m_hWnd, PANEL_WINDOW_TITLE);

    // The skin of the scale the panel starts at: its window is on the
    // primary monitor, where it is centred.
    dpi = WindowDpi(m_hWnd);
    FreeImage_Initialise(TRUE);
    LoadSkinAndLayout();
    panelWidth = skinCatalogue.Width(SkinCatalogue::kBackgroundSlot);
    panelHeight = skinCatalogue.Height(SkinCatalogue::kBackgroundSlot);

    // Centred; the arithmetic shift rounds toward minus infinity on small screens.
    panelLeft = (GetSystemMetrics(SM_CXSCREEN) - PixelWidth()) >> 1;
    panelTop = (GetSystemMetrics(SM_CYSCREEN) - PixelHeight()) >> 1;
    // Only places and sizes the window while it is kept hidden (and activates
    // nothing: OnWindowPosChanging).
    SetWindowPos(m_hWnd, HWND_TOP, panelLeft, panelTop, PixelWidth(), PixelHeight(), SWP_SHOWWINDOW);

    StartupRefresh();

    // SetWindowLong answers the previous style, which is 0 for this window
    // even when the write succeeds: success is told by the last error.
    SetLastError(0);
    LONG exStyle = GetWindowLongA(m_hWnd, GWL_EXSTYLE);
    LONG written = SetWindowLongA(m_hWnd, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
    fadeEnabled = (written != 0 || GetLastError() == 0) ? 1 : 0;

    setLayeredAttributes = LookUp(kSetLayeredWindowAttributes);
    if (setLayeredAttributes)
        setLayeredAttributes(m_hWnd, 0, 255, LWA_ALPHA);
    else
        fadeEnabled = 0;

    ReadColorMode(*this);

    mouseHook = SetWindowsHookExA(WH_MOUSE, &CQuellpadDlg::MouseHookProc, AfxGetInstanceHandle(), GetCurrentThreadId());
    WTSRegisterSessionNotification(m_hWnd, NOTIFY_FOR_THIS_SESSION);
    // FALSE: no default focus. The panel starts hidden, and a show gives it
    // the focus; taken now, the hidden panel would be its thread's active
    // window with the focus while the user types elsewhere.
    return FALSE;
}

HICON CQuellpadDlg::OnQueryDragIcon() { return iconHandle; }

void CQuellpadDlg::OnDestroy() {
    Default();
    FreeSkin(skinCatalogue, vistaMode);
    FreeImage_DeInitialise();
    CloseBrightness();
    if (mouseHook) {
        UnhookWindowsHookEx(mouseHook);
        mouseHook = nullptr;
    }
    ReleaseAccessiblePanel();
}

LRESULT CQuellpadDlg::OnPanelQuit(WPARAM wParam, LPARAM lParam) {
    if (wParam != kQuitCode || lParam != 0) return 0;
    volume.StopNotifications();
    OnOK();
    return 0;
}

int CQuellpadDlg::LoadSkinAndLayout() {
    FillSkinCatalogue(skinCatalogue, vistaMode, dpi);
    int colorEngineFound = ColorEngineRunning() ? 1 : 0;
    LayoutItems(*this, skinCatalogue, vistaMode, colorEngineFound);
    return colorEngineFound;
}
