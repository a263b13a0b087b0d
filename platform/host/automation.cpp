// Automation values: strings (BSTR), variants and arrays (SAFEARRAY), each
// string and array counted while live, so that what a process leaves
// behind shows.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/host/automation.h"

namespace {

int liveStrings = 0;
int liveArrays = 0;

}  // namespace

namespace host {

SAFEARRAY* NewByteArray(const std::vector<uint8_t>& bytes) {
    SAFEARRAY* array = static_cast<SAFEARRAY*>(std::calloc(1, sizeof(SAFEARRAY)));
    array->cDims = 1;
    array->cbElements = 1;
    array->rgsabound[0].cElements = static_cast<ULONG>(bytes.size());
    array->pvData = std::malloc(bytes.size() ? bytes.size() : 1);
    if (!bytes.empty()) std::memcpy(array->pvData, bytes.data(), bytes.size());
    ++liveArrays;
    return array;
}

int LiveAutomationValues() { return liveStrings + liveArrays; }

}  // namespace host

BSTR SysAllocString(const OLECHAR* text) {
    if (!text) return nullptr;
    size_t length = 0;
    while (text[length]) ++length;
    // As the system lays it out: the byte length just before the characters.
    uint8_t* block = static_cast<uint8_t*>(std::malloc(sizeof(uint32_t) + (length + 1) * sizeof(OLECHAR)));
    uint32_t bytes = static_cast<uint32_t>(length * sizeof(OLECHAR));
    std::memcpy(block, &bytes, sizeof bytes);
    BSTR string = reinterpret_cast<BSTR>(block + sizeof(uint32_t));
    std::memcpy(string, text, (length + 1) * sizeof(OLECHAR));
    ++liveStrings;
    return string;
}

void SysFreeString(BSTR text) {
    if (!text) return;
    std::free(reinterpret_cast<uint8_t*>(text) - sizeof(uint32_t));
    --liveStrings;
}

void VariantInit(VARIANT* value) {
    if (value) std::memset(value, 0, sizeof *value);
}

HRESULT VariantClear(VARIANT* value) {
    if (!value) return E_INVALIDARG;
    if (value->vt == VT_BSTR) {
        SysFreeString(value->bstrVal);
    } else if (value->vt == VT_DISPATCH && value->pdispVal) {
        value->pdispVal->Release();
    } else if ((value->vt & VT_ARRAY) && value->parray) {
        if (value->parray->cLocks) return static_cast<HRESULT>(0x8002000DL);  // DISP_E_ARRAYISLOCKED
        std::free(value->parray->pvData);
        std::free(value->parray);
        --liveArrays;
    }
    std::memset(value, 0, sizeof *value);
    return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* array) { return array ? array->cDims : 0; }

HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dimension, LONG* bound) {
    if (!array || !bound) return E_INVALIDARG;
    if (dimension != 1 || dimension > array->cDims) return static_cast<HRESULT>(0x8002000BL);  // DISP_E_BADINDEX
    *bound = array->rgsabound[0].lLbound;
    return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dimension, LONG* bound) {
    if (!array || !bound) return E_INVALIDARG;
    if (dimension != 1 || dimension > array->cDims) return static_cast<HRESULT>(0x8002000BL);
    *bound = array->rgsabound[0].lLbound + static_cast<LONG>(array->rgsabound[0].cElements) - 1;
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) {
    if (!array || !data) return E_INVALIDARG;
    ++array->cLocks;
    *data = array->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) {
    if (!array) return E_INVALIDARG;
    if (array->cLocks == 0) return static_cast<HRESULT>(0x8000FFFFL);  // E_UNEXPECTED
    --array->cLocks;
    return S_OK;
}
