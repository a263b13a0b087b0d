#include "backends/acpi_request.h"

#include <cstring>

namespace {

void PutU16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void PutU32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint16_t GetU16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }

uint32_t GetU32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16) |
           (static_cast<uint32_t>(at[3]) << 24);
}

constexpr uint32_t kHeaderSize = 16;     // kind, method, argument count, argument bytes
constexpr uint32_t kFirstArgument = 12;  // after Signature, Length and Count
constexpr uint32_t kMinimumEntry = 8;    // an entry whose data is 4 bytes or fewer

void PutHeader(uint8_t* request, uint32_t kind, uint32_t method, uint32_t argumentCount, uint32_t argumentBytes) {
    PutU32(request + 0, kind);
    PutU32(request + 4, method);
    PutU32(request + 8, argumentCount);
    PutU32(request + 12, argumentBytes);
}

}  // namespace

uint32_t BuildEvaluateRequest(uint32_t method, uint8_t (&request)[kAcpiRequestMaxSize]) {
    std::memset(request, 0, sizeof request);
    PutHeader(request, kAcpiEvaluate, method, 0, 0);
    return kHeaderSize + 4;
}

void BuildIntegerArgument(uint32_t value, uint8_t (&entry)[kAcpiArgumentEntrySize]) {
    PutU16(entry + 0, 0);  // integer
    PutU16(entry + 2, 4);
    PutU32(entry + 4, value);
}

uint32_t BuildEvaluateWithIntegerRequest(uint32_t method, const uint8_t (&entry)[kAcpiArgumentEntrySize],
                                         bool inlineArgument, uint32_t entryAddress,
                                         uint8_t (&request)[kAcpiRequestMaxSize]) {
    std::memset(request, 0, sizeof request);
    PutHeader(request, kAcpiEvaluateWithInteger, method, 1, kAcpiArgumentEntrySize);
    if (inlineArgument) {
        std::memcpy(request + kHeaderSize, entry, kAcpiArgumentEntrySize);
        return kHeaderSize + kAcpiArgumentEntrySize;
    }
    PutU32(request + kHeaderSize, entryAddress);
    return kHeaderSize + 4;
}

bool FindOutputArgument(const uint8_t* output, uint32_t index, uint8_t* destination, uint32_t capacity) {
    if (index >= GetU32(output + 8)) return false;
    // 64-bit arithmetic: a DataLength near 0xFFFF must not wrap the offset.
    uint64_t offset = kFirstArgument;
    uint64_t length = 0;
    for (uint32_t i = 0;; ++i) {
        if (offset + 4 > kAcpiOutputSize) return false;
        uint64_t dataLength = GetU16(output + offset + 2);
        length = dataLength + 4 < kMinimumEntry ? kMinimumEntry : dataLength + 4;
        if (offset + length > kAcpiOutputSize) return false;
        if (i == index) break;
        offset += length;
    }
    if (length > capacity) return false;
    std::memcpy(destination, output + offset, static_cast<size_t>(length));
    return true;
}

uint32_t ArgumentInteger(const uint8_t* entry) { return GetU32(entry + 4); }
