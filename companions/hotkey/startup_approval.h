// "Start Quellpad when I sign in": the setup's Start-up entries are the
// machine's (HKEY_LOCAL_MACHINE ...\Run), and from Windows 8 on each user can
// turn such an entry off for their own account, as the Startup page of Task
// Manager does, with a value of the entry's name under HKEY_CURRENT_USER
// ...\Explorer\StartupApproved. A pure part, built on the host too: the
// record that value holds, its key, and the entries it is written for.
#pragma once
#include <cstddef>
#include <cstdint>

// The record: 12 bytes, the first 2 while the entry is on and 3 once it is
// turned off (an odd first byte reads as off), then zeros, or once turned off
// the FILETIME of that moment in bytes 4..11, low byte first. No value at all
// is on. Described in Task Manager's own terms in
// https://docs.rs/crate/nimbo/latest/source/src/platform/windows/app/autostart.rs
// ("2 on, 3 off", the first byte odd when turned off) and
// https://codewinoptimizer.com/docs/startup ("byte 0x02 = enabled, 0x03 =
// disabled", the bytes Task Manager writes); the twelve bytes and the time
// as traced from Task Manager in superuser.com question 1766797.
constexpr size_t kStartupApprovedSize = 12;
void StartupApprovedRecord(bool on, uint64_t turnedOffAt, uint8_t record[kStartupApprovedSize]);
// SIZE 0 (no value): on.
bool StartupOnByRecord(const uint8_t* record, size_t size);

// The key for the entries of the registry's 64-bit view ("Run") or of its
// 32-bit view on 64-bit Windows ("Run32"), where the shipped 32-bit setup
// writes them: the view a program sees is its own, so a 32-bit program under
// WOW64 asks for the second.
const char* StartupApprovedKey(bool entriesInThe32BitView);
constexpr char kStartupRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Windows 8 (6.2) and later honour the per-user switch.
bool StartupSwitchAvailable(uint32_t majorVersion, uint32_t minorVersion);

// The setup's Start-up entries, the panel's first: the switch turns all that
// exist on or off together, and reads as the panel's.
extern const char* const kStartupEntryNames[];
extern const size_t kStartupEntryCount;
