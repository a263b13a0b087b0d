// The hot-key driver's answer is outside bytes: whatever they say, finding
// an argument must stay inside the 768-byte buffer and the copy area.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "backends/acpi_request.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Exactly the buffer size, so the sanitizer sees any read past it.
    uint8_t* output = new uint8_t[kAcpiOutputSize];
    std::memset(output, 0, kAcpiOutputSize);
    uint32_t index = 0;
    if (size >= 1) {
        index = data[0] & 0x7F;  // the first byte picks the entry; the rest is the answer
        std::memcpy(output, data + 1, size - 1 < kAcpiOutputSize ? size - 1 : kAcpiOutputSize);
    }
    uint8_t* area = new uint8_t[kAcpiArgumentArea];
    if (FindOutputArgument(output, index, area, kAcpiArgumentArea)) {
        volatile uint32_t value = ArgumentInteger(area);
        (void)value;
    }
    delete[] area;
    delete[] output;
    return 0;
}
