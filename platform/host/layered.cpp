// Layered-window alpha, exported by user32 only where the world has it.
#include "platform/host/desktop.h"
#include "platform/host/kernel_state.h"
#include "platform/system_calls.h"
#include "sim/world_seam.h"

namespace {

BOOL SetLayeredWindowAttributesStandIn(HWND window, COLORREF key, BYTE alpha, DWORD flags) {
    host::Window* record = host::Desktop::Get().Find(window);
    if (!record || !(record->exStyle & WS_EX_LAYERED)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (flags & LWA_ALPHA) record->alpha = alpha;
    sim::Trace("layered.alpha", "win=" + record->className + " alpha=" + std::to_string(alpha) +
                                    " key=" + sim::Hex(key) + " flags=" + std::to_string(flags));
    return TRUE;
}

struct Registration {
    Registration() {
        SetLayeredAttributesFunction function = &SetLayeredWindowAttributesStandIn;
        host::RegisterExport("user32", "SetLayeredWindowAttributes",
                             reinterpret_cast<FARPROC>(reinterpret_cast<void*>(function)),
                             [] { return sim::TheWorld().layeredAvailable; });
    }
} registration;

}  // namespace
