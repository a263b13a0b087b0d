#include "sim/audio_endpoints.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "platform/host/host_seam.h"
#include "sim/trace.h"
#include "sim/world.h"

namespace sim {
namespace {

const CLSID kEnumeratorClass = {0xBCDE0395, 0xE52F, 0x467C, {0x8E, 0x3D, 0xC4, 0x57, 0x92, 0x91, 0x69, 0x2E}};
const IID kEnumeratorInterface = {0xA95664D2, 0x9614, 0x4F35, {0xA7, 0x46, 0xDE, 0x8D, 0xB6, 0x36, 0x17, 0xE6}};
const IID kCollectionInterface = {0x0BD7A1BE, 0x7A1A, 0x44DB, {0x83, 0x97, 0xCC, 0x53, 0x92, 0x38, 0x7B, 0x5E}};
const IID kDeviceInterface = {0xD666063F, 0x1587, 0x4E43, {0x81, 0xF1, 0xB9, 0x48, 0xE8, 0x07, 0x36, 0x3F}};
const IID kPropertyStoreInterface = {0x886D8EEB, 0x8CF2, 0x4446, {0x8D, 0x02, 0xCD, 0xBA, 0x1D, 0xBD, 0xCF, 0x99}};
const IID kEndpointVolumeInterface = {0x5CDF2C82, 0x841E, 0x4546, {0x97, 0x22, 0x0C, 0xF7, 0x40, 0x78, 0x22, 0x9A}};
const GUID kFormFactorKeyFormat = {0x1DA5D803, 0xD492, 0x4EDD, {0x8C, 0x23, 0xE0, 0xC0, 0xFF, 0xEE, 0x7F, 0x0E}};

std::recursive_mutex audioMutex;
AudioEndpoints world;
int notificationRuns = 0;
std::thread::id lastNotificationThread;

// Every object the audio system hands out stays owned here until the world
// is reset, so a program that releases too often or too little shows in the
// counts without touching freed memory.
struct Counted {
    virtual ~Counted() = default;
    LONG references = 1;
};
std::vector<std::unique_ptr<Counted>>& Objects() {
    static std::vector<std::unique_ptr<Counted>> objects;
    return objects;
}

std::vector<std::vector<IAudioEndpointVolumeCallback*>> callbacksByEndpoint;
std::vector<IAudioEndpointVolumeCallback*>& CallbacksOf(size_t endpoint) {
    if (callbacksByEndpoint.size() <= endpoint) callbacksByEndpoint.resize(endpoint + 1);
    return callbacksByEndpoint[endpoint];
}
void ClearCallbacks() { callbacksByEndpoint.clear(); }

template <typename Interface>
struct Object : Interface, Counted {
    explicit Object(const IID& own) : ownInterface(own) {}
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == ownInterface) {
            AddRef();
            *object = static_cast<Interface*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return static_cast<ULONG>(__atomic_add_fetch(&references, 1, __ATOMIC_SEQ_CST)); }
    ULONG Release() override {
        LONG count = __atomic_sub_fetch(&references, 1, __ATOMIC_SEQ_CST);
        if (count < 0) {
            std::fprintf(stderr, "audio system: an interface was released once too often\n");
            std::abort();
        }
        return static_cast<ULONG>(count);
    }
    const IID ownInterface;
};

template <typename T, typename... Args>
T* Make(Args... args) {
    std::lock_guard<std::recursive_mutex> lock(audioMutex);
    T* object = new T(args...);
    Objects().emplace_back(object);
    return object;
}

// Calls every callback registered on the endpoint from a thread of the
// audio system's own, and waits for them: the driver goes on only when the
// program's callbacks have returned, so runs stay deterministic.
void NotifyChange(size_t index) {
    std::vector<IAudioEndpointVolumeCallback*> callbacks;
    AUDIO_VOLUME_NOTIFICATION_DATA data{};
    {
        std::lock_guard<std::recursive_mutex> lock(audioMutex);
        callbacks = CallbacksOf(index);
        data.bMuted = world.endpoints[index].muted ? TRUE : FALSE;
        data.fMasterVolume = world.endpoints[index].scalar;
        data.nChannels = 1;
        data.afChannelVolumes[0] = data.fMasterVolume;
    }
    if (callbacks.empty()) return;
    Trace("endpoint.notify", "endpoint=" + std::to_string(index) + " callbacks=" + std::to_string(callbacks.size()));
    std::thread notifier([callbacks, data, index]() mutable {
        SetThreadName("audio");
        for (IAudioEndpointVolumeCallback* callback : callbacks) {
            Trace("endpoint.callback", "endpoint=" + std::to_string(index) + " thread=" + ThreadName());
            callback->OnNotify(&data);
        }
    });
    std::thread::id id = notifier.get_id();
    notifier.join();
    std::lock_guard<std::recursive_mutex> lock(audioMutex);
    ++notificationRuns;
    lastNotificationThread = id;
}

std::string ScalarText(float scalar) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", static_cast<double>(scalar));
    return text;
}

