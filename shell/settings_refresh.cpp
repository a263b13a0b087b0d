// When and in which order the panel's view of the settings is built from
// the back-ends.
#include "backends/color_engine_link.h"
#include "backends/power_manager_link.h"
#include "backends/resolution.h"
#include "input/navigation.h"
#include "panel/row_backends.h"
#include "panel/row_table.h"
#include "shell/quellpad_dlg.h"
#include "shell/shell_globals.h"

// Runs inside OnInitDialog once the window is placed: the back-ends are
// probed in a fixed order, then the first keyboard focus is chosen.
void CQuellpadDlg::StartupRefresh() {
    ProbeVolumeAtStartup();
    ProbeBrightness(*this);
    // Before the first focus row is chosen: the resolution and power rows, the
    // current settings, and the resolution last chosen in the panel put back
    // when the display shows another.
    ProbeDisplayService(*this);
    ProbePowerModes(*this);
    ReadCurrentResolution(*this);
    ReadPowerMode(*this);
    RestoreLastResolution(*this, ReadLastResolution());

    focusRow = FirstFocusRow(*this);
    activeItem = -1;
}


// The first steps of every show: the sibling programs and the display may
// have changed while the panel was hidden. Brightness and volume
// availability were decided at start-up.
void CQuellpadDlg::ShowTimeRefresh() {
    ProbeColorEngine(*this);
    // The focus leaves a colour row that has gone for the top row.
    if (!rowAvailable[RowColorMode] && focusRow == RowColorMode) focusRow = kRowTable[0].row;
    ReadColorMode(*this);
    ProbeDisplayService(*this);
    ProbePowerModes(*this);
    ReadCurrentResolution(*this);
    ReadPowerMode(*this);
}

LRESULT CQuellpadDlg::OnPowerBroadcast(WPARAM wParam, LPARAM) {
    if (wParam == PBT_APMPOWERSTATUSCHANGE) {
        // Mains or battery decides which power modes the manager offers; it
        // needs a moment to switch its own mode first.
        ProbePowerModes(*this);
        Sleep(100);
        ReadPowerMode(*this);
        RequestFullRepaint();
    }
    return 0;
}

LRESULT CQuellpadDlg::OnWtsSessionChange(WPARAM wParam, LPARAM) {
    if (wParam == WTS_SESSION_LOGON || wParam == WTS_CONSOLE_CONNECT) {
        // Another user or the console may have left the display elsewhere.
        int32_t last = ReadLastResolution();
        ReadCurrentResolution(*this);
        RestoreLastResolution(*this, last);
    }
    return 0;
}
