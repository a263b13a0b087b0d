/*
 * Searches for the panel's window afresh on each post, so no handle outlives a call.
 */
#include "tools/win/panel_window.h"

#include "protocol/panel_messages.h"

HWND FindPanelWindow() { return FindWindowA(PANEL_WINDOW_CLASS, PANEL_WINDOW_TITLE); }

bool PostToPanel(const PanelRequest& request) {
    HWND panel = FindPanelWindow();
    return panel && PostMessageA(panel, request.message, request.wParam, request.lParam);
}
