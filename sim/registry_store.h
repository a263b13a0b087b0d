// The notebook's registry contents (HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE),
// kept by the simulation; the stand-in's Reg* calls read and write them
// through world_seam.h.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sim/world_seam.h"

namespace sim {

struct RegistryKey {
    std::map<std::string, RegistryValue> values;  // by lower-case name
};

class Registry {
public:
    // Hive "HKCU" or "HKLM"; key paths compare without case.
    RegistryKey* FindKey(const std::string& hive, const std::string& path);
    RegistryKey& CreateKey(const std::string& hive, const std::string& path);
    void SetValue(const std::string& hive, const std::string& path, const std::string& name, uint32_t type,
                  std::vector<uint8_t> data);
    void SetDword(const std::string& hive, const std::string& path, const std::string& name, uint32_t value);
    void SetString(const std::string& hive, const std::string& path, const std::string& name, const std::string& text);
    const RegistryValue* GetValue(const std::string& hive, const std::string& path, const std::string& name);
    bool DeleteValue(const std::string& hive, const std::string& path, const std::string& name);
    void Clear();

    // A plain text form, one value a line: HIVE\path\name TYPE HEXBYTES.
    bool Save(const std::string& file) const;
    bool Load(const std::string& file);

private:
    std::map<std::string, RegistryKey> keys;  // "HKCU\software\brivanta"
};

Registry& TheRegistry();

}  // namespace sim
