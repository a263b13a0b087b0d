// A powrprof.dll for the Wine run only, never shipped: Wine's own answers
// PowerSetActiveScheme with success and changes nothing, fails
// PowerGetActiveScheme and lacks the scheme-making calls. This one keeps the
// power schemes where Windows keeps them, in HKLM
// "SYSTEM\CurrentControlSet\Control\Power\User\PowerSchemes": the active
// scheme's GUID in "ActivePowerScheme", every scheme made as a subkey named
// by its GUID with its "FriendlyName", a setting written to a scheme as its
// subkey "SUBGROUP\SETTING" with "ACSettingIndex" and "DCSettingIndex". A
// copy takes its source's written settings. The power-mode overlays the
// calls of Windows 10 and 11 set are kept in "ActiveOverlayAcPowerScheme"
// and "ActiveOverlayDcPowerScheme" (PowerSetActiveOverlayScheme sets the one
// of the power source the machine runs on). The system's three schemes
// (Balanced, High performance, Power saver) exist unless "TestSystemSchemes"
// there lists the GUIDs of those that do, as on a machine that ships
// Balanced alone; Balanced is active at first.
// The XP call keeps its scheme index in HKCU "Control Panel\PowerCfg"
// "CurrentPowerPolicy", as XP does. The setup's calls are here too: a scheme
// it made is deleted again with PowerDeleteScheme.
//
// Wine loads it in place of its own only when told to
// (WINEDLLOVERRIDES=powrprof=n,b) and when it lies where the system's is.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/scoped_owners.h"
#include "platform/win32.h"

#include <shlwapi.h>

namespace {

const char kSchemesKey[] = "SYSTEM\\CurrentControlSet\\Control\\Power\\User\\PowerSchemes";
const char kActiveValue[] = "ActivePowerScheme";
const char kNameValue[] = "FriendlyName";
const char kSystemSchemesValue[] = "TestSystemSchemes";
const char kAcOverlayValue[] = "ActiveOverlayAcPowerScheme";
const char kDcOverlayValue[] = "ActiveOverlayDcPowerScheme";

// The three overlays: best power efficiency, balanced (all zeros), best
// performance.
const GUID kOverlays[] = {
    {0x961CC777, 0x2547, 0x4F9D, {0x81, 0x74, 0x7D, 0x86, 0x18, 0x1B, 0x8A, 0x7A}},
    {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
    {0xDED574B5, 0x45A0, 0x4F42, {0x87, 0x37, 0x46, 0x34, 0x5C, 0x09, 0xC2, 0x38}},
};

struct BuiltInScheme {
    GUID guid;
    const wchar_t* name;
};
const BuiltInScheme kBuiltIn[] = {
    {{0x381B4222, 0xF694, 0x41F0, {0x96, 0x85, 0xFF, 0x5B, 0xB2, 0x60, 0xDF, 0x2E}}, L"Balanced"},
    {{0x8C5E7FDA, 0xE8BF, 0x4A96, {0x9A, 0x85, 0xA6, 0xE2, 0x3A, 0x8C, 0x63, 0x5C}}, L"High performance"},
    {{0xA1841308, 0x3541, 0x4FAB, {0xBC, 0x81, 0xF7, 0x15, 0x56, 0xF2, 0x0B, 0x4A}}, L"Power saver"},
};

// GUIDs as Windows writes them there: lower case, no braces.
void GuidText(const GUID& guid, char text[37]) {
    std::snprintf(text, 37, "%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", static_cast<unsigned long>(guid.Data1),
                  guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4],
                  guid.Data4[5], guid.Data4[6], guid.Data4[7]);
}

bool HexDigits(const char* text, int count, unsigned long* value) {
    *value = 0;
    for (int i = 0; i < count; ++i) {
        char c = text[i];
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0) return false;
        *value = *value << 4 | static_cast<unsigned long>(digit);
    }
    return true;
}

bool ParseGuid(const char* text, GUID* guid) {
    if (std::strlen(text) != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return false;
    unsigned long part;
    if (!HexDigits(text, 8, &part)) return false;
    guid->Data1 = part;
    if (!HexDigits(text + 9, 4, &part)) return false;
    guid->Data2 = static_cast<unsigned short>(part);
    if (!HexDigits(text + 14, 4, &part)) return false;
    guid->Data3 = static_cast<unsigned short>(part);
    const int offsets[8] = {19, 21, 24, 26, 28, 30, 32, 34};
    for (int i = 0; i < 8; ++i) {
        if (!HexDigits(text + offsets[i], 2, &part)) return false;
        guid->Data4[i] = static_cast<unsigned char>(part);
    }
    return true;
}

LONG OpenSchemes(CRegistryKey& key) {
    return RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSchemesKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Out(), nullptr);
}

