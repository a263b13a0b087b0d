// The brightness row through Windows' own display brightness: WMI namespace
// root\wmi, class WmiMonitorBrightness (the current percentage and the
// levels the display offers) and WmiMonitorBrightnessMethods
// (WmiSetBrightness). Used only where the hot-key ACPI device is missing
// (backends/brightness.cpp decides).
#pragma once
#include <cstdint>
#include <vector>

#include "backends/brightness.h"
#include "platform/win32.h"

// How long one WMI call may take before the row gives up on WMI for the run:
// longer at start-up (the panel is still hidden and the WMI service may be
// starting with the session), short while the panel is in use.
constexpr LONG kWmiStartupTimeoutMs = 5000;
constexpr LONG kWmiCallTimeoutMs = 1000;

class CWmiBrightness final : public IBrightness {
public:
    // Connects, finds the display's instance, its levels and the method's
    // parameters. False (everything released) when any of it is missing.
    bool Open();
    bool GetLevel(uint32_t& level) override;
    bool SetLevel(uint32_t level) override;
    bool Available() const override { return services != nullptr; }
    void Close() override;

private:
    // Finds the instance of `className` named like the display's
    // (InstanceName), or the first when no name is known yet.
    IWbemClassObject* FindInstance(const char16_t* className, LONG timeout);
    bool ReadMonitor(LONG timeout);
    bool ReadSetMethod(LONG timeout);

    IWbemServices* services = nullptr;
    IWbemClassObject* setParameters = nullptr;  // WmiSetBrightness's in-parameters, spawned for each call
    BSTR instanceName = nullptr;                // the display's WmiMonitorBrightness.InstanceName
    BSTR methodsPath = nullptr;                 // __PATH of its WmiMonitorBrightnessMethods
    std::vector<uint8_t> levels;                // ordered, each once
    int32_t lastLevel = -1;                     // the panel level last set or read
};

extern CWmiBrightness wmiBrightness;
