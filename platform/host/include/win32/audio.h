// Host stand-in: the audio endpoint interfaces the program uses, in their
// vtable order, and the property-value record they hand back.
#pragma once
#include "com.h"
#include "types.h"

typedef uint16_t VARTYPE;
typedef WCHAR* LPWSTR;
typedef const GUID* LPCGUID;

#define VT_EMPTY 0
#define VT_I4 3
#define VT_LPWSTR 31
#define VT_UI4 19

#define STGM_READ 0x00000000L
#define DEVICE_STATE_ACTIVE 0x00000001
#define DEVICE_STATE_DISABLED 0x00000002
#define DEVICE_STATE_NOTPRESENT 0x00000004
#define DEVICE_STATE_UNPLUGGED 0x00000008
#define DEVICE_STATEMASK_ALL 0x0000000F

enum EDataFlow { eRender = 0, eCapture = 1, eAll = 2 };
enum ERole { eConsole = 0, eMultimedia = 1, eCommunications = 2 };

struct PROPERTYKEY {
    GUID fmtid;
    DWORD pid;
};
typedef const PROPERTYKEY& REFPROPERTYKEY;

// The value travels in the union; the record is 16 bytes on 32-bit Windows
// and 24 on 64-bit, as a pointer-sized pair follows the tag.
struct PROPVARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONG lVal;
        ULONG ulVal;
        UINT uintVal;
        LPWSTR pwszVal;
        IUnknown* punkVal;
        struct {
            ULONG_PTR first;
            ULONG_PTR second;
        } pair;
    };
};
typedef const PROPVARIANT& REFPROPVARIANT;

HRESULT PropVariantClear(PROPVARIANT* value);
void CoTaskMemFree(LPVOID memory);

struct IPropertyStore : IUnknown {
    virtual HRESULT GetCount(DWORD* count) = 0;
    virtual HRESULT GetAt(DWORD index, PROPERTYKEY* key) = 0;
    virtual HRESULT GetValue(REFPROPERTYKEY key, PROPVARIANT* value) = 0;
    virtual HRESULT SetValue(REFPROPERTYKEY key, REFPROPVARIANT value) = 0;
    virtual HRESULT Commit() = 0;
};

struct IMMDevice : IUnknown {
    virtual HRESULT Activate(REFIID iid, DWORD context, PROPVARIANT* parameters, void** object) = 0;
    virtual HRESULT OpenPropertyStore(DWORD access, IPropertyStore** store) = 0;
    virtual HRESULT GetId(LPWSTR* id) = 0;
    virtual HRESULT GetState(DWORD* state) = 0;
};

struct IMMDeviceCollection : IUnknown {
    virtual HRESULT GetCount(UINT* count) = 0;
    virtual HRESULT Item(UINT index, IMMDevice** device) = 0;
};

struct IMMNotificationClient;
struct IMMDeviceEnumerator : IUnknown {
    virtual HRESULT EnumAudioEndpoints(EDataFlow flow, DWORD stateMask, IMMDeviceCollection** devices) = 0;
    virtual HRESULT GetDefaultAudioEndpoint(EDataFlow flow, ERole role, IMMDevice** endpoint) = 0;
    virtual HRESULT GetDevice(LPCWSTR id, IMMDevice** device) = 0;
    virtual HRESULT RegisterEndpointNotificationCallback(IMMNotificationClient* client) = 0;
    virtual HRESULT UnregisterEndpointNotificationCallback(IMMNotificationClient* client) = 0;
};

struct AUDIO_VOLUME_NOTIFICATION_DATA {
    GUID guidEventContext;
    BOOL bMuted;
    float fMasterVolume;
    UINT nChannels;
    float afChannelVolumes[1];
};
typedef AUDIO_VOLUME_NOTIFICATION_DATA* PAUDIO_VOLUME_NOTIFICATION_DATA;

struct IAudioEndpointVolumeCallback : IUnknown {
    virtual HRESULT OnNotify(PAUDIO_VOLUME_NOTIFICATION_DATA notification) = 0;
};

struct IAudioEndpointVolume : IUnknown {
    virtual HRESULT RegisterControlChangeNotify(IAudioEndpointVolumeCallback* notify) = 0;
    virtual HRESULT UnregisterControlChangeNotify(IAudioEndpointVolumeCallback* notify) = 0;
    virtual HRESULT GetChannelCount(UINT* count) = 0;
    virtual HRESULT SetMasterVolumeLevel(float levelDb, LPCGUID context) = 0;
    virtual HRESULT SetMasterVolumeLevelScalar(float level, LPCGUID context) = 0;
    virtual HRESULT GetMasterVolumeLevel(float* levelDb) = 0;
    virtual HRESULT GetMasterVolumeLevelScalar(float* level) = 0;
    virtual HRESULT SetChannelVolumeLevel(UINT channel, float levelDb, LPCGUID context) = 0;
    virtual HRESULT SetChannelVolumeLevelScalar(UINT channel, float level, LPCGUID context) = 0;
    virtual HRESULT GetChannelVolumeLevel(UINT channel, float* levelDb) = 0;
    virtual HRESULT GetChannelVolumeLevelScalar(UINT channel, float* level) = 0;
    virtual HRESULT SetMute(BOOL mute, LPCGUID context) = 0;
    virtual HRESULT GetMute(BOOL* mute) = 0;
    virtual HRESULT GetVolumeStepInfo(UINT* step, UINT* stepCount) = 0;
    virtual HRESULT VolumeStepUp(LPCGUID context) = 0;
    virtual HRESULT VolumeStepDown(LPCGUID context) = 0;
    virtual HRESULT QueryHardwareSupport(DWORD* hardwareSupport) = 0;
    virtual HRESULT GetVolumeRange(float* minDb, float* maxDb, float* incrementDb) = 0;
};
