#include "backends/audio_event_callback.h"

namespace {
// IUnknown's identifier, defined here rather than taken from a system library.
const IID kUnknownInterface = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
}  // namespace

HRESULT STDMETHODCALLTYPE CAudioEventCallback::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (IsEqualIID(iid, kUnknownInterface)) {
        AddRef();
        *object = static_cast<IUnknown*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CAudioEventCallback::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&refCount)); }

ULONG STDMETHODCALLTYPE CAudioEventCallback::Release() {
    LONG count = InterlockedDecrement(&refCount);
    if (count == 0) delete this;
    return static_cast<ULONG>(count);
}

HRESULT STDMETHODCALLTYPE CAudioEventCallback::OnNotify(PAUDIO_VOLUME_NOTIFICATION_DATA) {
    VolumeChangeCallback function = callback;
    if (!function) return E_FAIL;
    function(0, 0);
    return S_OK;
}
