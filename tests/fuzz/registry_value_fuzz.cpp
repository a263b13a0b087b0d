// Registry values anyone can write, read the way the panel reads them: the
// parsers against plain references, then the whole read of "CurrentStep",
// "TINTARO_MODE" and "LastDispMode" through the stand-in's registry.
//
// Input: byte 0 picks the stored type and the hive of the colour value, the
// rest are the value's bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "backends/color_engine_link.h"
#include "backends/power_manager_link.h"
#include "backends/registry_value.h"
#include "backends/resolution.h"
#include "panel/row_backends.h"
#include "shell/shell_globals.h"
#include "sim/registry_store.h"
#include "sim/siblings.h"
#include "sim/trace.h"
#include "sim/world.h"

namespace {

void Check(bool holds) {
    if (!holds) __builtin_trap();
}

int32_t ReferenceStep(const uint8_t* bytes, size_t size) {
    char text[kStepTextSize + 1] = {};
    std::memcpy(text, bytes, size < kStepTextSize ? size : kStepTextSize);
    long value = std::strtol(text, nullptr, 10);  // 16 digits fit a long
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

uint32_t ReferenceDword(const uint8_t* bytes, size_t size) {
    uint8_t padded[4] = {};
    std::memcpy(padded, bytes, size < 4 ? size : 4);
    return static_cast<uint32_t>(padded[0]) | static_cast<uint32_t>(padded[1]) << 8 |
           static_cast<uint32_t>(padded[2]) << 16 | static_cast<uint32_t>(padded[3]) << 24;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sim::ResetWorld();
    sim::SetTraceMuted(true);
    sim::TheWorld().colorEngineRunning = true;
    sim::RunWorldStartHooks();
    vistaMode = 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t selector = data[0];
    // The value's bytes in a block of exactly their size, so that a read past
    // them is caught.
    std::vector<uint8_t> value(data + 1, data + size);
    uint8_t* bytes = value.empty() ? nullptr : static_cast<uint8_t*>(std::malloc(value.size()));
    if (bytes) std::memcpy(bytes, value.data(), value.size());

    int32_t step = IntegerFromStepText(bytes, value.size());
    Check(step == (bytes ? ReferenceStep(bytes, value.size()) : 0));
    Check(PowerModeOfStep(step) <= 8);
    Check(DwordFromRegistryBytes(bytes, value.size()) == (bytes ? ReferenceDword(bytes, value.size()) : 0));
    std::free(bytes);

    // The same bytes as the stored values.
    sim::Registry& registry = sim::TheRegistry();
    registry.Clear();
    sim::TheSiblings().colorCommands.clear();
    uint32_t type = selector & 7;
    registry.SetValue("HKCU", "Software\\TORQUA", "CurrentStep", type, value);
    registry.SetValue(selector & 8 ? "HKLM" : "HKCU", "Software\\ZEL0100", "TINTARO_MODE", type, value);
    registry.SetValue("HKCU", "Software\\Brivanta", "LastDispMode", type, value);

    PanelState state;
    state.powerMode = 99;
    if (ReadPowerMode(state)) {
        Check(value.size() <= kStepTextSize);
        Check(state.powerMode <= 8);
    } else {
        Check(value.size() > kStepTextSize && state.powerMode == 99);
    }

    state.colorMode = 0;
    if (ReadColorMode(state)) {
        Check(value.size() <= kRegistryDwordSize);
        SendColorMode(state);
        // Only a preset the engine knows ever reaches it.
        Check(sim::TheSiblings().colorCommands.size() == (IsColorPreset(state.colorMode) ? 1u : 0u));
    }

    int32_t last = ReadLastResolution();
    Check(last == -1 || (last >= 1 && last <= 3));
    state.resolutionMode = static_cast<uint32_t>(value.size() >= 4 ? ReferenceDword(value.data(), 4) : 0);
    if (!FindResolutionMode(state.resolutionMode)) Check(ApplyResolution(state) == 0);
    return 0;
}
