// The notebook's hot-key ACPI driver, device "\\.\VIVIVED": it evaluates the
// panel-level methods GPLV and SPLV of the firmware. A test can take it away,
// make every request fail, or have it answer crafted bytes.
#pragma once
#include <cstdint>
#include <vector>

namespace sim {

struct AcpiDevice {
    bool present = false;
    bool failing = false;  // DeviceIoControl fails
    uint32_t level = 0;    // the backlight level, 0..15
    bool answerCrafted = false;
    std::vector<uint8_t> answer;  // written to the output buffer as is, when crafted
    // The process's view of WOW64: whether kernel32 exports IsWow64Process
    // and what it answers.
    bool isWow64ProcessExported = true;
    bool wow64 = false;
    std::vector<std::vector<uint8_t>> requests;  // every request's input bytes, in order
};

AcpiDevice& TheAcpiDevice();

// The level changed outside the program (the hot-key service's own keys).
void SetBrightnessFromOutside(uint32_t level);

}  // namespace sim
