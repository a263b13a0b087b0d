// advapi32 stand-in: the registry calls, over the simulation's registry.
#include <cstring>
#include <map>

#include "platform/win32.h"
#include "sim/world_seam.h"

namespace {

struct OpenKey {
    std::string hive;
    std::string path;
};
std::map<HKEY, OpenKey> openKeys;
uintptr_t nextKey = 0x5000;

const sim::WorldPart registryHandles("registry-handles", [] { openKeys.clear(); });

bool Resolve(HKEY key, const char* subKey, OpenKey* out) {
    if (key == HKEY_CURRENT_USER) {
        *out = OpenKey{"HKCU", ""};
    } else if (key == HKEY_LOCAL_MACHINE) {
        *out = OpenKey{"HKLM", ""};
    } else {
        auto it = openKeys.find(key);
        if (it == openKeys.end()) return false;
        *out = it->second;
    }
    std::string sub = subKey ? subKey : "";
    if (!sub.empty()) out->path = out->path.empty() ? sub : out->path + "\\" + sub;
    return true;
}

std::string Name(const OpenKey& key, const char* value = nullptr) {
    std::string name = key.hive + "\\" + key.path;
    if (value) name += "\\" + std::string(value);
    return name;
}

HKEY NewHandle(const OpenKey& key) {
    HKEY handle = reinterpret_cast<HKEY>(nextKey += 4);
    openKeys[handle] = key;
    return handle;
}

std::string Bytes(const BYTE* data, DWORD size) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (DWORD i = 0; i < size && i < 64; ++i) {
        text += digits[data[i] >> 4];
        text += digits[data[i] & 15];
    }
    return text.empty() ? "-" : text;
}

}  // namespace

LONG RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
    OpenKey resolved;
    if (!result || !Resolve(key, subKey, &resolved)) return ERROR_INVALID_HANDLE;
    bool exists = resolved.path.empty() || sim::RegistryKeyExists(resolved.hive, resolved.path);
    sim::Trace("reg.open", "key=" + sim::Quote(Name(resolved)) + " result=" + (exists ? "ok" : "missing"));
    if (!exists) return ERROR_FILE_NOT_FOUND;
    *result = NewHandle(resolved);
    return ERROR_SUCCESS;
}

LONG RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
    OpenKey resolved;
    if (!result || !Resolve(key, subKey, &resolved)) return ERROR_INVALID_HANDLE;
    if (!resolved.path.empty()) sim::CreateRegistryKey(resolved.hive, resolved.path);
    sim::Trace("reg.create", "key=" + sim::Quote(Name(resolved)));
    *result = NewHandle(resolved);
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
    if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
    return openKeys.erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    OpenKey resolved;
    if (!Resolve(key, nullptr, &resolved)) return ERROR_INVALID_HANDLE;
    const sim::RegistryValue* value = sim::FindRegistryValue(resolved.hive, resolved.path, valueName ? valueName : "");
    std::string name = sim::Quote(Name(resolved, valueName ? valueName : ""));
    if (!value) {
        sim::Trace("reg.read", "value=" + name + " result=missing");
        return ERROR_FILE_NOT_FOUND;
    }
    DWORD size = static_cast<DWORD>(value->data.size());
    if (type) *type = value->type;
    LONG result = ERROR_SUCCESS;
    if (data) {
        if (!dataSize || *dataSize < size) {
            result = ERROR_MORE_DATA;
        } else if (size) {
            std::memcpy(data, value->data.data(), size);
        }
    }
    if (dataSize) *dataSize = size;
    sim::Trace("reg.read", "value=" + name + " type=" + std::to_string(value->type) + " size=" + std::to_string(size) +
                               " result=" + (result == ERROR_SUCCESS ? "ok" : "more-data"));
    return result;
}

LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
    OpenKey resolved;
    if (!Resolve(key, nullptr, &resolved)) return ERROR_INVALID_HANDLE;
    std::vector<uint8_t> bytes(data, data + (data ? dataSize : 0));
    sim::SetRegistryValue(resolved.hive, resolved.path, valueName ? valueName : "", type, bytes);
    sim::Trace("reg.write", "value=" + sim::Quote(Name(resolved, valueName ? valueName : "")) +
                                " type=" + std::to_string(type) + " data=" + Bytes(data, data ? dataSize : 0));
    return ERROR_SUCCESS;
}
