// Windows' own display brightness as WMI offers it (root\wmi): whether the
// display has an instance, its current percentage and levels, and calls that
// fail or hang. The stand-in (platform/host/wmi.cpp) answers from it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// No instance (the default): queries answer none.
void SetWmiAbsent();
// An instance with the display at `percent` and these levels, as reported
// (any order, repeats kept).
void SetWmiPresent(uint8_t percent, const std::vector<uint8_t>& levels);
// The display's brightness changed outside the program (Windows' own slider).
void SetWmiBrightnessFromOutside(uint8_t percent);
// CALL is connect, query, methods or set; false for another word.
bool SetWmiTrouble(const std::string& call, bool hangs);
void ClearWmiTrouble();

bool WmiPresent();
uint8_t WmiBrightness();
std::vector<uint8_t> WmiLevels();  // as reported
uint32_t WmiSetCalls();
// WMI objects, strings and arrays the program holds.
int LiveWmiObjects();

}  // namespace sim
