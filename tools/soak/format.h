// Numbers as the scenario lines and the soak's reports write them.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace soak {

inline std::string N(int64_t value) { return std::to_string(value); }
inline std::string Hex(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace soak
