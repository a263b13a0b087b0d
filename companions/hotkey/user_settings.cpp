#include "companions/hotkey/user_settings.h"

#include <cstring>

#include "companions/hotkey/startup_approval.h"
#include "companions/hotkey/tray_icon.h"
#include "platform/scoped_owners.h"
#include "platform/system_calls.h"

namespace {

OSVERSIONINFOA SystemVersion() {
    OSVERSIONINFOA version;
    std::memset(&version, 0, sizeof version);
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExA(&version);  // the manifest names every system up to the current one
    return version;
}

// 1 or 0 from a REG_DWORD; -1 for none (no key, no value, another type).
int StoredFlag(HKEY root, const char* path, const char* name) {
    CRegistryKey key;
    if (RegOpenKeyExA(root, path, 0, KEY_QUERY_VALUE, key.Out()) != ERROR_SUCCESS) return -1;
    DWORD type = 0, value = 0, size = sizeof value;
    if (RegQueryValueExA(key.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return -1;
    return value != 0 ? 1 : 0;
}

bool StoreValue(const char* path, const char* name, DWORD type, const void* data, DWORD size) {
    CRegistryKey key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Out(), nullptr) !=
        ERROR_SUCCESS)
        return false;
    return RegSetValueExA(key.Get(), name, 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
}

bool StoreDword(const char* path, const char* name, DWORD value) {
    return StoreValue(path, name, REG_DWORD, &value, sizeof value);
}

// The setup writes its entries in the registry's view of the programs it
// installs, which is this program's own.
bool EntriesInThe32BitView() {
#if defined(_WIN64)
    return false;
#else
    BOOL wow64 = FALSE;
    IsWow64ProcessFunction isWow64Process = LookUp(kIsWow64Process);
    return isWow64Process && isWow64Process(GetCurrentProcess(), &wow64) && wow64;
#endif
}

bool StartupEntryExists(HKEY run, const char* name) {
    return RegQueryValueExA(run, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

}  // namespace

HotkeyChoice StoredHotkey() {
    CRegistryKey key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kHotkeyKey, 0, KEY_QUERY_VALUE, key.Out()) != ERROR_SUCCESS)
        return kDefaultHotkey;
    // One byte more than the read may fill: a REG_SZ need not end in a NUL.
    char text[64] = {};
    DWORD type = 0, size = sizeof text - 1;
    HotkeyChoice choice = kDefaultHotkey;
    if (RegQueryValueExA(key.Get(), kHotkeyValue, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ || !ParseHotkey(text, &choice))
        return kDefaultHotkey;
    return choice;
}

bool StoreHotkey(HotkeyChoice choice) {
    char text[64];
    if (!FormatHotkey(choice, text, sizeof text)) return false;
    return StoreValue(kHotkeyKey, kHotkeyValue, REG_SZ, text, static_cast<DWORD>(std::strlen(text) + 1));
}

bool IconHiddenByUser() { return StoredFlag(HKEY_CURRENT_USER, kTrayIconKey, kTrayIconHiddenValue) == 1; }

bool StoreIconHidden(bool hidden) {
    if (hidden) return StoreDword(kTrayIconKey, kTrayIconHiddenValue, 1);
    CRegistryKey key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kTrayIconKey, 0, KEY_SET_VALUE, key.Out()) != ERROR_SUCCESS) return true;
    LONG result = RegDeleteValueA(key.Get(), kTrayIconHiddenValue);
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

bool WindowsBrightnessChosen() {
    int own = StoredFlag(HKEY_CURRENT_USER, kPanelBrightnessKey, kPanelBrightnessValue);
    if (own >= 0) return own == 1;
    return StoredFlag(HKEY_LOCAL_MACHINE, kSetupBrightnessKey, kPanelBrightnessValue) == 1;
}

bool StoreWindowsBrightness(bool on) { return StoreDword(kPanelBrightnessKey, kPanelBrightnessValue, on ? 1 : 0); }

bool WindowsBrightnessOffered() { return SystemVersion().dwMajorVersion >= 6; }

StartupSwitch StartupSwitchState() {
    OSVERSIONINFOA version = SystemVersion();
    if (!StartupSwitchAvailable(version.dwMajorVersion, version.dwMinorVersion)) return StartupSwitch::BeforeWindows8;
    CRegistryKey run;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kStartupRunKey, 0, KEY_QUERY_VALUE, run.Out()) != ERROR_SUCCESS)
        return StartupSwitch::NoEntries;
    // The panel's entry decides, or the first companion's where the panel has none.
    const char* entry = nullptr;
    for (size_t i = 0; i < kStartupEntryCount && !entry; ++i)
        if (StartupEntryExists(run.Get(), kStartupEntryNames[i])) entry = kStartupEntryNames[i];
    if (!entry) return StartupSwitch::NoEntries;
    CRegistryKey approved;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, StartupApprovedKey(EntriesInThe32BitView()), 0, KEY_QUERY_VALUE,
                      approved.Out()) != ERROR_SUCCESS)
        return StartupSwitch::On;
    // Room for a longer record than Task Manager's: its first byte decides.
    BYTE record[64] = {};
    DWORD type = 0, size = sizeof record;
    if (RegQueryValueExA(approved.Get(), entry, nullptr, &type, record, &size) != ERROR_SUCCESS)
        return StartupSwitch::On;
    return StartupOnByRecord(record, size) ? StartupSwitch::On : StartupSwitch::Off;
}

bool StoreStartupOn(bool on) {
    CRegistryKey run;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kStartupRunKey, 0, KEY_QUERY_VALUE, run.Out()) != ERROR_SUCCESS) return false;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    uint8_t record[kStartupApprovedSize];
    StartupApprovedRecord(on, (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime, record);
    const char* key = StartupApprovedKey(EntriesInThe32BitView());
    bool stored = true, any = false;
    for (size_t i = 0; i < kStartupEntryCount; ++i) {
        if (!StartupEntryExists(run.Get(), kStartupEntryNames[i])) continue;
        any = true;
        stored = StoreValue(key, kStartupEntryNames[i], REG_BINARY, record, sizeof record) && stored;
    }
    return any && stored;
}
