// Handlers whose behaviour arrives with the units that own it; until then
// each gives the message its default processing. A unit that defines the
// handler replaces the definition here.
#include "shell/quellpad_dlg.h"

#define PENDING __attribute__((weak))

PENDING BOOL CQuellpadDlg::PreTranslateMessage(MSG*) { return FALSE; }
PENDING void CQuellpadDlg::OnLButtonDown(UINT, POINT) { Default(); }
PENDING void CQuellpadDlg::OnLButtonUp(UINT, POINT) { Default(); }
PENDING void CQuellpadDlg::OnMouseMove(UINT, POINT) { Default(); }
PENDING void CQuellpadDlg::OnLButtonDblClk(UINT, POINT) {}
