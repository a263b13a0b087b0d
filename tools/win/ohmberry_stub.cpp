// ohmberry-stub [LOGFILE]: stands in for the power manager. A window of class
// "OHMBERRY" titled "OhmBerry" that logs the commands it receives and, like
// the power manager, keeps the current step as text in HKCU
// "Software\TORQUA" "CurrentStep".
#include <cstdio>

#include "tools/win/sibling_commands.h"
#include "tools/win/sibling_window.h"

namespace {

void StorePowerStep(WPARAM wParam, LPARAM) {
    int step = PowerStepOfCommand(wParam);
    if (step < 0) return;
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\TORQUA", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    char text[16];
    int length = std::snprintf(text, sizeof text, "%d", step);
    RegSetValueExA(key, "CurrentStep", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(length + 1));
    RegCloseKey(key);
}

}  // namespace

int main(int argc, char** argv) {
    return RunSiblingWindow("OHMBERRY", "OhmBerry", argc > 1 ? argv[1] : "ohmberry-stub.log", StorePowerStep);
}
