/*
 * Looks a verb up in one fixed table, by exact, case-sensitive comparison, and copies out the
 * message to post.
 */
#include "tools/win/panel_requests.h"

#include <cstring>

#include "protocol/panel_messages.h"

namespace {
struct NamedRequest {
    const char* verb;
    PanelRequest request;
};
const NamedRequest kRequests[] = {
    {"toggle", {UM_PANEL_CONTROL, kControlToggle, 0}},
    {"brightness", {UM_PANEL_CONTROL, kControlBrightnessChanged, 0}},
    {"color", {UM_PANEL_CONTROL, kControlColorModeChanged, 0}},
    {"quit", {UM_PANEL_QUIT, kQuitCode, 0}},
};
}  // namespace

// Written out by hand, so a verb added to kRequests must be added here to appear in usage text.
const char kPanelVerbs[] = "toggle|brightness|color|quit";

bool PanelRequestFor(const char* verb, PanelRequest* request) {
    if (!verb) return false;
    for (const NamedRequest& named : kRequests) {
        if (std::strcmp(verb, named.verb) == 0) {
            *request = named.request;
            return true;
        }
    }
    return false;
}
