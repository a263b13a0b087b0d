#include "companions/hotkey/startup_approval.h"

#include <cstring>

namespace {
const uint8_t kOn = 2;
const uint8_t kOff = 3;
}  // namespace

// As installer/quellpad.nsi names them in its Run key.
const char* const kStartupEntryNames[] = {"Quellpad", "Quellpad hot-key service", "Quellpad colour engine",
                                          "Quellpad power manager"};
const size_t kStartupEntryCount = sizeof kStartupEntryNames / sizeof kStartupEntryNames[0];

void StartupApprovedRecord(bool on, uint64_t turnedOffAt, uint8_t record[kStartupApprovedSize]) {
    std::memset(record, 0, kStartupApprovedSize);
    record[0] = on ? kOn : kOff;
    if (on) return;
    for (int i = 0; i < 8; ++i) record[4 + i] = static_cast<uint8_t>(turnedOffAt >> (8 * i));
}

bool StartupOnByRecord(const uint8_t* record, size_t size) {
    if (size == 0 || !record) return true;
    return (record[0] & 1) == 0;
}

const char* StartupApprovedKey(bool entriesInThe32BitView) {
    return entriesInThe32BitView ? "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run32"
                                 : "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
}

bool StartupSwitchAvailable(uint32_t majorVersion, uint32_t minorVersion) {
    return majorVersion > 6 || (majorVersion == 6 && minorVersion >= 2);
}
