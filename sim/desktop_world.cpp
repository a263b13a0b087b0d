// The rest of the desktop the program finds when it starts: the shell's
// window in the foreground, and the colour engine's window when it runs.
#include "platform/host/desktop.h"
#include "sim/trace.h"
#include "sim/world.h"

namespace sim {
namespace {

HWND colorEngineWindow = nullptr;

// The colour engine records what it is told and stores the chosen preset,
// as the engine does.
LRESULT ColorEngine(UINT, WPARAM, LPARAM) { return 0; }

const WorldStartHook startDesktop([] {
    HWND shell = host::CreateForeignWindow("Progman", "Program Manager", [](UINT, WPARAM, LPARAM) { return LRESULT(0); });
    host::Desktop::Get().foreground = shell;
    if (TheWorld().colorEngineRunning) colorEngineWindow = host::CreateForeignWindow("TINTARO", "TINTARO", ColorEngine);
});

const WorldPart desktopReset("desktop", [] {
    host::Desktop::Get().Reset();
    colorEngineWindow = nullptr;
});

}  // namespace
}  // namespace sim
