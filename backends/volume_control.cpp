#include "backends/volume_control.h"

#include <cstring>
#include <new>

#include "backends/volume_out_master.h"
#include "platform/scoped_owners.h"

namespace {

// Identifiers of the audio endpoint API, defined here: the system's import
// libraries do not carry all of them on every toolchain.
const CLSID kDeviceEnumeratorClass = {0xBCDE0395, 0xE52F, 0x467C, {0x8E, 0x3D, 0xC4, 0x57, 0x92, 0x91, 0x69, 0x2E}};
const IID kDeviceEnumeratorInterface = {0xA95664D2, 0x9614, 0x4F35, {0xA7, 0x46, 0xDE, 0x8D, 0xB6, 0x36, 0x17, 0xE6}};
const IID kEndpointVolumeInterface = {0x5CDF2C82, 0x841E, 0x4546, {0x97, 0x22, 0x0C, 0xF7, 0x40, 0x78, 0x22, 0x9A}};
const PROPERTYKEY kFormFactorKey = {{0x1DA5D803, 0xD492, 0x4EDD, {0x8C, 0x23, 0xE0, 0xC0, 0xFF, 0xEE, 0x7F, 0x0E}}, 0};
constexpr ULONG kFormFactorSpeakers = 1;

IVolume* Mixer(CVolumeOutMaster* mixer) { return mixer; }

}  // namespace

uint32_t EndpointValueFromScalar(float scalar) {
    // Exact in double precision; truncated, so 0.5 reads 32767.
    double raw = static_cast<double>(scalar) * 65535.0;
    if (!(raw > 0.0)) return 0;  // also a NaN from a misbehaving device
    if (raw >= 4294967295.0) return 0xFFFFFFFF;
    return static_cast<uint32_t>(raw);
}

float EndpointScalarFromValue(uint32_t value) { return static_cast<float>(static_cast<double>(value) / 65535.0); }

VolumeControl::VolumeControl() {
    OSVERSIONINFOA version;
    std::memset(&version, 0, sizeof version);
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExA(&version);
    legacyMode = version.dwMajorVersion <= 5 ? 1 : 0;
    if (legacyMode)
        mixer = new (std::nothrow) CVolumeOutMaster();
    else
        FindSpeakersEndpoint();
}

VolumeControl::~VolumeControl() {
    if (mixer) {
        delete mixer;
        mixer = nullptr;
        return;
    }
    StopNotifications();
    if (comHeld) {
        comHeld = false;
        CoUninitialize();
    }
}

bool VolumeControl::FindSpeakersEndpoint() {
    // The application's thread is already a single-threaded apartment, so
    // this normally answers RPC_E_CHANGED_MODE and needs no balancing.
    bool initialised = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    bool found = false;
    HRESULT security = CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_DEFAULT,
                                            RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE, nullptr);
    CComRef<IMMDeviceEnumerator> enumerator;
    CComRef<IMMDeviceCollection> devices;
    UINT count = 0;
    if ((SUCCEEDED(security) || security == RPC_E_TOO_LATE) &&
        SUCCEEDED(CoCreateInstance(kDeviceEnumeratorClass, nullptr, CLSCTX_ALL, kDeviceEnumeratorInterface,
                                   enumerator.OutVoid())) &&
        enumerator && SUCCEEDED(enumerator->EnumAudioEndpoints(eRender, DEVICE_STATE_ACTIVE, devices.Out())) &&
        devices && SUCCEEDED(devices->GetCount(&count))) {
        for (UINT i = 0; i < count && !found; ++i) {
            CComRef<IMMDevice> device;
            if (FAILED(devices->Item(i, device.Out())) || !device) continue;
            CComRef<IPropertyStore> store;
            if (FAILED(device->OpenPropertyStore(STGM_READ, store.Out())) || !store) continue;
            CPropVariant formFactor;
            // The type tag is not examined: the value is read as 32 bits.
            if (SUCCEEDED(store->GetValue(kFormFactorKey, formFactor.Out())) &&
                formFactor->ulVal == kFormFactorSpeakers) {
                if (endpointVolume) {
                    endpointVolume->Release();
                    endpointVolume = nullptr;
                }
                // A failed activation leaves endpointVolume null: unavailable.
                device->Activate(kEndpointVolumeInterface, CLSCTX_ALL, nullptr,
                                 reinterpret_cast<void**>(&endpointVolume));
                found = true;
            }
        }
    }
    // Released while COM is still up: the lines below may uninitialise it.
    devices.Reset();
    enumerator.Reset();
    if (initialised) {
        if (found)
            comHeld = true;
        else
            CoUninitialize();
    }
    return found;
}

bool VolumeControl::IsAvailable() {
    if (legacyMode) return mixer ? Mixer(mixer)->HasVolumeControl() : false;
    return endpointVolume != nullptr;
}

void VolumeControl::Unmute() {
    if (legacyMode) {
        if (mixer) Mixer(mixer)->EnableLine();
    } else if (endpointVolume) {
        endpointVolume->SetMute(FALSE, nullptr);
    }
}

uint32_t VolumeControl::GetMin() {
    if (legacyMode) return mixer ? Mixer(mixer)->GetMin() : 0;
    return 0;
}

uint32_t VolumeControl::GetMax() {
    if (legacyMode) return mixer ? Mixer(mixer)->GetMax() : kNoVolumeValue;
    return 0xFFFF;
}

uint32_t VolumeControl::GetValue() {
    if (legacyMode) return mixer ? Mixer(mixer)->GetValue() : 0;
    float scalar = 0.0f;
    if (endpointVolume) endpointVolume->GetMasterVolumeLevelScalar(&scalar);
    return EndpointValueFromScalar(scalar);
}

void VolumeControl::SetValue(uint32_t value) {
    if (legacyMode) {
        if (mixer) Mixer(mixer)->SetValue(value);
        return;
    }
    if (!endpointVolume) return;
    // Every set unmutes: the endpoint has no separate line switches.
    endpointVolume->SetMute(FALSE, nullptr);
    endpointVolume->SetMasterVolumeLevelScalar(EndpointScalarFromValue(value), nullptr);
}

void VolumeControl::SetChangeCallback(VolumeChangeCallback function, uint32_t data) {
    if (legacyMode) {
        if (mixer) Mixer(mixer)->SetChangeCallback(function, data);
        return;
    }
    if (!endpointVolume) return;
    eventCallback.callback = function;
    endpointVolume->RegisterControlChangeNotify(&eventCallback);
}

void VolumeControl::StopNotifications() {
    if (legacyMode || !endpointVolume) return;
    endpointVolume->UnregisterControlChangeNotify(&eventCallback);
    endpointVolume->Release();
    endpointVolume = nullptr;
}
