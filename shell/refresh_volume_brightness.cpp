// The start-up probes of the two slider rows, and their teardown. Whether
// they are available is decided here once for the whole run; only the
// brightness through Windows can still give up later (see ReadBrightnessInto).
#include "backends/brightness.h"
#include "panel/row_table.h"
#include "shell/quellpad_dlg.h"

void CQuellpadDlg::ProbeVolumeAtStartup() {
    int32_t available = volume.IsAvailable() ? 1 : 0;
    SetRowItemsEnabled(*this, RowVolume, available);
    rowAvailable[RowVolume] = available;
    if (!available) return;
    volume.SetChangeCallback(&CQuellpadDlg::OnVolumeChanged, 0);
    volumeMin = volume.GetMin();
    volumeMax = volume.GetMax();
}

void CQuellpadDlg::ProbeBrightnessAtStartup() {
    int32_t opened = OpenBrightness() ? 1 : 0;
    SetRowItemsEnabled(*this, RowBrightness, opened);
    rowAvailable[RowBrightness] = opened;
}

void CQuellpadDlg::CloseBrightnessDevice() { CloseBrightness(); }

void CQuellpadDlg::StopVolumeNotifications() { volume.StopNotifications(); }
