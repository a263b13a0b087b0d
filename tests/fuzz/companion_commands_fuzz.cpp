// What reaches the companions from outside: WM_COMMAND words and the
// hot-key service's icon callbacks posted by any program, and their command
// lines. Decoding either must stay in its tables.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "companions/common/command_line.h"
#include "companions/hotkey/tray_icon.h"
#include "companions/power/power_commands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= 8) {
        uint64_t wParam;
        std::memcpy(&wParam, data, 8);
        PowerCommand command = DecodePowerManagerCommand(wParam);
        if (command.kind == PowerCommandKind::XpStep && XpSchemeOfStep(command.value) < 0) std::abort();
        if (command.kind == PowerCommandKind::VistaMode &&
            (!VistaSchemeOfMode(command.value) || StepOfVistaMode(command.value) < 0))
            std::abort();
        int osd = OsdModeOfCommand(wParam);
        if (osd != -1 && !VistaSchemeOfMode(osd)) std::abort();
        // As the icon's callback: another icon's id never acts, and no
        // callback exits or hides the icon (only the menu does).
        for (TrayCallbackVersion version : {TrayCallbackVersion::Original, TrayCallbackVersion::Keyboard}) {
            if (wParam != 1 && DecodeTrayCallback(version, 1, wParam, 0x0400) != TrayAction::None) std::abort();
            TrayAction action = DecodeTrayCallback(version, 1, 1, wParam);
            if (action == TrayAction::Exit || action == TrayAction::HideIcon) std::abort();
        }
    }
    // The rest as a command line, words split at zero bytes.
    std::vector<std::string> words{"quellpad-power"};
    std::string word;
    for (size_t i = size >= 8 ? 8 : 0; i < size; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    words.push_back(word);
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    CompanionCommandLine line;
    if (ParseCompanionCommandLine(static_cast<int>(argv.size()), argv.data(), &line) && line.logPath &&
        line.logPath[0] == '\0')
        std::abort();
    HotkeyCommandLine hotkey;
    if (ParseHotkeyCommandLine(static_cast<int>(argv.size()), argv.data(), &hotkey) &&
        ((hotkey.showIcon && hotkey.companion.action != CompanionAction::Run) ||
         (hotkey.companion.logPath && hotkey.companion.logPath[0] == '\0')))
        std::abort();
    return 0;
}
