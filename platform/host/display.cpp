// user32 stand-in: the display modes of the primary display, over the
// simulation's display.
#include <cstring>

#include "platform/win32.h"
#include "sim/world_seam.h"

namespace {
// The fields a display driver reports for the current mode.
constexpr DWORD kModeFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFLAGS | DM_DISPLAYFREQUENCY;
}  // namespace

BOOL EnumDisplaySettingsA(LPCSTR deviceName, DWORD modeNumber, DEVMODEA* mode) {
    const sim::DisplaySettings display = sim::CurrentDisplaySettings();
    // Only the primary display's current mode is known here; the caller must
    // say how large its record is.
    bool answered = mode && !deviceName && modeNumber == ENUM_CURRENT_SETTINGS && mode->dmSize == sizeof(DEVMODEA) &&
                    display.readable;
    sim::Trace("display.read", std::string("result=") + (answered ? "ok" : "fail"));
    if (!answered) return FALSE;
    WORD size = mode->dmSize;
    WORD driverExtra = mode->dmDriverExtra;
    std::memset(mode, 0, sizeof *mode);
    std::memcpy(mode->dmDeviceName, "SIMDISPLAY", 11);
    mode->dmSpecVersion = 0x0401;
    mode->dmSize = size;
    mode->dmDriverExtra = driverExtra;
    mode->dmFields = kModeFields;
    mode->dmBitsPerPel = static_cast<DWORD>(display.bitsPerPixel);
    mode->dmPelsWidth = static_cast<DWORD>(sim::TheWorld().screenWidth);
    mode->dmPelsHeight = static_cast<DWORD>(sim::TheWorld().screenHeight);
    mode->dmDisplayFrequency = static_cast<DWORD>(display.refreshRate);
    return TRUE;
}

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags) {
    sim::NoteDisplayChangeRequest();
    const sim::DisplaySettings display = sim::CurrentDisplaySettings();
    if (!mode || mode->dmSize != sizeof(DEVMODEA)) {
        sim::Trace("display.change",
                   "flags=" + std::to_string(flags) + " result=" + std::to_string(DISP_CHANGE_BADPARAM));
        return DISP_CHANGE_BADPARAM;
    }
    // A member counts only when dmFields names it.
    int width = (mode->dmFields & DM_PELSWIDTH) ? static_cast<int>(mode->dmPelsWidth) : sim::TheWorld().screenWidth;
    int height = (mode->dmFields & DM_PELSHEIGHT) ? static_cast<int>(mode->dmPelsHeight) : sim::TheWorld().screenHeight;
    int bpp = (mode->dmFields & DM_BITSPERPEL) ? static_cast<int>(mode->dmBitsPerPel) : display.bitsPerPixel;
    int hz = (mode->dmFields & DM_DISPLAYFREQUENCY) ? static_cast<int>(mode->dmDisplayFrequency) : display.refreshRate;
    LONG result = static_cast<LONG>(display.refusal);
    sim::Trace("display.change", "width=" + std::to_string(width) + " height=" + std::to_string(height) +
                                     " bpp=" + std::to_string(bpp) + " hz=" + std::to_string(hz) +
                                     " flags=" + std::to_string(flags) + " result=" + std::to_string(result));
    if (result == DISP_CHANGE_SUCCESSFUL && !(flags & CDS_TEST)) sim::SetDisplayMode(width, height, bpp, hz);
    return result;
}
