#include "companions/hotkey/tray_icon.h"

#include <cstring>
#include <vector>

namespace {
// Message numbers are the system's (they are facts, not headers): the pure
// part is built where no Windows header exists.
const uint64_t kContextMenu = 0x007B;    // WM_CONTEXTMENU
const uint64_t kLeftButtonUp = 0x0202;   // WM_LBUTTONUP
const uint64_t kRightButtonUp = 0x0205;  // WM_RBUTTONUP
const uint64_t kSelect = 0x0400;         // NIN_SELECT, WM_USER
const uint64_t kKeySelect = 0x0401;      // NIN_KEYSELECT
const char kShowIconFlag[] = "--show-icon";
}  // namespace

const char kHotkeyUsage[] = "[quit | [--show-icon] [--log FILE]]";

bool ParseHotkeyCommandLine(int argc, const char* const* argv, HotkeyCommandLine* commandLine) {
    if (!commandLine || argc < 1 || !argv) return false;
    HotkeyCommandLine parsed;
    // The companion's own words, with the flag taken out wherever it stands
    // as a word of its own (a log file may have any name).
    std::vector<const char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (!argv[i]) return false;
        if (std::strcmp(argv[i], kShowIconFlag) == 0) {
            if (parsed.showIcon) return false;
            parsed.showIcon = true;
            continue;
        }
        rest.push_back(argv[i]);
        if (std::strcmp(argv[i], "--log") == 0 && i + 1 < argc) rest.push_back(argv[++i]);
    }
    if (!ParseCompanionCommandLine(static_cast<int>(rest.size()), rest.data(), &parsed.companion)) return false;
    if (parsed.showIcon && parsed.companion.action == CompanionAction::Quit) return false;
    // logPath points into argv, as the companion's parse promises.
    *commandLine = parsed;
    return true;
}

TrayAction ActionOfTrayMenuCommand(uint64_t command) {
    switch (command) {
    case kTrayMenuToggle: return TrayAction::TogglePanel;
    case kTrayMenuHideIcon: return TrayAction::HideIcon;
    case kTrayMenuExit: return TrayAction::Exit;
    case kTrayMenuSettings: return TrayAction::ShowSettings;
    }
    return TrayAction::None;
}

TrayAction DecodeTrayCallback(TrayCallbackVersion version, uint32_t iconId, uint64_t wParam, uint64_t lParam) {
    if (wParam != iconId) return TrayAction::None;
    if (version == TrayCallbackVersion::Original) {
        if (lParam == kLeftButtonUp) return TrayAction::TogglePanel;
        if (lParam == kRightButtonUp) return TrayAction::ShowMenu;
        return TrayAction::None;
    }
    if (lParam == kSelect || lParam == kKeySelect) return TrayAction::TogglePanel;
    if (lParam == kContextMenu) return TrayAction::ShowMenu;
    return TrayAction::None;
}
