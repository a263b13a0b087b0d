// quellpad-display-service.dll: the in-process COM server behind the panel's
// resolution buttons. One class, one interface; of the interface's functions
// only slot 41, SetMode, does anything.
//
// The object's table of functions is written out by hand instead of coming
// from a C++ class: every slot must be __stdcall (a plain virtual is
// __thiscall on i686), and nothing such as a virtual destructor may shift the
// slots the panel counts.
#include <cstring>
#include <new>

#include "companions/display_service/display_mode_check.h"
#include "platform/scoped_owners.h"
#include "platform/win32.h"
#include "protocol/display_service.h"
#include <olectl.h>  // SELFREG_E_CLASS

namespace {

// Wide throughout: the module's path may hold letters outside the system's
// code page (a folder named in another script).
const wchar_t kClassKey[] = L"Software\\Classes\\CLSID\\" DISPLAY_SERVICE_CLASS_TEXT;
const wchar_t kServerKey[] = L"Software\\Classes\\CLSID\\" DISPLAY_SERVICE_CLASS_TEXT L"\\InprocServer32";
const wchar_t kLocalServerKey[] = L"Software\\Classes\\CLSID\\" DISPLAY_SERVICE_CLASS_TEXT L"\\LocalServer32";
const wchar_t kClassName[] = L"Quellpad display service";

HINSTANCE module = nullptr;
// Live objects and class-factory locks: the DLL may unload when both are 0.
LONG objectCount = 0;
LONG lockCount = 0;

constexpr int kSlotCount = 42;

struct DisplayServiceObject {
    const void* const* table;
    LONG references;
};

HRESULT STDMETHODCALLTYPE QueryInterfaceSlot(DisplayServiceObject* self, REFIID iid, void** object);

ULONG STDMETHODCALLTYPE AddRefSlot(DisplayServiceObject* self) {
    return static_cast<ULONG>(InterlockedIncrement(&self->references));
}

ULONG STDMETHODCALLTYPE ReleaseSlot(DisplayServiceObject* self) {
    LONG left = InterlockedDecrement(&self->references);
    if (left == 0) {
        delete self;
        InterlockedDecrement(&objectCount);
    }
    return static_cast<ULONG>(left);
}

// The functions this service does not offer. What they take is not known
// here, so they take only the object; the panel calls none of them.
HRESULT STDMETHODCALLTYPE NotImplementedSlot(DisplayServiceObject*) { return E_NOTIMPL; }

// SetMode(recordSize, record, status): checks the record, tests the mode, then
// applies it and stores it as the display's mode. A record that fails the
// check is E_INVALIDARG and nothing is touched; otherwise status (when given)
// receives the system's DISP_CHANGE code.
HRESULT STDMETHODCALLTYPE SetModeSlot(DisplayServiceObject*, UINT32 recordSize, const void* record, UINT32* status) {
    RequestedDisplayMode requested;
    if (!CheckDisplayModeRecord(recordSize, record, &requested)) return E_INVALIDARG;

    DEVMODEA mode;
    std::memset(&mode, 0, sizeof mode);
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = requested.width;
    mode.dmPelsHeight = requested.height;
    mode.dmBitsPerPel = requested.bitsPerPixel;
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
    if (requested.refreshRate > 1) {
        mode.dmDisplayFrequency = requested.refreshRate;
        mode.dmFields |= DM_DISPLAYFREQUENCY;
    }
    // A mode the display cannot show is refused before anything changes.
    LONG change = ChangeDisplaySettingsExA(nullptr, &mode, nullptr, CDS_TEST, nullptr);
    if (change == DISP_CHANGE_SUCCESSFUL)
        change = ChangeDisplaySettingsExA(nullptr, &mode, nullptr, CDS_UPDATEREGISTRY, nullptr);
    if (status) *status = static_cast<UINT32>(change);
    return ResultOfDisplayChange(change);
}

struct SlotTable {
    const void* slots[kSlotCount];
    SlotTable() {
        for (int slot = 0; slot < kSlotCount; ++slot) slots[slot] = reinterpret_cast<const void*>(&NotImplementedSlot);
        slots[0] = reinterpret_cast<const void*>(&QueryInterfaceSlot);
        slots[1] = reinterpret_cast<const void*>(&AddRefSlot);
        slots[2] = reinterpret_cast<const void*>(&ReleaseSlot);
        slots[kSetModeSlot] = reinterpret_cast<const void*>(&SetModeSlot);
    }
};
const SlotTable slotTable;

HRESULT STDMETHODCALLTYPE QueryInterfaceSlot(DisplayServiceObject* self, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, kDisplayServiceInterface)) {
        *object = self;
        AddRefSlot(self);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// The class factory: one static object, its life the DLL's.
class CDisplayServiceFactory : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
            *object = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        DisplayServiceObject* service = new (std::nothrow) DisplayServiceObject{slotTable.slots, 1};
        if (!service) return E_OUTOFMEMORY;
        InterlockedIncrement(&objectCount);
        HRESULT result = QueryInterfaceSlot(service, iid, object);
        ReleaseSlot(service);  // the caller's reference, when it got one, keeps it
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock)
            InterlockedIncrement(&lockCount);
        else
            InterlockedDecrement(&lockCount);
        return S_OK;
    }
};
CDisplayServiceFactory factory;

