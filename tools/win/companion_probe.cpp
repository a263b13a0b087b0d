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
// Several commands may follow one another, separated by "+". Prints one line
// for each ("hr 0x<HRESULT> status <n>", or the answers asked for); exits 0
// when it could ask everything, 1 when not (no service, no window), 2 on a bad
// command line.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win32.h"
#include "protocol/display_service.h"

namespace {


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
    HRESULT result = reinterpret_cast<SetModeSlot>(SlotOf(service, kSetModeSlot))(service, size, record, &status);
    std::printf("hr 0x%08lx status %ld\n", static_cast<unsigned long>(result),
                static_cast<long>(static_cast<INT32>(status)));
    service->Release();
    return 0;
}

int Unload(const char* path) {
    HMODULE library = LoadLibraryA(path);
    if (!library) {
        std::printf("cannot load %s\n", path);
        return 1;
    }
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

// One command, argv[0] its verb; the exit status it earns.
int RunCommand(int argc, char** argv) {
    const char* verb = argv[0];
    if (std::strcmp(verb, "post") == 0 && argc == 5) {
        HWND window = FindWindowA(argv[1], argv[2]);
        WPARAM wParam = static_cast<WPARAM>(std::strtoull(argv[3], nullptr, 0));
        LPARAM lParam = static_cast<LPARAM>(std::strtoll(argv[4], nullptr, 0));
        bool posted = window && PostMessageA(window, WM_COMMAND, wParam, lParam);
        std::printf("%s\n", posted ? "posted" : "no window");
        return posted ? 0 : 1;
    }
    if (std::strcmp(verb, "unload") == 0 && argc == 2) return Unload(argv[1]);
    if (std::strcmp(verb, "setmode") == 0 && argc == 6) {
        // Room beyond the 52 bytes, so that a larger claimed size reads nothing foreign.
        UINT32 record[32] = {};
        for (int field = 0; field < 4; ++field)
            record[5 + field] = static_cast<UINT32>(std::strtoul(argv[2 + field], nullptr, 0));
        return SetMode(static_cast<UINT32>(std::strtoul(argv[1], nullptr, 0)), record);
    }
    if (std::strcmp(verb, "setmode-null") == 0 && argc == 1) return SetMode(kDisplayModeRecordSize, nullptr);
    if (std::strcmp(verb, "slot") == 0 && argc == 2) {
        int slot = std::atoi(argv[1]);
        IUnknown* service = slot >= 3 && slot <= 40 ? CreateService() : nullptr;
        if (!service) return 1;
        HRESULT result = reinterpret_cast<BareSlot>(SlotOf(service, slot))(service);
        std::printf("hr 0x%08lx\n", static_cast<unsigned long>(result));
        service->Release();
        return 0;
    }
    std::printf("bad command %s\n", verb);
    return 2;
}

}  // namespace

// Commands are separated by "+", one answer line each, so that one Wine
// process asks everything.
int main(int argc, char** argv) {
    CoInitialize(nullptr);
    int status = argc > 1 ? 0 : 2;
    for (int first = 1; first < argc;) {
        int end = first;
        while (end < argc && std::strcmp(argv[end], "+") != 0) ++end;
        int result = end > first ? RunCommand(end - first, argv + first) : 2;
        if (result > status) status = result;
        std::fflush(stdout);
        first = end + 1;
    }
    CoUninitialize();
    return status;
}
