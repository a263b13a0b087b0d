// The hot-key ACPI driver's request and answer layouts, as plain byte work:
// what goes into DeviceIoControl and how its output buffer is read.
#pragma once
#include <cstddef>
#include <cstdint>

// CTL_CODE(FILE_DEVICE_UNKNOWN, 0x901, METHOD_BUFFERED, FILE_ANY_ACCESS)
constexpr uint32_t kAcpiControlCode = 0x222404;
constexpr uint32_t kAcpiOutputSize = 768;
constexpr uint32_t kAcpiArgumentArea = 100;  // copy area for one output argument
constexpr uint32_t kAcpiRequestMaxSize = 24;
constexpr uint32_t kAcpiArgumentEntrySize = 8;  // an integer argument: u16 type, u16 length, u32 value

constexpr uint32_t kAcpiEvaluate = 1;             // method without arguments
constexpr uint32_t kAcpiEvaluateWithInteger = 2;  // method with one integer argument

// Writes the evaluate-without-arguments request; returns its length (20).
uint32_t BuildEvaluateRequest(uint32_t method, uint8_t (&request)[kAcpiRequestMaxSize]);

// Writes the integer argument entry: type 0, length 4, the value.
void BuildIntegerArgument(uint32_t value, uint8_t (&entry)[kAcpiArgumentEntrySize]);

// Writes the evaluate-with-one-integer request and returns its length. With
// `inlineArgument` the 8-byte entry follows the header (24 bytes); otherwise
// the header ends with the entry's 32-bit address in the caller's memory
// (20 bytes), the layout only a 32-bit process can send.
uint32_t BuildEvaluateWithIntegerRequest(uint32_t method, const uint8_t (&entry)[kAcpiArgumentEntrySize],
                                         bool inlineArgument, uint32_t entryAddress,
                                         uint8_t (&request)[kAcpiRequestMaxSize]);

// Copies argument entry `index` of a 768-byte output buffer into
// `destination` (of `capacity` bytes). Fails when Count says there is no such
// entry, when an entry would reach past the buffer, or when the entry is
// longer than `capacity`. Every read stays inside the buffer.
bool FindOutputArgument(const uint8_t* output, uint32_t index, uint8_t* destination, uint32_t capacity);

// The 32-bit integer an argument entry carries (its bytes 4..7).
uint32_t ArgumentInteger(const uint8_t* entry);
