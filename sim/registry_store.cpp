#include "sim/registry_store.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "sim/world.h"

namespace sim {
namespace {
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
std::string KeyName(const std::string& hive, const std::string& path) { return hive + "\\" + Lower(path); }

const WorldPart registryReset("registry", [] { TheRegistry().Clear(); });
}  // namespace

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

RegistryKey* Registry::FindKey(const std::string& hive, const std::string& path) {
    auto it = keys.find(KeyName(hive, path));
    return it == keys.end() ? nullptr : &it->second;
}

RegistryKey& Registry::CreateKey(const std::string& hive, const std::string& path) { return keys[KeyName(hive, path)]; }

void Registry::SetValue(const std::string& hive, const std::string& path, const std::string& name, uint32_t type,
                        std::vector<uint8_t> data) {
    CreateKey(hive, path).values[Lower(name)] = RegistryValue{type, std::move(data)};
}

void Registry::SetDword(const std::string& hive, const std::string& path, const std::string& name, uint32_t value) {
    SetValue(hive, path, name, 4,
             {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
              static_cast<uint8_t>(value >> 24)});
}

void Registry::SetString(const std::string& hive, const std::string& path, const std::string& name,
                         const std::string& text) {
    std::vector<uint8_t> data(text.begin(), text.end());
    data.push_back(0);
    SetValue(hive, path, name, 1, std::move(data));
}

const RegistryValue* Registry::GetValue(const std::string& hive, const std::string& path, const std::string& name) {
    RegistryKey* key = FindKey(hive, path);
    if (!key) return nullptr;
    auto it = key->values.find(Lower(name));
    return it == key->values.end() ? nullptr : &it->second;
}

bool Registry::DeleteValue(const std::string& hive, const std::string& path, const std::string& name) {
    RegistryKey* key = FindKey(hive, path);
    return key && key->values.erase(Lower(name)) > 0;
}

void Registry::Clear() { keys.clear(); }

bool Registry::Save(const std::string& file) const {
    std::ofstream out(file);
    if (!out) return false;
    for (const auto& key : keys) {
        if (key.second.values.empty()) out << key.first << "\n";
        for (const auto& value : key.second.values) {
            out << key.first << "\\" << value.first << " " << value.second.type << " ";
            static const char digits[] = "0123456789abcdef";
            for (uint8_t byte : value.second.data) out << digits[byte >> 4] << digits[byte & 15];
            out << "\n";
        }
    }
    return static_cast<bool>(out);
}

bool Registry::Load(const std::string& file) {
    std::ifstream in(file);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name, hex;
        uint32_t type = 0;
        if (!(fields >> name)) continue;
        if (!(fields >> type)) {
            size_t slash = name.find('\\');
            if (slash != std::string::npos) CreateKey(name.substr(0, slash), name.substr(slash + 1));
            continue;
        }
        fields >> hex;
        size_t hiveEnd = name.find('\\');
        size_t valueStart = name.rfind('\\');
        if (hiveEnd == std::string::npos || valueStart == hiveEnd) return false;
        std::vector<uint8_t> data;
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            data.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        SetValue(name.substr(0, hiveEnd), name.substr(hiveEnd + 1, valueStart - hiveEnd - 1),
                 name.substr(valueStart + 1), type, std::move(data));
    }
    return true;
}

bool RegistryKeyExists(const std::string& hive, const std::string& path) {
    return TheRegistry().FindKey(hive, path) != nullptr;
}

void CreateRegistryKey(const std::string& hive, const std::string& path) { TheRegistry().CreateKey(hive, path); }

const RegistryValue* FindRegistryValue(const std::string& hive, const std::string& path, const std::string& name) {
    return TheRegistry().GetValue(hive, path, name);
}

void SetRegistryValue(const std::string& hive, const std::string& path, const std::string& name, uint32_t type,
                      std::vector<uint8_t> data) {
    TheRegistry().SetValue(hive, path, name, type, std::move(data));
}

}  // namespace sim
