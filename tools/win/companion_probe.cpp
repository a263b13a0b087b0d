// companion-probe: the Wine run's hand on the companions, for what the panel
// itself never sends them (test-only, never shipped):
//
//   companion-probe setmode SIZE WIDTH HEIGHT REFRESH DEPTH
//                                     calls the display service's SetMode with
//                                     a record of those fields claiming SIZE bytes
//   companion-probe setmode-null      SetMode with no record
//   companion-probe slot N            calls slot N with the object alone
//   companion-probe unload            DllCanUnloadNow while an object lives and after
//   companion-probe post CLASS TITLE WPARAM LPARAM
//                                     posts WM_COMMAND to that window
//
// Prints "hr 0x<HRESULT> status <n>" (or the answers asked for); exits 0 when
// it could ask, 1 when not (no service, no window), 2 on a bad command line.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win32.h"

namespace {

const CLSID kDisplayServiceClass = {0x7160A13D, 0x73DA, 0x4CEA, {0x95, 0xB9, 0x37, 0x35, 0x64, 0x78, 0x58, 0x8A}};
const IID kDisplayServiceInterface = {0x86709F66, 0x89C5, 0x4B19, {0xA8, 0x3F, 0xE4, 0x99, 0x5E, 0x21, 0x59, 0x9A}};

typedef HRESULT(STDMETHODCALLTYPE* SetModeSlot)(IUnknown*, UINT32, const void*, UINT32*);
typedef HRESULT(STDMETHODCALLTYPE* BareSlot)(IUnknown*);

void* SlotOf(IUnknown* object, int slot) { return (*reinterpret_cast<void***>(object))[slot]; }

IUnknown* CreateService() {
    IUnknown* service = nullptr;
    HRESULT result = CoCreateInstance(kDisplayServiceClass, nullptr, CLSCTX_ALL, kDisplayServiceInterface,
                                      reinterpret_cast<void**>(&service));
    if (FAILED(result)) std::printf("create 0x%08lx\n", static_cast<unsigned long>(result));
    return SUCCEEDED(result) ? service : nullptr;
}

int SetMode(UINT32 size, const void* record) {
    IUnknown* service = CreateService();
    if (!service) return 1;
    UINT32 status = 0xFFFFFFFF;
    HRESULT result = reinterpret_cast<SetModeSlot>(SlotOf(service, 41))(service, size, record, &status);
    std::printf("hr 0x%08lx status %ld\n", static_cast<unsigned long>(result), static_cast<long>(static_cast<INT32>(status)));
    service->Release();
    return 0;
}

int Unload(const char* path) {
    HMODULE library = LoadLibraryA(path);
    if (!library) return 1;
    typedef HRESULT(STDAPICALLTYPE * GetClassObject)(REFCLSID, REFIID, void**);
    typedef HRESULT(STDAPICALLTYPE * CanUnloadNow)();
    GetClassObject getClassObject =
        reinterpret_cast<GetClassObject>(reinterpret_cast<void*>(GetProcAddress(library, "DllGetClassObject")));
    CanUnloadNow canUnloadNow =
        reinterpret_cast<CanUnloadNow>(reinterpret_cast<void*>(GetProcAddress(library, "DllCanUnloadNow")));
    if (!getClassObject || !canUnloadNow) return 1;
    IClassFactory* factory = nullptr;
    if (FAILED(getClassObject(kDisplayServiceClass, IID_IClassFactory, reinterpret_cast<void**>(&factory)))) return 1;
    IUnknown* service = nullptr;
    factory->CreateInstance(nullptr, kDisplayServiceInterface, reinterpret_cast<void**>(&service));
    factory->LockServer(TRUE);
    HRESULT both = canUnloadNow();
    if (service) service->Release();
    HRESULT locked = canUnloadNow();
    factory->LockServer(FALSE);
    HRESULT none = canUnloadNow();
    factory->Release();
    std::printf("object+lock 0x%08lx lock 0x%08lx none 0x%08lx\n", static_cast<unsigned long>(both),
                static_cast<unsigned long>(locked), static_cast<unsigned long>(none));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const char* verb = argv[1];
    if (std::strcmp(verb, "post") == 0 && argc == 6) {
        HWND window = FindWindowA(argv[2], argv[3]);
        if (!window) return 1;
        WPARAM wParam = static_cast<WPARAM>(std::strtoull(argv[4], nullptr, 0));
        LPARAM lParam = static_cast<LPARAM>(std::strtoll(argv[5], nullptr, 0));
        return PostMessageA(window, WM_COMMAND, wParam, lParam) ? 0 : 1;
    }
    if (std::strcmp(verb, "unload") == 0 && argc == 3) return Unload(argv[2]);

    CoInitialize(nullptr);
    int status = 2;
    if (std::strcmp(verb, "setmode") == 0 && argc == 7) {
        // Room beyond the 52 bytes, so that a larger claimed size reads nothing foreign.
        UINT32 record[32] = {};
        record[5] = static_cast<UINT32>(std::strtoul(argv[3], nullptr, 0));
        record[6] = static_cast<UINT32>(std::strtoul(argv[4], nullptr, 0));
        record[7] = static_cast<UINT32>(std::strtoul(argv[5], nullptr, 0));
        record[8] = static_cast<UINT32>(std::strtoul(argv[6], nullptr, 0));
        status = SetMode(static_cast<UINT32>(std::strtoul(argv[2], nullptr, 0)), record);
    } else if (std::strcmp(verb, "setmode-null") == 0 && argc == 2) {
        status = SetMode(52, nullptr);
    } else if (std::strcmp(verb, "slot") == 0 && argc == 3) {
        int slot = std::atoi(argv[2]);
        IUnknown* service = slot >= 3 && slot <= 40 ? CreateService() : nullptr;
        if (service) {
            HRESULT result = reinterpret_cast<BareSlot>(SlotOf(service, slot))(service);
            std::printf("hr 0x%08lx\n", static_cast<unsigned long>(result));
            service->Release();
            status = 0;
        } else {
            status = 1;
        }
    }
    CoUninitialize();
    return status;
}
