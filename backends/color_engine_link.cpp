#include "backends/color_engine_link.h"

#include "protocol/color_engine.h"
#include "backends/registry_value.h"
#include "platform/scoped_owners.h"
#include "platform/win32.h"

namespace {
HWND FindColorEngine() { return FindWindowA(COLOR_ENGINE_WINDOW_CLASS, COLOR_ENGINE_WINDOW_TITLE); }

// The value under one hive; a value longer than 4 bytes does not fit and
// counts as not read.
bool ReadModeUnder(HKEY hive, uint32_t* mode) {
    CRegistryKey key;
    if (RegOpenKeyA(hive, COLOR_MODE_KEY, key.Out()) != ERROR_SUCCESS) return false;
    BYTE bytes[kRegistryDwordSize] = {};
    DWORD size = sizeof bytes;
    LONG result = RegQueryValueExA(key.Get(), COLOR_MODE_VALUE, nullptr, nullptr, bytes, &size);
    if (result != ERROR_SUCCESS) return false;
    *mode = DwordFromRegistryBytes(bytes, size);
    return true;
}
}  // namespace

bool ColorEngineRunning() { return FindColorEngine() != nullptr; }

bool IsColorPreset(uint32_t colorMode) { return colorMode >= kFirstColorPreset && colorMode <= kLastColorPreset; }

uint32_t ColorModeCommand(uint32_t colorMode) { return (colorMode << 16) | kColorPresetCommand; }

int ReadStoredColorMode(uint32_t* colorMode) {
    uint32_t mode;
    if (!ReadModeUnder(HKEY_CURRENT_USER, &mode) && !ReadModeUnder(HKEY_LOCAL_MACHINE, &mode)) return 0;
    *colorMode = mode;
    return 1;
}

ColorPost PostColorMode(uint32_t colorMode) {
    HWND engine = FindColorEngine();
    if (!engine) return ColorPost::NoEngine;
    if (!IsColorPreset(colorMode)) return ColorPost::NotPreset;
    PostMessageA(engine, WM_COMMAND, ColorModeCommand(colorMode), 0);
    return ColorPost::Posted;
}
