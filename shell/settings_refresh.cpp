// When and in which order the panel's view of the settings is built from
// the back-ends.
#include "shell/quellpad_dlg.h"
#include "shell/shell_globals.h"

// Runs inside OnInitDialog once the window is placed: the back-ends are
// probed in a fixed order, then the first keyboard focus is chosen.
void CQuellpadDlg::StartupRefresh() {
    ProbeVolumeAtStartup();
    ProbeBrightnessAtStartup();
    ProbeDisplayAndPowerAtStartup();

    focusRow = 0;
    for (int row = 0; row < kRowCount; ++row) {
        if (rowAvailable[row]) {
            focusRow = static_cast<uint32_t>(row);
            break;
        }
    }
    activeItem = -1;
}

