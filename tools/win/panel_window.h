// The running panel, as the hot-key service finds it: the top-level window of
// class "CQuellpad" titled "Quellpad".
#pragma once
#include "tools/win/panel_requests.h"

// Null when no panel runs.
HWND FindPanelWindow();
// Posts the request to the panel; false when there is no panel or the post failed.
bool PostToPanel(const PanelRequest& request);
