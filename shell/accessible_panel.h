// The panel as screen readers see it: the object the panel hands out for its
// client area on WM_GETOBJECT (made at the first request, never before), and
// the WinEvents that tell a listener how the panel changes. Until some client
// has asked for the object, none of this does any work.
#pragma once

class CQuellpadDlg;

// After every paint and strip redraw: the focus, states and values that
// changed since the last look, as events.
void NoteAccessibleChanges(const CQuellpadDlg& dialog);
// The panel shown (with the keyboard's node focused) or hidden.
void NotifyPanelShown(const CQuellpadDlg& dialog);
void NotifyPanelHidden(const CQuellpadDlg& dialog);
// At teardown: the panel's reference given up; objects clients still hold
// answer that they are disconnected.
void ReleaseAccessiblePanel();