// A system scheme, whether or not this machine has it.
const BuiltInScheme* FindBuiltIn(const GUID& guid) {
    for (const BuiltInScheme& scheme : kBuiltIn)
        if (IsEqualGUID(scheme.guid, guid)) return &scheme;
    return nullptr;
}

bool BuiltInPresent(const GUID& guid) {
    CRegistryKey schemes;
    char list[512] = {};
    DWORD size = sizeof list - 1;
    if (OpenSchemes(schemes) != ERROR_SUCCESS ||
        RegQueryValueExA(schemes.Get(), kSystemSchemesValue, nullptr, nullptr, reinterpret_cast<BYTE*>(list), &size) !=
            ERROR_SUCCESS)
        return true;
    char text[37];
    GuidText(guid, text);
    for (char* c = list; *c; ++c) *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    return std::strstr(list, text) != nullptr;
}

// The scheme's own key, when it was made here.
LONG OpenScheme(const GUID& guid, bool create, CRegistryKey& key) {
    CRegistryKey schemes;
    LONG result = OpenSchemes(schemes);
    if (result != ERROR_SUCCESS) return result;
    char name[37];
    GuidText(guid, name);
    return create ? RegCreateKeyExA(schemes.Get(), name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Out(), nullptr)
                  : RegOpenKeyExA(schemes.Get(), name, 0, KEY_ALL_ACCESS, key.Out());
}

bool SchemeExists(const GUID& guid) {
    if (FindBuiltIn(guid)) return BuiltInPresent(guid);
    CRegistryKey key;
    return OpenScheme(guid, false, key) == ERROR_SUCCESS;
}

// "SUBGROUP\SETTING", lower case.
void SettingPath(const GUID& subgroup, const GUID& setting, char path[80]) {
    char group[37], name[37];
    GuidText(subgroup, group);
    GuidText(setting, name);
    std::snprintf(path, 80, "%s\\%s", group, name);
}

DWORD WriteValueIndex(const GUID* scheme, const GUID* subgroup, const GUID* setting, const char* value, DWORD index) {
    if (!scheme || !subgroup || !setting) return ERROR_INVALID_PARAMETER;
    if (!SchemeExists(*scheme)) return ERROR_FILE_NOT_FOUND;
    CRegistryKey key;
    LONG result = OpenScheme(*scheme, true, key);
    if (result != ERROR_SUCCESS) return static_cast<DWORD>(result);
    char path[80];
    SettingPath(*subgroup, *setting, path);
    CRegistryKey settingKey;
    result = RegCreateKeyExA(key.Get(), path, 0, nullptr, 0, KEY_SET_VALUE, nullptr, settingKey.Out(), nullptr);
    if (result != ERROR_SUCCESS) return static_cast<DWORD>(result);
    return static_cast<DWORD>(
        RegSetValueExA(settingKey.Get(), value, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&index), sizeof index));
}

// The scheme's own value, else the one of the scheme it is a copy of.
DWORD ReadValueIndex(const GUID* scheme, const GUID* subgroup, const GUID* setting, const char* value, DWORD* index) {
    if (!scheme || !subgroup || !setting || !index) return ERROR_INVALID_PARAMETER;
    if (!SchemeExists(*scheme)) return ERROR_FILE_NOT_FOUND;
    char path[80];
    SettingPath(*subgroup, *setting, path);
    GUID current = *scheme;
    for (int depth = 0; depth < 8; ++depth) {
        CRegistryKey key;
        if (OpenScheme(current, false, key) != ERROR_SUCCESS) break;
        CRegistryKey settingKey;
        DWORD size = sizeof *index;
        if (RegOpenKeyExA(key.Get(), path, 0, KEY_QUERY_VALUE, settingKey.Out()) == ERROR_SUCCESS &&
            RegQueryValueExA(settingKey.Get(), value, nullptr, nullptr, reinterpret_cast<BYTE*>(index), &size) ==
                ERROR_SUCCESS)
            return ERROR_SUCCESS;
        char source[40] = {};
        size = sizeof source - 1;
        if (RegQueryValueExA(key.Get(), "DuplicateOf", nullptr, nullptr, reinterpret_cast<BYTE*>(source), &size) !=
                ERROR_SUCCESS ||
            !ParseGuid(source, &current))
            break;
    }
    return ERROR_FILE_NOT_FOUND;
}

bool IsOverlay(const GUID& overlay) {
    for (const GUID& known : kOverlays)
        if (IsEqualGUID(known, overlay)) return true;
    return false;
}

