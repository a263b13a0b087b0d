#include "companions/power/power_commands.h"

#include <cstdio>

namespace {


const int kXpScheme[9] = {-1, 3, 0, 3, 2, 1, 2, 4, 5};

const VistaModeScheme kVistaSchemes[5] = {
    {},
    {kVistaModeSchemes[0], "High Performance Mode"},
    {kVistaModeSchemes[1], "Entertainment Mode"},
    {kVistaModeSchemes[2], "Quiet Office Mode"},
    {kVistaModeSchemes[3], "Battery Saving Mode"},
};

uint32_t LowWord(uint64_t wParam) { return static_cast<uint32_t>(wParam & 0xFFFF); }
uint32_t HighWord(uint64_t wParam) { return static_cast<uint32_t>((wParam >> 16) & 0xFFFF); }
// WPARAM is 64 bits wide on x86_64; a command uses only the low 32.
bool BeyondCommand(uint64_t wParam) { return (wParam >> 32) != 0; }

}  // namespace

bool operator==(const SchemeGuid& a, const SchemeGuid& b) {
    if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3) return false;
    for (int i = 0; i < 8; ++i)
        if (a.data4[i] != b.data4[i]) return false;
    return true;
}

PowerCommand DecodePowerManagerCommand(uint64_t wParam) {
    if (BeyondCommand(wParam)) return {PowerCommandKind::Unknown, 0};
    uint32_t id = LowWord(wParam);
    uint32_t high = HighWord(wParam);
    if (high == 0 && id > kXpPowerCommandBase && id <= kXpPowerCommandBase + 8)
        return {PowerCommandKind::XpStep, static_cast<int>(id - kXpPowerCommandBase)};
    if (id == kVistaPowerCommand && high >= 1 && high <= 4)
        return {PowerCommandKind::VistaMode, static_cast<int>(high)};
    return {PowerCommandKind::Unknown, 0};
}

int XpSchemeOfStep(int step) { return step >= 1 && step <= 8 ? kXpScheme[step] : -1; }

const VistaModeScheme* VistaSchemeOfMode(int mode) { return mode >= 1 && mode <= 4 ? &kVistaSchemes[mode] : nullptr; }

int StepOfVistaMode(int mode) { return mode >= 1 && mode <= 4 ? static_cast<int>(kOsdCodeOfVistaMode[mode - 1]) : -1; }

int OsdModeOfCommand(uint64_t wParam) {
    if (BeyondCommand(wParam) || LowWord(wParam) != kOsdCommand) return -1;
    for (int mode = 1; mode <= 4; ++mode)
        if (HighWord(wParam) == kOsdCodeOfVistaMode[mode - 1]) return mode;
    return -1;
}

int StepText(int step, char* text, int size) {
    if (!text || size <= 0) return -1;
    int length = std::snprintf(text, static_cast<size_t>(size), "%d", step);
    return length >= 0 && length < size ? length : -1;
}

int SchemesMadeStatus(const bool made[kVistaPowerModeCount]) {
    int status = kSchemesMadeStatus;
    for (int mode = 1; mode <= kVistaPowerModeCount; ++mode)
        if (made[mode - 1]) status |= 1 << (mode - 1);
    return status;
}
