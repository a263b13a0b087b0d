// user32 stand-in: activation, the foreground window and the keyboard focus.
//
// A window is activated by SetWindowPos without SWP_NOACTIVATE (so by
// ShowWindow with any show command but SW_SHOWNA, SW_SHOWNOACTIVATE and
// SW_SHOWMINNOACTIVE), by SetForegroundWindow and SetActiveWindow, and by a
// dialog whose template carries DS_SETFOREGROUND; hiding the active window
// activates another (the SetWindowPos, ShowWindow and dialog style
// documentation). The messages and their order are those Wine 8 sends:
// activated, WM_QUERYNEWPALETTE, WM_ACTIVATEAPP 1 (from another program's
// window), WM_NCACTIVATE 1,
// WM_ACTIVATE WA_ACTIVE, whose default processing sets the focus (WM_SETFOCUS);
// deactivated, WM_NCACTIVATE 0, WM_ACTIVATE WA_INACTIVE, WM_ACTIVATEAPP 0 (to
// another program's window), WM_KILLFOCUS.
#include "platform/host/desktop.h"
#include "sim/world_seam.h"

using host::Desktop;
using host::Window;

namespace {

bool Ours(HWND handle) {
    Window* window = Desktop::Get().Find(handle);
    return window && !window->foreign;
}

std::string ClassOf(HWND handle) {
    Window* window = Desktop::Get().Find(handle);
    return window ? window->className : std::string("null");
}

void SetFocusWindow(HWND handle) {
    Desktop& desktop = Desktop::Get();
    HWND previous = desktop.focus;
    if (previous == handle) return;
    desktop.focus = handle;
    sim::Trace("focus.set", "win=" + ClassOf(handle));
    if (Ours(previous)) host::CallWindow(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle), 0);
    if (Ours(handle)) host::CallWindow(handle, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
}

// The program's window `from` loses the activation to `to` (any window, or none).
void Deactivate(HWND from, HWND to) {
    Desktop& desktop = Desktop::Get();
    bool otherProgram = !Ours(to);
    host::CallWindow(from, WM_NCACTIVATE, FALSE, 0);
    host::CallWindow(from, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(to));
    if (otherProgram) {
        if (desktop.active == from) desktop.active = nullptr;
        host::CallWindow(from, WM_ACTIVATEAPP, FALSE, static_cast<LPARAM>(host::ForeignThreadId()));
        // The keys now go to the other program's window.
        if (Ours(desktop.focus) || !desktop.focus) SetFocusWindow(to);
    }
}

}  // namespace

namespace host {

void ActivateWindow(HWND handle) {
    Desktop& desktop = Desktop::Get();
    if (!desktop.Find(handle)) return;
    HWND previous = desktop.foreground;
    if (previous == handle) return;
    if (!Ours(previous)) desktop.foregroundBefore = previous;
    desktop.foreground = handle;
    sim::Trace("foreground.set", "win=" + ClassOf(handle));
    if (Ours(previous)) Deactivate(previous, handle);
    if (!Ours(handle)) {
        SetFocusWindow(handle);
        return;
    }
    desktop.active = handle;
    // About to receive the focus: a window with a palette would realise it.
    CallWindow(handle, WM_QUERYNEWPALETTE, 0, 0);
    if (!Ours(previous)) CallWindow(handle, WM_ACTIVATEAPP, TRUE, static_cast<LPARAM>(ForeignThreadId()));
    CallWindow(handle, WM_NCACTIVATE, TRUE, 0);
    // Default processing of WM_ACTIVATE gives the window the focus.
    CallWindow(handle, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
}

void Desktop::PassForegroundOn(HWND from) {
    HWND next = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (foreground != from) return;
        auto eligible = [&](HWND handle) {
            Window* window = Find(handle);
            if (handle == from || !window || window->destroyed) return false;
            // Other programs' windows are shown by their style (they are not drawn here).
            return window->foreign ? (window->style & WS_VISIBLE) != 0 : window->visible;
        };
        if (eligible(foregroundBefore)) {
            next = foregroundBefore;
        } else {
            for (HWND handle : zOrder)
                if (eligible(handle)) {
                    next = handle;
                    break;
                }
        }
        foregroundBefore = nullptr;
    }
    if (next) {
        ActivateWindow(next);
        return;
    }
    foreground = nullptr;
    sim::Trace("foreground.set", "win=null");
    if (Ours(from)) Deactivate(from, nullptr);
}

}  // namespace host

HWND SetFocus(HWND handle) {
    Desktop& desktop = Desktop::Get();
    HWND previous = desktop.focus;
    if (handle && !desktop.Find(handle)) return nullptr;
    SetFocusWindow(handle);
    return Ours(previous) ? previous : nullptr;
}

// Each thread has a focus of its own: another program's focus window is not
// the program's.
HWND GetFocus() {
    HWND focus = Desktop::Get().focus;
    return Ours(focus) ? focus : nullptr;
}

HWND GetForegroundWindow() { return Desktop::Get().foreground; }

// The system's foreground-lock rules are not modelled: the program always
// attaches to the foreground thread first.
BOOL SetForegroundWindow(HWND handle) {
    if (!Desktop::Get().Find(handle)) return FALSE;
    host::ActivateWindow(handle);
    return TRUE;
}

HWND SetActiveWindow(HWND handle) {
    HWND previous = Desktop::Get().active;
    if (Ours(handle)) host::ActivateWindow(handle);
    return previous;
}