DWORD StoreOverlay(const char* value, const GUID& overlay) {
    if (!IsOverlay(overlay)) return ERROR_INVALID_PARAMETER;
    CRegistryKey schemes;
    LONG result = OpenSchemes(schemes);
    if (result != ERROR_SUCCESS) return static_cast<DWORD>(result);
    char text[37];
    GuidText(overlay, text);
    return static_cast<DWORD>(
        RegSetValueExA(schemes.Get(), value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text));
}

GUID* NewGuid(const GUID& value) {
    GUID* guid = static_cast<GUID*>(LocalAlloc(LMEM_FIXED, sizeof(GUID)));
    if (guid) *guid = value;
    return guid;
}

}  // namespace

extern "C" {

DWORD WINAPI PowerGetActiveScheme(HKEY, GUID** active) {
    if (!active) return ERROR_INVALID_PARAMETER;
    GUID current = kBuiltIn[0].guid;
    CRegistryKey schemes;
    if (OpenSchemes(schemes) == ERROR_SUCCESS) {
        char text[40] = {};
        DWORD size = sizeof text - 1;
        DWORD type = 0;
        GUID stored;
        if (RegQueryValueExA(schemes.Get(), kActiveValue, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) ==
                ERROR_SUCCESS &&
            type == REG_SZ && ParseGuid(text, &stored))
            current = stored;
    }
    *active = NewGuid(current);
    return *active ? ERROR_SUCCESS : ERROR_NOT_ENOUGH_MEMORY;
}

DWORD WINAPI PowerSetActiveScheme(HKEY, const GUID* scheme) {
    if (!scheme) return ERROR_INVALID_PARAMETER;
    if (!SchemeExists(*scheme)) return ERROR_FILE_NOT_FOUND;
    CRegistryKey schemes;
    LONG result = OpenSchemes(schemes);
    if (result != ERROR_SUCCESS) return static_cast<DWORD>(result);
    char text[37];
    GuidText(*scheme, text);
    result = RegSetValueExA(schemes.Get(), kActiveValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
    return static_cast<DWORD>(result);
}

// Only with the new scheme's GUID given: nothing here makes GUIDs.
DWORD WINAPI PowerDuplicateScheme(HKEY, const GUID* source, GUID** destination) {
    if (!source || !destination || !*destination) return ERROR_INVALID_PARAMETER;
    if (!SchemeExists(*source)) return ERROR_FILE_NOT_FOUND;
    if (SchemeExists(**destination)) return ERROR_ALREADY_EXISTS;
    CRegistryKey key;
    LONG result = OpenScheme(**destination, true, key);
    if (result != ERROR_SUCCESS) return static_cast<DWORD>(result);
    // The copy starts with every setting written to its source.
    CRegistryKey sourceKey;
    if (OpenScheme(*source, false, sourceKey) == ERROR_SUCCESS) SHCopyKeyA(sourceKey.Get(), nullptr, key.Get(), 0);
    char text[37];
    GuidText(*source, text);
    RegSetValueExA(key.Get(), "DuplicateOf", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
    return ERROR_SUCCESS;
}

// A scheme's own name only (no subgroup, no setting).
DWORD WINAPI PowerReadFriendlyName(HKEY, const GUID* scheme, const GUID* subgroup, const GUID* setting, UCHAR* buffer,
                                   DWORD* size) {
    if (!scheme || subgroup || setting || !size) return ERROR_INVALID_PARAMETER;
    if (!SchemeExists(*scheme)) return ERROR_FILE_NOT_FOUND;
    BYTE name[512] = {};
    DWORD length = 0;
    CRegistryKey key;
    if (OpenScheme(*scheme, false, key) == ERROR_SUCCESS) {
        length = sizeof name;
        if (RegQueryValueExA(key.Get(), kNameValue, nullptr, nullptr, name, &length) != ERROR_SUCCESS) length = 0;
    }
    if (length == 0) {
        const BuiltInScheme* builtIn = FindBuiltIn(*scheme);
        const wchar_t* text = builtIn ? builtIn->name : L"";
        length = static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t));
        std::memcpy(name, text, length);
    }
    if (!buffer) {
        *size = length;
        return ERROR_SUCCESS;
    }
    if (*size < length) {
        *size = length;
        return ERROR_MORE_DATA;
    }
    std::memcpy(buffer, name, length);
    *size = length;
    return ERROR_SUCCESS;
}

DWORD WINAPI PowerWriteFriendlyName(HKEY, const GUID* scheme, const GUID* subgroup, const GUID* setting, UCHAR* buffer,
                                    DWORD size) {
    if (!scheme || subgroup || setting || !buffer || size > 512) return ERROR_INVALID_PARAMETER;
    if (!SchemeExists(*scheme)) return ERROR_FILE_NOT_FOUND;
    CRegistryKey key;
    LONG result = OpenScheme(*scheme, true, key);
    if (result != ERROR_SUCCESS) return static_cast<DWORD>(result);
    result = RegSetValueExA(key.Get(), kNameValue, 0, REG_BINARY, buffer, size);
    return static_cast<DWORD>(result);
}

// As on Windows, neither a system scheme nor the active one can go.
DWORD WINAPI PowerDeleteScheme(HKEY, const GUID* scheme) {
    if (!scheme) return ERROR_INVALID_PARAMETER;
    if (FindBuiltIn(*scheme)) return ERROR_ACCESS_DENIED;
    if (!SchemeExists(*scheme)) return ERROR_FILE_NOT_FOUND;
    GUID* active = nullptr;
    if (PowerGetActiveScheme(nullptr, &active) == ERROR_SUCCESS) {
        bool isActive = IsEqualGUID(*active, *scheme);
        LocalFree(active);
        if (isActive) return ERROR_ACCESS_DENIED;
    }
    CRegistryKey schemes;
    LONG result = OpenSchemes(schemes);
    if (result != ERROR_SUCCESS) return static_cast<DWORD>(result);
    char name[37];
    GuidText(*scheme, name);
    // With the settings written to it.
    result = static_cast<LONG>(SHDeleteKeyA(schemes.Get(), name));
    return static_cast<DWORD>(result);
}

DWORD WINAPI PowerWriteACValueIndex(HKEY, const GUID* scheme, const GUID* subgroup, const GUID* setting, DWORD index) {
    return WriteValueIndex(scheme, subgroup, setting, "ACSettingIndex", index);
}

DWORD WINAPI PowerWriteDCValueIndex(HKEY, const GUID* scheme, const GUID* subgroup, const GUID* setting, DWORD index) {
    return WriteValueIndex(scheme, subgroup, setting, "DCSettingIndex", index);
}

DWORD WINAPI PowerReadACValueIndex(HKEY, const GUID* scheme, const GUID* subgroup, const GUID* setting, DWORD* index) {
    return ReadValueIndex(scheme, subgroup, setting, "ACSettingIndex", index);
}

DWORD WINAPI PowerReadDCValueIndex(HKEY, const GUID* scheme, const GUID* subgroup, const GUID* setting, DWORD* index) {
    return ReadValueIndex(scheme, subgroup, setting, "DCSettingIndex", index);
}

// Windows 10's call: the overlay of the power source the machine runs on.
DWORD WINAPI PowerSetActiveOverlayScheme(GUID overlay) {
    SYSTEM_POWER_STATUS status;
    bool battery = GetSystemPowerStatus(&status) && status.ACLineStatus == 0;
    return StoreOverlay(battery ? kDcOverlayValue : kAcOverlayValue, overlay);
}

DWORD WINAPI PowerSetUserConfiguredACPowerMode(const GUID* mode) {
    return mode ? StoreOverlay(kAcOverlayValue, *mode) : ERROR_INVALID_PARAMETER;
}

DWORD WINAPI PowerSetUserConfiguredDCPowerMode(const GUID* mode) {
    return mode ? StoreOverlay(kDcOverlayValue, *mode) : ERROR_INVALID_PARAMETER;
}

BOOLEAN WINAPI GetActivePwrScheme(UINT* scheme) {
    if (!scheme) return FALSE;
    CRegistryKey key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\PowerCfg", 0, KEY_READ, key.Out()) != ERROR_SUCCESS)
        return FALSE;
    char text[16] = {};
    DWORD size = sizeof text - 1;
    LONG result =
        RegQueryValueExA(key.Get(), "CurrentPowerPolicy", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
    if (result != ERROR_SUCCESS) return FALSE;
    *scheme = static_cast<UINT>(std::strtoul(text, nullptr, 10));
    return TRUE;
}

// XP's six schemes, 0..5.
BOOLEAN WINAPI SetActivePwrScheme(UINT scheme, void*, void*) {
    if (scheme > 5) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    CRegistryKey key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\PowerCfg", 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Out(),
                        nullptr) != ERROR_SUCCESS)
        return FALSE;
    char text[16];
    int length = std::snprintf(text, sizeof text, "%u", scheme);
    LONG result = RegSetValueExA(key.Get(), "CurrentPowerPolicy", 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                                 static_cast<DWORD>(length + 1));
    return result == ERROR_SUCCESS;
}

}  // extern "C"