struct EndpointVolume : Object<IAudioEndpointVolume> {
    explicit EndpointVolume(size_t index) : Object(kEndpointVolumeInterface), endpoint(index) {}
    size_t endpoint;

    HRESULT RegisterControlChangeNotify(IAudioEndpointVolumeCallback* notify) override {
        if (!notify) return E_POINTER;
        notify->AddRef();
        std::lock_guard<std::recursive_mutex> lock(audioMutex);
        CallbacksOf(endpoint).push_back(notify);
        Trace("endpoint.register", "endpoint=" + std::to_string(endpoint));
        return S_OK;
    }
    HRESULT UnregisterControlChangeNotify(IAudioEndpointVolumeCallback* notify) override {
        {
            std::lock_guard<std::recursive_mutex> lock(audioMutex);
            auto& callbacks = CallbacksOf(endpoint);
            auto it = std::find(callbacks.begin(), callbacks.end(), notify);
            if (!notify || it == callbacks.end()) return E_INVALIDARG;
            callbacks.erase(it);
            Trace("endpoint.unregister", "endpoint=" + std::to_string(endpoint));
        }
        notify->Release();
        return S_OK;
    }
    HRESULT GetChannelCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 2;
        return S_OK;
    }
    HRESULT SetMasterVolumeLevel(float, LPCGUID) override { return E_NOTIMPL_(); }
    HRESULT SetMasterVolumeLevelScalar(float level, LPCGUID) override {
        if (!(level >= 0.0f && level <= 1.0f)) return E_INVALIDARG;
        bool changed;
        {
            std::lock_guard<std::recursive_mutex> lock(audioMutex);
            changed = world.endpoints[endpoint].scalar != level;
            world.endpoints[endpoint].scalar = level;
        }
        Trace("endpoint.set", "endpoint=" + std::to_string(endpoint) + " scalar=" + ScalarText(level));
        if (changed) NotifyChange(endpoint);
        return S_OK;
    }
    HRESULT GetMasterVolumeLevel(float*) override { return E_NOTIMPL_(); }
    HRESULT GetMasterVolumeLevelScalar(float* level) override {
        if (!level) return E_POINTER;
        std::lock_guard<std::recursive_mutex> lock(audioMutex);
        *level = world.endpoints[endpoint].scalar;
        return S_OK;
    }
    HRESULT SetChannelVolumeLevel(UINT, float, LPCGUID) override { return E_NOTIMPL_(); }
    HRESULT SetChannelVolumeLevelScalar(UINT, float, LPCGUID) override { return E_NOTIMPL_(); }
    HRESULT GetChannelVolumeLevel(UINT, float*) override { return E_NOTIMPL_(); }
    HRESULT GetChannelVolumeLevelScalar(UINT, float*) override { return E_NOTIMPL_(); }
    HRESULT SetMute(BOOL mute, LPCGUID) override {
        bool changed;
        {
            std::lock_guard<std::recursive_mutex> lock(audioMutex);
            changed = world.endpoints[endpoint].muted != (mute != FALSE);
            world.endpoints[endpoint].muted = mute != FALSE;
        }
        Trace("endpoint.mute", "endpoint=" + std::to_string(endpoint) + " mute=" + std::to_string(mute ? 1 : 0));
        if (!changed) return S_FALSE;
        NotifyChange(endpoint);
        return S_OK;
    }
    HRESULT GetMute(BOOL* mute) override {
        if (!mute) return E_POINTER;
        std::lock_guard<std::recursive_mutex> lock(audioMutex);
        *mute = world.endpoints[endpoint].muted ? TRUE : FALSE;
        return S_OK;
    }
    HRESULT GetVolumeStepInfo(UINT*, UINT*) override { return E_NOTIMPL_(); }
    HRESULT VolumeStepUp(LPCGUID) override { return E_NOTIMPL_(); }
    HRESULT VolumeStepDown(LPCGUID) override { return E_NOTIMPL_(); }
    HRESULT QueryHardwareSupport(DWORD*) override { return E_NOTIMPL_(); }
    HRESULT GetVolumeRange(float*, float*, float*) override { return E_NOTIMPL_(); }
    static HRESULT E_NOTIMPL_() { return static_cast<HRESULT>(0x80004001L); }
};

