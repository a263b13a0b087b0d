// What the hot-key service asks of the panel, by name: the message, wParam
// and lParam posted to the panel window for each request.
#pragma once
#include "platform/win32.h"

struct PanelRequest {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// "toggle", "brightness", "color" or "quit"; false for any other word.
bool PanelRequestFor(const char* verb, PanelRequest* request);

// The verbs PanelRequestFor knows, for usage text.
extern const char kPanelVerbs[];
