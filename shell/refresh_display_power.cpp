// The display, colour and power steps of the start-up refresh.
#include "backends/color_engine_link.h"
#include "backends/power_manager_link.h"
#include "backends/resolution.h"
#include "panel/row_backends.h"
#include "shell/quellpad_dlg.h"

// Before the first focus row is chosen: the resolution and power rows, the
// current settings, and the resolution last chosen in the panel put back when
// the display shows another.
void CQuellpadDlg::ProbeDisplayAndPowerAtStartup() {
    ProbeDisplayService(*this);
    ProbePowerModes(*this);
    ReadCurrentResolution(*this);
    ReadPowerMode(*this);
    RestoreLastResolution(*this, ReadLastResolution());
}

void CQuellpadDlg::StartupColorMode() { ReadColorMode(*this); }
