// The stand-in's hardware input: the driver queues pointer and key events
// in screen coordinates; the UI thread's message retrieval turns them into
// window messages (capture, client coordinates, double clicks, hooks).
#pragma once
#include "platform/host/desktop.h"

namespace host {

void QueueMouseMove(POINT screen);
void QueueMouseButton(bool down, POINT screen);
// A turn of the wheel by `delta` (WHEEL_DELTA a notch, away from the user
// positive) with the pointer at `screen`.
void QueueMouseWheel(int delta, POINT screen);
// A key held with Alt arrives as a system key (WM_SYSKEYDOWN, WM_SYSKEYUP)
// with the context bit set; Alt itself is not queued.
void QueueKey(UINT virtualKey, bool down, bool repeat = false, bool alt = false);

// Used by the message retrieval: works out the message for an event without
// changing any state (false: nobody in the program receives it), then
// records that it was retrieved.
bool TranslateInput(const InputEvent& event, MSG* msg);
void CommitInput(const InputEvent& event, const MSG& msg);

// The system's window move loop after WM_NCLBUTTONDOWN with HTCAPTION: the
// window follows the pointer until the left button is released.
void RunMoveLoop(HWND window, POINT start);

}  // namespace host
