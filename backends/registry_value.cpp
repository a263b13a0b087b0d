#include "backends/registry_value.h"

uint32_t DwordFromRegistryBytes(const uint8_t* bytes, size_t size) {
    if (!bytes) return 0;
    if (size > kRegistryDwordSize) size = kRegistryDwordSize;
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i) value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return value;
}

namespace {
bool IsBlank(uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }
}  // namespace

int32_t IntegerFromStepText(const uint8_t* bytes, size_t size) {
    if (!bytes) return 0;
    if (size > kStepTextSize) size = kStepTextSize;
    size_t i = 0;
    while (i < size && bytes[i] && IsBlank(bytes[i])) ++i;
    bool negative = false;
    if (i < size && (bytes[i] == '+' || bytes[i] == '-')) negative = bytes[i++] == '-';
    // At most 16 digits fit the buffer, so a 64-bit sum cannot overflow.
    int64_t magnitude = 0;
    while (i < size && IsDigit(bytes[i])) magnitude = magnitude * 10 + (bytes[i++] - '0');
    int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}
