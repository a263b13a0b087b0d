// tintaro-stub [LOGFILE]: stands in for the colour engine. A window of class
// and title "TINTARO" that logs the commands it receives and, like the
// engine, keeps the chosen preset in HKCU "Software\ZEL0100" "TINTARO_MODE".
#include "tools/win/sibling_commands.h"
#include "tools/win/sibling_window.h"

namespace {

void StoreColorMode(WPARAM wParam, LPARAM) {
    int mode = ColorModeOfCommand(wParam);
    if (mode < 0) return;
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\ZEL0100", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    DWORD value = static_cast<DWORD>(mode);
    RegSetValueExA(key, "TINTARO_MODE", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

}  // namespace

int main(int argc, char** argv) {
    return RunSiblingWindow("TINTARO", "TINTARO", argc > 1 ? argv[1] : "tintaro-stub.log", StoreColorMode);
}
