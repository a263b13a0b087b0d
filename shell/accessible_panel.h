// The panel as screen readers see it: the object the panel hands out for its
// client area on WM_GETOBJECT (made at the first request, never before), and
// the WinEvents that tell a listener how the panel changes. Until some client
// has asked for the object, none of this does any work.
#pragma once

// The object's answers and the events are CQuellpadDlg's members
// (OnGetObject, NoteAccessibleChanges, NotifyAccessibleShown and
// NotifyAccessibleHidden), defined in accessible_panel.cpp.

// At teardown: the panel's reference given up; objects clients still hold
// answer that they are disconnected.
void ReleaseAccessiblePanel();
