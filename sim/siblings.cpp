#include "sim/siblings.h"

#include <string>

#include "platform/host/host_seam.h"
#include "protocol/color_engine.h"
#include "protocol/companion_names.h"
#include "protocol/power_manager.h"
#include "sim/power.h"
#include "sim/registry_store.h"
#include "sim/trace.h"
#include "sim/world.h"

namespace sim {
namespace {

SiblingsWorld siblings;

HWND colorEngineWindow = nullptr;
HWND powerManagerWindow = nullptr;
HWND osdWindow = nullptr;
OsdKind osdWindowKind = OsdKind::Absent;
HWND osdControl = nullptr;

// The colour engine switches to a preset it knows and keeps it for the
// next start, as the engine does.
LRESULT ColorEngine(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_COMMAND) return 0;
    siblings.colorCommands.push_back({static_cast<uint32_t>(wParam), static_cast<uintptr_t>(lParam)});
    uint32_t preset = HIWORD(wParam);
    if (LOWORD(wParam) == kColorPresetCommand && preset >= kFirstColorPreset && preset <= kLastColorPreset)
        TheRegistry().SetDword("HKCU", COLOR_MODE_KEY, COLOR_MODE_VALUE, preset);
    return 0;
}

// The power manager takes an eight-step command (XP) and keeps the step as
// text, or a four-mode command (Vista) and activates that mode's scheme.
LRESULT PowerManager(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_COMMAND) return 0;
    siblings.powerCommands.push_back({static_cast<uint32_t>(wParam), static_cast<uintptr_t>(lParam)});
    uint32_t command = LOWORD(wParam);
    uint32_t mode = HIWORD(wParam);
    if (mode == 0 && command > kXpPowerCommandBase && command <= kXpPowerCommandBase + kXpPowerStepCount) {
        TheRegistry().SetString("HKCU", kPowerStepKey, kPowerStepValue, std::to_string(command - kXpPowerCommandBase));
    } else if (command == kVistaPowerCommand && mode >= 1 && mode <= kVistaPowerModeCount) {
        ThePower().activeScheme = PowerManagerScheme(static_cast<int>(mode));
    }
    return 0;
}

LRESULT Osd(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND)
        siblings.osdCommands.push_back({static_cast<uint32_t>(wParam), static_cast<uintptr_t>(lParam)});
    return 0;
}

void Close(HWND& window) {
    if (!window) return;
    host::RemoveForeignWindow(window);
    window = nullptr;
}

void SyncWindow(HWND& window, bool wanted, const char* className, const char* title,
                LRESULT (*handler)(UINT, WPARAM, LPARAM)) {
    if (wanted && !window) {
        window = host::CreateForeignWindow(className, title, handler);
        Trace("sibling.open", std::string("win=") + className);
    } else if (!wanted && window) {
        Trace("sibling.close", std::string("win=") + className);
        Close(window);
    }
}

void SyncOsd() {
    if (osdWindowKind == siblings.osd && (osdWindow || siblings.osd == OsdKind::Absent)) return;
    if (osdWindow) {
        Trace("sibling.close",
              "win=" + std::string(osdWindowKind == OsdKind::New ? POWER_OSD_CLASS : OLD_POWER_OSD_CLASS));
        Close(osdControl);
        Close(osdWindow);
    }
    osdWindowKind = siblings.osd;
    if (siblings.osd == OsdKind::Absent) return;
    bool isNew = siblings.osd == OsdKind::New;
    osdWindow = host::CreateForeignWindow(isNew ? POWER_OSD_CLASS : OLD_POWER_OSD_CLASS,
                                          isNew ? POWER_OSD_TITLE : OLD_POWER_OSD_TITLE, Osd);
    Trace("sibling.open", std::string("win=") + (isNew ? POWER_OSD_CLASS : OLD_POWER_OSD_CLASS));
    if (!isNew) return;
    // The control the OSD is told about: a child, not a top-level window.
    osdControl = host::CreateForeignChild(osdWindow, kOsdControlId, "Static", "",
                                          [](UINT, WPARAM, LPARAM) { return LRESULT(0); });
}

const WorldStartHook startSiblings([] { SyncSiblingWindows(); });

const WorldPart siblingsReset("siblings", [] {
    // The desktop's own reset drops the windows themselves.
    siblings = SiblingsWorld();
    colorEngineWindow = powerManagerWindow = osdWindow = osdControl = nullptr;
    osdWindowKind = OsdKind::Absent;
});

}  // namespace

SiblingsWorld& TheSiblings() { return siblings; }

void SyncSiblingWindows() {
    SyncWindow(colorEngineWindow, TheWorld().colorEngineRunning, COLOR_ENGINE_WINDOW_CLASS, COLOR_ENGINE_WINDOW_TITLE,
               ColorEngine);
    SyncWindow(powerManagerWindow, siblings.powerManagerRunning, POWER_MANAGER_CLASS, POWER_MANAGER_TITLE,
               PowerManager);
    SyncOsd();
}

void* OsdControlWindow() { return osdControl; }

}  // namespace sim
