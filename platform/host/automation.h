// The stand-in's automation values as the WMI stand-in hands them over, and
// their live count, which it reports with its own objects.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win32.h"

namespace host {

// A one-dimensional array of bytes, live until a VariantClear frees it.
SAFEARRAY* NewByteArray(const std::vector<uint8_t>& bytes);
// Strings and arrays allocated and not yet freed or cleared.
int LiveAutomationValues();

}  // namespace host
