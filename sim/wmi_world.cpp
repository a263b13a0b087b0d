#include "sim/wmi_world.h"

#include "platform/host/host_seam.h"
#include "sim/trace.h"
#include "sim/world.h"

namespace sim {
namespace {

const WorldPart wmiReset("wmi", [] { host::ResetWmi(); });

struct CallName {
    const char* name;
    host::WmiCall call;
};
const CallName kCalls[] = {{"connect", host::WmiCall::Connect},
                           {"query", host::WmiCall::Query},
                           {"methods", host::WmiCall::Methods},
                           {"set", host::WmiCall::Set}};

}  // namespace

void SetWmiAbsent() { host::Wmi().monitorPresent = false; }

void SetWmiPresent(uint8_t percent, const std::vector<uint8_t>& levels) {
    host::WmiSystem& wmi = host::Wmi();
    wmi.monitorPresent = true;
    wmi.currentBrightness = percent;
    wmi.levels = levels;
}

void SetWmiBrightnessFromOutside(uint8_t percent) {
    host::Wmi().currentBrightness = percent;
    Trace("wmi.brightness", "percent=" + std::to_string(percent));
}

bool SetWmiTrouble(const std::string& call, bool hangs) {
    for (const CallName& known : kCalls)
        if (call == known.name) {
            host::Wmi().trouble[static_cast<int>(known.call)] = hangs ? host::WmiTrouble::Hangs
                                                                      : host::WmiTrouble::Fails;
            return true;
        }
    return false;
}

void ClearWmiTrouble() {
    for (host::WmiTrouble& trouble : host::Wmi().trouble) trouble = host::WmiTrouble::None;
}

bool WmiPresent() { return host::Wmi().monitorPresent; }
uint8_t WmiBrightness() { return host::Wmi().currentBrightness; }
std::vector<uint8_t> WmiLevels() { return host::Wmi().levels; }
uint32_t WmiSetCalls() { return host::Wmi().setCalls; }
int LiveWmiObjects() { return host::LiveWmiObjects(); }

}  // namespace sim
