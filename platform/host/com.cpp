// COM stand-in: apartment initialisation with balance counting per thread,
// and object creation answered by the simulation's classes.
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/host/host_seam.h"
#include "platform/host/desktop.h"
#include "platform/host/kernel_state.h"
#include "sim/world_seam.h"

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace {
struct Apartment {
    int count = 0;
    bool multithreaded = false;
};
std::mutex comMutex;
std::map<DWORD, Apartment> apartments;
bool securityInitialised = false;  // once per process, as on the platform

struct GuidLess {
    bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }
};
std::map<GUID, host::ComFactory, GuidLess>& Classes() {
    static std::map<GUID, host::ComFactory, GuidLess> classes;
    return classes;
}

const sim::WorldPart comReset("com", [] {
    std::lock_guard<std::mutex> lock(comMutex);
    apartments.clear();
    securityInitialised = false;
});

HRESULT Initialise(bool multithreaded) {
    std::lock_guard<std::mutex> lock(comMutex);
    Apartment& apartment = apartments[host::ThreadIdOfCaller()];
    HRESULT result;
    if (apartment.count == 0) {
        apartment.multithreaded = multithreaded;
        apartment.count = 1;
        result = S_OK;
    } else if (apartment.multithreaded != multithreaded) {
        result = RPC_E_CHANGED_MODE;  // not counted: must not be balanced
    } else {
        ++apartment.count;
        result = S_FALSE;
    }
    sim::Trace("com.init", std::string("model=") + (multithreaded ? "mta" : "sta") +
                               " result=" + sim::Hex(static_cast<uint32_t>(result), 8) +
                               " count=" + std::to_string(apartment.count));
    return result;
}
}  // namespace

namespace host {

void RegisterComClass(const CLSID& clsid, ComFactory factory) { Classes()[clsid] = std::move(factory); }
void UnregisterComClass(const CLSID& clsid) { Classes().erase(clsid); }

std::string GuidText(const GUID& g) {
    char text[64];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                  g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

int LiveComInitialisations() {
    std::lock_guard<std::mutex> lock(comMutex);
    auto it = apartments.find(UiThreadId());
    return it == apartments.end() ? 0 : it->second.count;
}

}  // namespace host

HRESULT CoInitialize(LPVOID) { return Initialise(false); }

HRESULT CoInitializeEx(LPVOID, DWORD coInit) { return Initialise((coInit & COINIT_APARTMENTTHREADED) == 0); }

void CoUninitialize() {
    std::lock_guard<std::mutex> lock(comMutex);
    Apartment& apartment = apartments[host::ThreadIdOfCaller()];
    if (apartment.count > 0) --apartment.count;
    sim::Trace("com.uninit", "count=" + std::to_string(apartment.count));
}

HRESULT CoInitializeSecurity(void*, LONG, void*, void*, DWORD, DWORD, void*, DWORD, void*) {
    // A process sets its security once: the first call takes, every later
    // one is too late.
    bool first;
    {
        std::lock_guard<std::mutex> lock(comMutex);
        first = !securityInitialised;
        securityInitialised = true;
    }
    sim::Trace("com.security", first ? "result=S_OK" : "result=RPC_E_TOO_LATE");
    return first ? S_OK : RPC_E_TOO_LATE;
}

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN, DWORD context, REFIID iid, LPVOID* object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    HRESULT result;
    {
        std::unique_lock<std::mutex> lock(comMutex);
        auto apartment = apartments.find(host::ThreadIdOfCaller());
        if (apartment == apartments.end() || apartment->second.count == 0) {
            result = static_cast<HRESULT>(0x800401F0);  // CO_E_NOTINITIALIZED
            lock.unlock();
            sim::Trace("com.create",
                       "clsid=" + host::GuidText(clsid) + " result=" + sim::Hex(static_cast<uint32_t>(result), 8));
            return result;
        }
    }
    auto it = Classes().find(clsid);
    result = it == Classes().end() ? REGDB_E_CLASSNOTREG : it->second(iid, object);
    sim::Trace("com.create", "clsid=" + host::GuidText(clsid) + " context=" + sim::Hex(context) +
                                 " result=" + sim::Hex(static_cast<uint32_t>(result), 8));
    return result;
}
