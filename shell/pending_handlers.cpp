// Handlers whose behaviour arrives with the units that own it; until then
// each gives the message its default processing. A unit that defines the
// handler replaces the definition here.
#include "shell/quellpad_dlg.h"

#define PENDING __attribute__((weak))

PENDING BOOL CQuellpadDlg::PreTranslateMessage(MSG*) { return FALSE; }
PENDING void CQuellpadDlg::OnPaint() { Default(); }
PENDING void CQuellpadDlg::OnLButtonDown(UINT, POINT) { Default(); }
PENDING void CQuellpadDlg::OnLButtonUp(UINT, POINT) { Default(); }
PENDING void CQuellpadDlg::OnMouseMove(UINT, POINT) { Default(); }
PENDING void CQuellpadDlg::OnLButtonDblClk(UINT, POINT) {}
PENDING LRESULT CQuellpadDlg::OnPowerBroadcast(WPARAM, LPARAM) { return 0; }
PENDING LRESULT CQuellpadDlg::OnWtsSessionChange(WPARAM, LPARAM) { return 0; }
PENDING LRESULT CQuellpadDlg::OnVolumeChangedOnUiThread(WPARAM, LPARAM) { return 0; }

// Back-end steps of start-up and teardown.
PENDING void CQuellpadDlg::ProbeVolumeAtStartup() {}
PENDING void CQuellpadDlg::ProbeBrightnessAtStartup() {}
PENDING void CQuellpadDlg::ProbeDisplayAndPowerAtStartup() {}
PENDING void CQuellpadDlg::StartupColorMode() {}
PENDING void CQuellpadDlg::CloseBrightnessDevice() {}
PENDING void CQuellpadDlg::StopVolumeNotifications() {}
PENDING void CQuellpadDlg::ShowTimeRefresh() {}
PENDING void CQuellpadDlg::CommitPendingChoice() {}
PENDING void CQuellpadDlg::OnCommitTimer() {}
PENDING void CQuellpadDlg::RedrawBrightnessSlider() {}