struct PropertyStore : Object<IPropertyStore> {
    explicit PropertyStore(size_t index) : Object(kPropertyStoreInterface), endpoint(index) {}
    size_t endpoint;
    HRESULT GetCount(DWORD* count) override {
        if (!count) return E_POINTER;
        *count = 1;
        return S_OK;
    }
    HRESULT GetAt(DWORD, PROPERTYKEY*) override { return E_INVALIDARG; }
    HRESULT GetValue(REFPROPERTYKEY key, PROPVARIANT* value) override {
        if (!value) return E_POINTER;
        std::lock_guard<std::recursive_mutex> lock(audioMutex);
        const AudioEndpoint& setup = world.endpoints[endpoint];
        if (setup.propertyReadFails) return E_FAIL;
        if (key.fmtid == kFormFactorKeyFormat && key.pid == 0) {
            value->vt = VT_UI4;
            value->ulVal = setup.formFactor;
        } else {
            value->vt = VT_EMPTY;
        }
        return S_OK;
    }
    HRESULT SetValue(REFPROPERTYKEY, REFPROPVARIANT) override { return static_cast<HRESULT>(0x80030005L); }
    HRESULT Commit() override { return static_cast<HRESULT>(0x80030005L); }
};

struct Device : Object<IMMDevice> {
    explicit Device(size_t index) : Object(kDeviceInterface), endpoint(index) {}
    size_t endpoint;
    HRESULT Activate(REFIID iid, DWORD, PROPVARIANT*, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        bool fails;
        {
            std::lock_guard<std::recursive_mutex> lock(audioMutex);
            fails = world.endpoints[endpoint].activationFails;
        }
        HRESULT result = iid != kEndpointVolumeInterface ? E_NOINTERFACE : fails ? E_FAIL : S_OK;
        if (result == S_OK) *object = static_cast<IAudioEndpointVolume*>(Make<EndpointVolume>(endpoint));
        Trace("endpoint.activate",
              "endpoint=" + std::to_string(endpoint) + " result=" + Hex(static_cast<uint32_t>(result), 8));
        return result;
    }
    HRESULT OpenPropertyStore(DWORD access, IPropertyStore** store) override {
        if (!store) return E_POINTER;
        *store = access == STGM_READ ? Make<PropertyStore>(endpoint) : nullptr;
        return *store ? S_OK : E_INVALIDARG;
    }
    HRESULT GetId(LPWSTR* id) override {
        if (id) *id = nullptr;
        return E_OUTOFMEMORY;
    }
    HRESULT GetState(DWORD* state) override {
        if (!state) return E_POINTER;
        *state = DEVICE_STATE_ACTIVE;
        return S_OK;
    }
};

struct Collection : Object<IMMDeviceCollection> {
    explicit Collection(size_t count) : Object(kCollectionInterface), size(count) {}
    size_t size;
    HRESULT GetCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = static_cast<UINT>(size);
        return S_OK;
    }
    HRESULT Item(UINT index, IMMDevice** device) override {
        if (!device) return E_POINTER;
        *device = index < size ? Make<Device>(static_cast<size_t>(index)) : nullptr;
        return *device ? S_OK : E_INVALIDARG;
    }
};

