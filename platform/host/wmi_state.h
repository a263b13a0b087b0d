// The stand-in's WMI: what root\wmi holds about the display's brightness and
// how its calls behave. The simulation fills it; wmi.cpp answers the
// program's calls from it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace host {

// The calls that can be made to fail or to hang.
enum class WmiCall {
    Connect,  // IWbemLocator::ConnectServer
    Query,    // the WmiMonitorBrightness query (its enumerator's Next)
    Methods,  // the WmiMonitorBrightnessMethods query and the class's definition
    Set,      // WmiSetBrightness (its call result's status)
    Count
};

enum class WmiTrouble {
    None,
    Fails,  // the call answers WBEM_E_FAILED
    Hangs,  // no answer: a wait with a time limit runs out (the clock moves on by it)
};

struct WmiSystem {
    // One display with brightness control (both classes have its instance),
    // or none: every query then answers no instance, as on a machine whose
    // display offers none (and as Wine answers).
    bool monitorPresent = false;
    std::string instanceName = "DISPLAY\\QPD0776\\4&1f2e3d4c&0&UID265988_0";
    uint8_t currentBrightness = 100;  // percent
    std::vector<uint8_t> levels;      // WmiMonitorBrightness.Level, as reported
    WmiTrouble trouble[static_cast<int>(WmiCall::Count)] = {};

    uint32_t setCalls = 0;  // WmiSetBrightness calls that changed the display
};

WmiSystem& Wmi();
// Back to no display; objects, strings and arrays still held keep counting.
void ResetWmi();
// WMI objects, strings (BSTR) and arrays handed out or allocated and not yet
// released, freed or cleared.
int LiveWmiObjects();

}  // namespace host
