// What the panel and the power manager agree on: the WM_COMMANDs that select
// a mode, the on-screen display's command, where the XP step is kept and the
// power schemes of the four Vista modes. The window names are in
// protocol/companion_names.h.
#pragma once
#include <cstdint>

// XP: wParam is this base + the step 1..8, the high word 0.
constexpr uint32_t kXpPowerCommandBase = 32968;
constexpr int kXpPowerStepCount = 8;
// Vista: this id in the low word, the mode 1..4 in the high word.
constexpr uint32_t kVistaPowerCommand = 2338;
constexpr int kVistaPowerModeCount = 4;

// To the on-screen display: this id in the low word, the step number of the
// Vista mode in the high word; lParam is the OSD's child control of the same
// number.
constexpr uint32_t kOsdCommand = 108;
constexpr int kOsdControlId = 108;
// The step of the same name as each Vista mode (High, Game, Quiet Office,
// Battery Saving), mode 1 first: the OSD's code, and the step the power
// manager keeps on Vista too.
constexpr uint32_t kOsdCodeOfVistaMode[kVistaPowerModeCount] = {2, 3, 5, 8};

// HKCU: the XP step as decimal text, written by the power manager.
constexpr char kPowerStepKey[] = "Software\\TORQUA";
constexpr char kPowerStepValue[] = "CurrentStep";

// "quellpad-power schemes", run by the setup, makes the missing schemes of
// the four modes and exits with this plus 1 << (mode - 1) for each scheme it
// made (16..31); 1 where the system cannot make schemes.
constexpr int kSchemesMadeStatus = 16;

// A power scheme's GUID, laid out as the system's GUID.
struct PowerSchemeGuid {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
};

// The power manager's four schemes, in mode order.
constexpr PowerSchemeGuid kVistaModeSchemes[kVistaPowerModeCount] = {
    {0x512A6AC6, 0xEFC1, 0x4441, {0x85, 0xC9, 0xCC, 0xCF, 0x29, 0xB6, 0x9C, 0xD2}},
    {0x78DFEB2F, 0xE5A8, 0x40DD, {0x80, 0xB5, 0xD3, 0x5C, 0x5D, 0xD3, 0x7A, 0x26}},
    {0x8833FF12, 0xFEEE, 0x4F7D, {0x8A, 0x41, 0xAF, 0x7D, 0xDA, 0x3A, 0xFA, 0xE6}},
    {0xDF011ED9, 0x9131, 0x49B9, {0x80, 0x90, 0x46, 0x96, 0x3C, 0xFB, 0x65, 0xCE}},
};
