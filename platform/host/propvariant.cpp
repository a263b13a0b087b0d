// Property values and task memory: the stand-in's property values carry no
// memory of their own beyond strings allocated with malloc.
#include <cstdlib>
#include <cstring>

#include "platform/win32.h"

HRESULT PropVariantClear(PROPVARIANT* value) {
    if (!value) return E_POINTER;
    if (value->vt == VT_LPWSTR) std::free(value->pwszVal);
    std::memset(value, 0, sizeof *value);
    return S_OK;
}

void CoTaskMemFree(LPVOID memory) { std::free(memory); }
