// The rest of the desktop the program finds when it starts: the shell's
// window in the foreground. The sibling programs' windows are siblings.cpp's.
#include "platform/host/host_seam.h"
#include "sim/trace.h"
#include "sim/world.h"

namespace sim {
namespace {

const WorldStartHook startDesktop([] {
    HWND shell = host::CreateForeignWindow("Progman", "Program Manager", [](UINT, WPARAM, LPARAM) { return LRESULT(0); });
    host::SetDesktopForeground(shell);
});

const WorldPart desktopReset("desktop", [] {
    host::ResetDesktop();
});

}  // namespace
}  // namespace sim
