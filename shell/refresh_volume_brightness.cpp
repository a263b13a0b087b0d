// The volume row's start-up probe, and the two slider rows' redraws when the
// outside changed them. Whether the sliders are available is decided at
// start-up once for the whole run (the brightness in the start-up refresh);
// only the brightness through Windows can still give up later (see
// kBrightnessSlider's read).
#include "panel/row_backends.h"
#include "panel/row_table.h"
#include "shell/quellpad_dlg.h"

void CQuellpadDlg::ProbeVolumeAtStartup() {
    int32_t available = volume.IsAvailable() ? 1 : 0;
    SetRowAvailable(*this, RowVolume, available);
    if (!available) return;
    volume.SetChangeCallback(&CQuellpadDlg::OnVolumeChanged, 0);
    volumeMin = volume.GetMin();
    volumeMax = volume.GetMax();
}

// The hot-key service set the brightness.
void CQuellpadDlg::RedrawBrightnessSlider() { RedrawSlider(RowBrightness); }

void CQuellpadDlg::RedrawVolumeSlider() { RedrawSlider(RowVolume); }

// The endpoint back-end calls this on a thread of the audio system, so it
// only posts a repaint request to the UI thread and returns; it reads
// nothing of the panel's state.
void CQuellpadDlg::OnVolumeChanged(UINT32, UINT32) {
    CQuellpadDlg* dialog = theDialog;
    if (dialog && dialog->m_hWnd) PostMessageA(dialog->m_hWnd, UM_VOLUME_CHANGED, 0, 0);
}

// The audio system reports a change on a thread of its own; the report is
// posted here so that the strip is drawn on the UI thread.
LRESULT CQuellpadDlg::OnVolumeChangedOnUiThread(WPARAM, LPARAM) {
    RedrawVolumeSlider();
    return 0;
}
