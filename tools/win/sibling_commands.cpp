#include "tools/win/sibling_commands.h"

namespace {
const unsigned kPowerStepBase = 32968;
const unsigned kVistaPowerCommand = 2338;
// High Performance, Entertainment, Quiet Office, Battery Saving as steps:
// High, Game, Quiet Office, Battery Saving.
const int kStepOfVistaMode[5] = {-1, 2, 3, 5, 8};
}  // namespace

int PowerStepOfCommand(WPARAM wParam) {
    unsigned id = LOWORD(wParam);
    unsigned high = HIWORD(wParam);
    if (high == 0 && id > kPowerStepBase && id <= kPowerStepBase + 8) return static_cast<int>(id - kPowerStepBase);
    if (id == kVistaPowerCommand && high >= 1 && high <= 4) return kStepOfVistaMode[high];
    return -1;
}
