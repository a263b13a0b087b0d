// Values the sibling programs (and anyone else) keep in the registry, read
// into fixed buffers: turning the bytes read into numbers never looks past
// the bytes the read reported.
#pragma once
#include <cstddef>
#include <cstdint>

// Buffer sizes of the reads: a 4-byte number, and the power manager's step
// kept as text.
constexpr size_t kRegistryDwordSize = 4;
constexpr size_t kStepTextSize = 16;

// The first `size` bytes (at most 4) as a little-endian u32; bytes the value
// did not fill count as zero, whatever its stored type.
uint32_t DwordFromRegistryBytes(const uint8_t* bytes, size_t size);

// Decimal text as atoi reads it: leading blanks, an optional sign, digits up
// to the first non-digit; no digits give 0. The text ends at a NUL or after
// `size` bytes (at most kStepTextSize), whichever comes first. Beyond the
// 32-bit range it saturates instead of wrapping.
int32_t IntegerFromStepText(const uint8_t* bytes, size_t size);