bool SetStringValue(HKEY key, const wchar_t* name, const wchar_t* text) {
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                          static_cast<DWORD>((lstrlenW(text) + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool CreateKeyWithDefault(const wchar_t* path, const wchar_t* text, CRegistryKey& opened) {
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_WRITE, nullptr, opened.Out(), nullptr) !=
        ERROR_SUCCESS)
        return false;
    return SetStringValue(opened.Get(), nullptr, text);
}

bool KeyExists(const wchar_t* path) {
    CRegistryKey key;
    return RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, key.Out()) == ERROR_SUCCESS;
}

// The default value of PATH: true with *text filled (possibly empty) when
// the key exists.
bool ReadDefault(const wchar_t* path, wchar_t* text, DWORD capacity) {
    text[0] = L'\0';
    CRegistryKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, key.Out()) != ERROR_SUCCESS) return false;
    DWORD type = 0, size = (capacity - 1) * sizeof(wchar_t);
    LONG result = RegQueryValueExW(key.Get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    if (result == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ))
        text[size / sizeof(wchar_t)] = L'\0';
    else
        text[0] = L'\0';
    return true;
}

bool ModulePath(wchar_t* path, DWORD capacity) {
    DWORD length = GetModuleFileNameW(module, path, capacity);
    return length != 0 && length < capacity;
}

// Whose the class is: nobody's (no server registered), this module's, or
// another's (the notebook's own service, a copy of ours elsewhere).
enum class ClassOwner { Nobody, ThisModule, Another };
ClassOwner OwnerOfClass(const wchar_t* modulePath) {
    if (KeyExists(kLocalServerKey)) return ClassOwner::Another;
    wchar_t server[MAX_PATH + 1];
    if (!ReadDefault(kServerKey, server, MAX_PATH + 1) || server[0] == L'\0') return ClassOwner::Nobody;
    return lstrcmpiW(server, modulePath) == 0 ? ClassOwner::ThisModule : ClassOwner::Another;
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        module = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID classId, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!IsEqualCLSID(classId, kDisplayServiceClass)) return CLASS_E_CLASSNOTAVAILABLE;
    return factory.QueryInterface(iid, object);
}

HRESULT STDAPICALLTYPE DllCanUnloadNow() { return objectCount == 0 && lockCount == 0 ? S_OK : S_FALSE; }

// Per machine: the class must be seen by every user (and Wine does not look
// at per-user classes).
HRESULT STDAPICALLTYPE DllRegisterServer() {
    wchar_t path[MAX_PATH];
    if (!ModulePath(path, MAX_PATH)) return SELFREG_E_CLASS;
    // Registered to another file, the class stays theirs.
    if (OwnerOfClass(path) == ClassOwner::Another) return SELFREG_E_CLASS;
    {
        CRegistryKey classKey;
        if (!CreateKeyWithDefault(kClassKey, kClassName, classKey)) return SELFREG_E_CLASS;
    }
    CRegistryKey serverKey;
    if (!CreateKeyWithDefault(kServerKey, path, serverKey)) return SELFREG_E_CLASS;
    return SetStringValue(serverKey.Get(), L"ThreadingModel", L"Both") ? S_OK : SELFREG_E_CLASS;
}

// Only a registration naming this very file is removed; another file's, or
// a class without a server, is left as it is (S_FALSE).
HRESULT STDAPICALLTYPE DllUnregisterServer() {
    wchar_t path[MAX_PATH];
    if (!ModulePath(path, MAX_PATH)) return SELFREG_E_CLASS;
    if (OwnerOfClass(path) != ClassOwner::ThisModule) return S_FALSE;
    // Inner key first: XP has no call that deletes a tree. A class key
    // holding keys of others stays.
    LONG server = RegDeleteKeyW(HKEY_LOCAL_MACHINE, kServerKey);
    LONG owned = RegDeleteKeyW(HKEY_LOCAL_MACHINE, kClassKey);
    bool gone = (server == ERROR_SUCCESS || server == ERROR_FILE_NOT_FOUND) &&
                (owned == ERROR_SUCCESS || owned == ERROR_FILE_NOT_FOUND);
    return gone ? S_OK : SELFREG_E_CLASS;
}

}  // extern "C"