struct Enumerator : Object<IMMDeviceEnumerator> {
    Enumerator() : Object(kEnumeratorInterface) {}
    HRESULT EnumAudioEndpoints(EDataFlow flow, DWORD stateMask, IMMDeviceCollection** devices) override {
        if (!devices) return E_POINTER;
        *devices = nullptr;
        size_t count;
        bool fails;
        {
            std::lock_guard<std::recursive_mutex> lock(audioMutex);
            count = world.endpoints.size();
            fails = world.enumerationFails;
        }
        if (fails) return E_FAIL;
        // Every simulated endpoint is an active render endpoint.
        if (flow == eCapture || (stateMask & DEVICE_STATE_ACTIVE) == 0) count = 0;
        *devices = Make<Collection>(count);
        return S_OK;
    }
    HRESULT GetDefaultAudioEndpoint(EDataFlow, ERole, IMMDevice** endpoint) override {
        if (!endpoint) return E_POINTER;
        int index = EndpointInUse();
        *endpoint = index >= 0 ? Make<Device>(static_cast<size_t>(index)) : nullptr;
        return *endpoint ? S_OK : static_cast<HRESULT>(0x80070490L);  // E_NOTFOUND
    }
    HRESULT GetDevice(LPCWSTR, IMMDevice** device) override {
        if (device) *device = nullptr;
        return static_cast<HRESULT>(0x80070490L);
    }
    HRESULT RegisterEndpointNotificationCallback(IMMNotificationClient*) override { return S_OK; }
    HRESULT UnregisterEndpointNotificationCallback(IMMNotificationClient*) override { return S_OK; }
};

const WorldPart audioReset("audio-endpoints", [] {
    std::lock_guard<std::recursive_mutex> lock(audioMutex);
    ClearCallbacks();
    world = AudioEndpoints();
    Objects().clear();
    notificationRuns = 0;
    lastNotificationThread = std::thread::id();
    host::UnregisterComClass(kEnumeratorClass);
});

// The endpoint API exists from Vista on.
const WorldStartHook startAudio([] {
    if (TheWorld().osMajor < 6) return;
    host::RegisterComClass(kEnumeratorClass, [](REFIID iid, void** object) -> HRESULT {
        if (iid != kEnumeratorInterface && iid != IID_IUnknown) return E_NOINTERFACE;
        *object = static_cast<IMMDeviceEnumerator*>(Make<Enumerator>());
        return S_OK;
    });
});

}  // namespace

AudioEndpoints& TheAudioEndpoints() { return world; }

int EndpointInUse() {
    std::lock_guard<std::recursive_mutex> lock(audioMutex);
    for (size_t i = 0; i < world.endpoints.size(); ++i)
        if (world.endpoints[i].formFactor == kFormFactorSpeakers) return static_cast<int>(i);
    return world.endpoints.empty() ? -1 : 0;
}

void SetEndpointScalarFromOutside(float scalar) {
    int index = EndpointInUse();
    if (index < 0) return;
    {
        std::lock_guard<std::recursive_mutex> lock(audioMutex);
        world.endpoints[static_cast<size_t>(index)].scalar = std::min(1.0f, std::max(0.0f, scalar));
    }
    Trace("endpoint.change", "endpoint=" + std::to_string(index) + " scalar=" + ScalarText(scalar));
    NotifyChange(static_cast<size_t>(index));
}

void SetEndpointMuteFromOutside(bool muted) {
    int index = EndpointInUse();
    if (index < 0) return;
    {
        std::lock_guard<std::recursive_mutex> lock(audioMutex);
        world.endpoints[static_cast<size_t>(index)].muted = muted;
    }
    Trace("endpoint.change", "endpoint=" + std::to_string(index) + " mute=" + std::to_string(muted ? 1 : 0));
    NotifyChange(static_cast<size_t>(index));
}

int LiveAudioInterfaces() {
    std::lock_guard<std::recursive_mutex> lock(audioMutex);
    int live = 0;
    for (const auto& object : Objects())
        if (__atomic_load_n(&object->references, __ATOMIC_SEQ_CST) > 0) ++live;
    return live;
}

int RegisteredVolumeCallbacks() {
    std::lock_guard<std::recursive_mutex> lock(audioMutex);
    size_t count = 0;
    for (size_t i = 0; i < world.endpoints.size(); ++i) count += CallbacksOf(i).size();
    return static_cast<int>(count);
}

int NotificationThreadRuns() {
    std::lock_guard<std::recursive_mutex> lock(audioMutex);
    return notificationRuns;
}

std::thread::id LastNotificationThread() {
    std::lock_guard<std::recursive_mutex> lock(audioMutex);
    return lastNotificationThread;
}

}  // namespace sim
