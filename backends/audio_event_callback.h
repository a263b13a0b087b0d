// The sink the speakers endpoint calls after every volume change. The audio
// system calls it on a thread of its own: it only forwards to the panel's
// change function, which must not touch the panel's state there.
#pragma once
#include "backends/volume_change_callback.h"
#include "platform/win32.h"

class CAudioEventCallback final : public IAudioEndpointVolumeCallback {
public:
    CAudioEventCallback() = default;
    ~CAudioEventCallback() = default;
    CAudioEventCallback(const CAudioEventCallback&) = delete;
    CAudioEventCallback& operator=(const CAudioEventCallback&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE OnNotify(PAUDIO_VOLUME_NOTIFICATION_DATA notification) override;

    // The owner's reference; it is never released, so the embedded object
    // never destroys itself.
    LONG volatile refCount = 1;
    // Written before registration and not changed while registered.
    VolumeChangeCallback callback = nullptr;
};
