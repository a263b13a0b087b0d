// Showing and hiding the panel: the rule that keeps it hidden until the
// first toggle, and the mouse hook that sees the end of a caption drag.
#include "shell/quellpad_app.h"
#include "shell/quellpad_dlg.h"
#include "shell/shell_globals.h"

void CQuellpadDlg::OnWindowPosChanging(WINDOWPOS* pos) {
    // The template is visible and the framework shows a modal dialog on its
    // own: until the first toggle every show only moves and sizes the window.
    if (keepHidden) pos->flags &= ~static_cast<UINT>(SWP_SHOWWINDOW);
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
