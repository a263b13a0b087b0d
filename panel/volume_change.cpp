// The panel's volume-change function. The endpoint back-end calls it on a
// thread of the audio system, so it only posts a repaint request to the UI
// thread and returns; it reads nothing of the panel's state.
#include "shell/quellpad_dlg.h"

void CQuellpadDlg::OnVolumeChanged(UINT32, UINT32) {
    CQuellpadDlg* dialog = theDialog;
    if (dialog && dialog->m_hWnd) PostMessageA(dialog->m_hWnd, UM_VOLUME_CHANGED, 0, 0);
}
