#include "backends/color_engine_link.h"

#include "backends/registry_value.h"
#include "panel/row_table.h"
#include "platform/win32.h"

namespace {
const char kModeKey[] = "Software\\ZEL0100";
const char kModeValue[] = "TINTARO_MODE";
constexpr uint32_t kSelectPresetCommand = 920;

HWND FindColorEngine() { return FindWindowA("TINTARO", "TINTARO"); }

// The value under one hive; a value longer than 4 bytes does not fit and
// counts as not read.
bool ReadModeUnder(HKEY hive, uint32_t* mode) {
    HKEY key;
    if (RegOpenKeyA(hive, kModeKey, &key) != ERROR_SUCCESS) return false;
    BYTE bytes[kRegistryDwordSize] = {};
    DWORD size = sizeof bytes;
    LONG result = RegQueryValueExA(key, kModeValue, nullptr, nullptr, bytes, &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return false;
    *mode = DwordFromRegistryBytes(bytes, size);
    return true;
}
}  // namespace

bool ColorEngineRunning() { return FindColorEngine() != nullptr; }

bool IsColorPreset(uint32_t colorMode) { return colorMode >= 1 && colorMode <= kColorPresetCount; }

uint32_t ColorModeCommand(uint32_t colorMode) { return (colorMode << 16) | kSelectPresetCommand; }

int ReadColorMode(PanelState& state) {
    uint32_t mode;
    if (!ReadModeUnder(HKEY_CURRENT_USER, &mode) && !ReadModeUnder(HKEY_LOCAL_MACHINE, &mode)) return 0;
    state.colorMode = mode;
    return 1;
}

int SendColorMode(PanelState& state) {
    HWND engine = FindColorEngine();
    if (!engine) {
        SetRowItemsEnabled(state, RowColorMode, 0);
        return 0;
    }
    if (!IsColorPreset(state.colorMode)) return 0;
    PostMessageA(engine, WM_COMMAND, ColorModeCommand(state.colorMode), 0);
    return 1;
}
