// The rest of the desktop the program finds when it starts: the shell's
// window in the foreground, or an editor the user types in. The sibling
// programs' windows are siblings.cpp's.
#include "sim/desktop_world.h"

#include "platform/host/host_seam.h"
#include "sim/trace.h"
#include "sim/world.h"

namespace sim {

DesktopWorld& TheDesktop() {
    static DesktopWorld desktop;
    return desktop;
}

namespace {

const WorldStartHook startDesktop([] {
    HWND shell =
        host::CreateForeignWindow("Progman", "Program Manager", [](UINT, WPARAM, LPARAM) { return LRESULT(0); });
    HWND foreground = shell;
    DesktopWorld& desktop = TheDesktop();
    if (desktop.editorActive) {
        desktop.editor =
            host::CreateForeignWindow("QuellpadEditor", "Untitled - Editor", [](UINT message, WPARAM, LPARAM) {
                if (message == WM_KEYDOWN) ++TheDesktop().editorKeys;
                return LRESULT(0);
            });
        foreground = desktop.editor;
    }
    host::SetDesktopForeground(foreground);
});

const WorldPart desktopReset("desktop", [] {
    host::ResetDesktop();
    TheDesktop() = DesktopWorld();
});

}  // namespace
}  // namespace sim
