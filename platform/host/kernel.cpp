// kernel32 stand-in: last error, mutexes, version, modules, resources,
// virtual sleep, thread ids, device files.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "platform/host/clock.h"
#include "platform/host/desktop.h"
#include "platform/host/kernel_state.h"
#include "sim/world_seam.h"

namespace {

// One value per thread, as on Windows, so a failure on one thread does not overwrite the error
// another is about to read.
thread_local DWORD lastError = 0;
// Names of mutexes created so far. A name counts once however often it is created, and closing a
// handle leaves it here; kernelReset clears the set.
std::set<std::string> heldMutexes;
std::vector<HWND> sessionWindows;
const char kSystemFolder[] = "C:\\WINDOWS\\system32";

std::string Lower(std::string text) {
    // tolower is undefined for negative values other than EOF, hence the step through unsigned
    // char for bytes above 127.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Module names are compared without case and without the ".dll" ending.
std::string ModuleKey(const char* name) {
    std::string key = Lower(name ? name : "");
    // "USER32.DLL" becomes "user32". A name that is nothing but ".dll" is kept, so it does not
    // turn into the empty key.
    if (key.size() > 4 && key.compare(key.size() - 4, 4, ".dll") == 0) key.resize(key.size() - 4);
    return key;
}

// An empty available means the export can always be found; otherwise it is asked at each lookup.
struct Export {
    FARPROC function;
    std::function<bool()> available;
};
// Built on first use, so static initialisers elsewhere can register exports before this file's own
// globals are constructed. LoadableModules, ModuleHandles and Devices work the same way.
std::map<std::string, std::map<std::string, Export>>& Exports() {
    static std::map<std::string, std::map<std::string, Export>> exports;
    return exports;
}
std::map<std::string, std::function<bool()>>& LoadableModules() {
    static std::map<std::string, std::function<bool()>> modules;
    return modules;
}
std::map<std::string, HMODULE>& ModuleHandles() {
    static std::map<std::string, HMODULE> handles;
    return handles;
}
// Gives a module the same handle every time, whether it is asked for by LoadLibraryA or
// GetModuleHandleA.
HMODULE HandleOfModule(const std::string& key) {
    auto& handles = ModuleHandles();
    auto it = handles.find(key);
    if (it != handles.end()) return it->second;
    // The first module gets 0x70000000, the second 0x70100000. Numbering by the map's size stays
    // unique only because entries are never removed.
    HMODULE handle = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x70000000 + 0x100000 * handles.size()));
    handles[key] = handle;
    return handle;
}
// Returns an empty string for an unknown handle, which includes ProgramModule, as that one is not
// in the map.
std::string ModuleOfHandle(HMODULE handle) {
    for (auto& entry : ModuleHandles())
        if (entry.second == handle) return entry.first;
    return std::string();
}

struct Device {
    host::DeviceHandler handler;
};
std::map<std::string, host::DeviceHandler>& Devices() {
    static std::map<std::string, host::DeviceHandler> devices;
    return devices;
}
std::map<HANDLE, std::string> openDevices;
// Shared by mutexes and devices and raised before use, so the first handle is 0x204. kernelReset
// leaves it alone, so a device handle kept from before a reset cannot match one opened later.
uintptr_t nextKernelHandle = 0x200;

// Clears what the program created while running. Registered exports, modules and devices, and the
// module handles, stay in place.
const sim::WorldPart kernelReset("kernel", [] {
    heldMutexes.clear();
    sessionWindows.clear();
    openDevices.clear();
});

}  // namespace

namespace host {

const EmbeddedFile* FindEmbedded(const char* typeName, int typeId, int id) {
    const sim::World& world = sim::TheWorld();
    // Tested first, so a resource listed as missing is not found even if it is the dialog built
    // below.
    if (world.missingResources.count(id)) return nullptr;
    if (!typeName && typeId == 5 /* RT_DIALOG */ && id == 102) {
        // Static because callers keep the returned pointer; its begin and end are set anew on each
        // call.
        static EmbeddedFile dialog{nullptr, 5, 102, 1028, nullptr, nullptr};
        size_t size = 0;
        dialog.begin = PanelDialogTemplate(&size);
        dialog.end = dialog.begin + size;
        return &dialog;
    }
    // The table ends at the entry whose begin is null, so a real entry must have its data pointer
    // set.
    for (const EmbeddedFile* file = kEmbeddedFiles; file->begin; ++file) {
        // A type is matched either by name, without case, or by number; an entry with a type name
        // never matches a numeric request.
        bool sameType = typeName ? (file->typeName && Lower(file->typeName) == Lower(typeName))
                                 : (!file->typeName && file->typeId == typeId);
        if (sameType && file->id == id) return file;
    }
    return nullptr;
}

const std::vector<unsigned char>& DamagedResourceBytes() {
    // Static, since resource entries point straight into these bytes after the function returns.
    static const std::vector<unsigned char> bytes = {'n', 'o', 't', ' ', 'a', ' ', 'P', 'N', 'G', 0, 1, 2, 3};
    return bytes;
}

// Replaces an earlier export of the same name. The module becomes visible to GetModuleHandleA by
// this alone, but LoadLibraryA also needs RegisterLoadableModule. Module names ignore case,
// function names do not.
void RegisterExport(const std::string& module, const std::string& name, FARPROC function,
                    std::function<bool()> available) {
    Exports()[ModuleKey(module.c_str())][name] = Export{function, std::move(available)};
}

void RegisterLoadableModule(const std::string& module, std::function<bool()> available) {
    LoadableModules()[ModuleKey(module.c_str())] = std::move(available);
}

HMODULE ProgramModule() { return reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x00400000)); }

void RegisterSessionWindow(HWND window) { sessionWindows.push_back(window); }
// Returns a copy, so a caller can loop over it while windows are being registered.
std::vector<HWND> SessionWindows() { return sessionWindows; }
int LiveMutexes() { return static_cast<int>(heldMutexes.size()); }

void RegisterDevice(const std::string& path, DeviceHandler handler) { Devices()[Lower(path)] = std::move(handler); }

}  // namespace host

DWORD GetLastError() { return lastError; }
void SetLastError(DWORD error) { lastError = error; }

// A name already taken is not a failure: a handle comes back either way, and only GetLastError
// right after the call shows ERROR_ALREADY_EXISTS. An unnamed mutex never counts as existing.
HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCSTR name) {
    std::string key = name ? name : "";
    // Has to be worked out before the insert below, or every named mutex would find itself.
    // instanceRunning makes any name look taken, as if a second copy of the program held it.
    bool existed = !key.empty() && (heldMutexes.count(key) || sim::TheWorld().instanceRunning);
    if (!key.empty()) heldMutexes.insert(key);
    sim::Trace("mutex.create", "name=" + sim::Quote(key) + " owner=" + std::to_string(initialOwner ? 1 : 0) +
                                   " existed=" + std::to_string(existed ? 1 : 0));
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return reinterpret_cast<HANDLE>(nextKernelHandle += 4);
}

BOOL CloseHandle(HANDLE handle) {
    auto it = openDevices.find(handle);
    if (it != openDevices.end()) {
        sim::Trace("device.close", "path=" + sim::Quote(it->second));
        openDevices.erase(it);
        return TRUE;
    }
    // Only devices are tracked, so any other handle is accepted here, mutexes included, unless it
    // is null or INVALID_HANDLE_VALUE.
    if (!handle || handle == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL GetVersionExA(LPOSVERSIONINFOA info) {
    // The caller must set the size first, and only the exact size of this structure is accepted.
    if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    const sim::World& world = sim::TheWorld();
    info->dwMajorVersion = static_cast<DWORD>(world.osMajor);
    info->dwMinorVersion = static_cast<DWORD>(world.osMinor);
    // The build follows from the major version alone: 5 or lower gives 2600, anything higher 6002.
    info->dwBuildNumber = world.osMajor <= 5 ? 2600 : 6002;
    info->dwPlatformId = 2;  // VER_PLATFORM_WIN32_NT
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    return TRUE;
}

// Null asks for the program itself. Other names are found if they are one of the two built-in
// modules or have exports registered, whether or not LoadLibraryA was called.
HMODULE GetModuleHandleA(LPCSTR moduleName) {
    if (!moduleName) return host::ProgramModule();
    std::string key = ModuleKey(moduleName);
    if (key == "user32" || key == "kernel32" || Exports().count(key)) return HandleOfModule(key);
    SetLastError(126 /* ERROR_MOD_NOT_FOUND */);
    return nullptr;
}

UINT GetSystemDirectoryA(LPSTR buffer, UINT size) {
    UINT length = sizeof kSystemFolder - 1;
    // The folder has 19 characters, so a buffer of 20 is the smallest that works. With 19 or less
    // nothing is written and 20 is returned, a result larger than the size passed in.
    if (!buffer || size <= length) return length + 1;  // the size it needs
    std::memcpy(buffer, kSystemFolder, length + 1);
    return length;
}

UINT GetSystemDirectoryW(LPWSTR buffer, UINT size) {
    UINT length = sizeof kSystemFolder - 1;
    if (!buffer || size <= length) return length + 1;
    for (UINT i = 0; i <= length; ++i) buffer[i] = static_cast<WCHAR>(kSystemFolder[i]);
    return length;
}

HMODULE LoadLibraryW(LPCWSTR fileName) {
    if (!fileName) return LoadLibraryA(nullptr);
    std::string name;
    for (; *fileName; ++fileName) name += *fileName < 0x80 ? static_cast<char>(*fileName) : '?';
    return LoadLibraryA(name.c_str());
}

HMODULE LoadLibraryA(LPCSTR fileName) {
    std::string name = fileName ? fileName : "";
    size_t slash = name.find_last_of("\\/");
    std::string folder = slash == std::string::npos ? "" : name.substr(0, slash);
    bool searchable = folder.empty() || Lower(folder) == Lower(kSystemFolder);
    std::string key = searchable ? ModuleKey(name.c_str() + (slash == std::string::npos ? 0 : slash + 1)) : "";
    auto it = LoadableModules().find(key);
    bool present = key == "user32" || key == "kernel32" ||
                   (it != LoadableModules().end() && (!it->second || it->second()));
    sim::Trace("module.load",
               "name=" + sim::Quote(fileName ? fileName : "") + " found=" + std::to_string(present ? 1 : 0));
    if (!present) {
        SetLastError(126);
        return nullptr;
    }
    return HandleOfModule(key);
}

// Loads are not counted and the handle stays in the map, so it still resolves after this call.
BOOL FreeLibrary(HMODULE module) {
    std::string key = ModuleOfHandle(module);
    if (key.empty()) return FALSE;
    sim::Trace("module.free", "name=" + sim::Quote(key));
    return TRUE;
}

// Availability is asked at each call, so the same name can be found at one time and not at
// another. A module that loads but has no exports registered fails here with error 127.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    std::string key = ModuleOfHandle(module);
    auto moduleIt = Exports().find(key);
    if (moduleIt == Exports().end() || !procName) {
        SetLastError(127 /* ERROR_PROC_NOT_FOUND */);
        return nullptr;
    }
    auto it = moduleIt->second.find(procName);
    if (it == moduleIt->second.end() || (it->second.available && !it->second.available())) {
        SetLastError(127);
        return nullptr;
    }
    return it->second.function;
}

// The pseudo handle has the same value as INVALID_HANDLE_VALUE, so CloseHandle rejects it.
HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)); }
DWORD GetCurrentThreadId() { return host::ThreadIdOfCaller(); }
DWORD GetCurrentProcessId() { return 0x0400; }

void Sleep(DWORD milliseconds) {
    // Virtual time: the UI thread's pause moves the clock; nothing waits.
    host::AdvanceNow(milliseconds);
}

// Wraps to zero after 2^32 milliseconds, about 49.7 days of virtual time; intervals should be
// unsigned differences, which stay right across the wrap.
DWORD GetTickCount() { return static_cast<DWORD>(host::Now()); }

// Blocks handed out by LocalAlloc (the system's functions hand theirs out so)
// are counted, so that one the program never releases shows.
namespace {
// Guards the set of live blocks, since allocation and release may happen on different threads.
std::mutex localMutex;
std::set<HLOCAL>& LocalBlocks() {
    static std::set<HLOCAL> blocks;
    return blocks;
}
}  // namespace

int host::LiveLocalAllocations() {
    std::lock_guard<std::mutex> lock(localMutex);
    return static_cast<int>(LocalBlocks().size());
}

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
    // A request for zero bytes is raised to one, because malloc(0) may return null, which would
    // look like a failure.
    HLOCAL memory = (flags & LMEM_ZEROINIT) ? std::calloc(1, bytes ? bytes : 1) : std::malloc(bytes ? bytes : 1);
    if (!memory) return nullptr;
    std::lock_guard<std::mutex> lock(localMutex);
    LocalBlocks().insert(memory);
    return memory;
}

HLOCAL LocalFree(HLOCAL memory) {
    {
        std::lock_guard<std::mutex> lock(localMutex);
        // Must come before the free: once the memory is released another thread could be given the
        // same address and record it, and a late erase would drop that new entry. A null pointer
        // passes through both steps without effect.
        LocalBlocks().erase(memory);
    }
    std::free(memory);
    return nullptr;
}

// Returns the value after the change, which reference counting relies on; the same holds for the
// decrement, where 0 means the last reference has gone.
LONG InterlockedIncrement(LONG volatile* value) {
    return __atomic_add_fetch(const_cast<LONG*>(value), 1, __ATOMIC_SEQ_CST);
}
LONG InterlockedDecrement(LONG volatile* value) {
    return __atomic_sub_fetch(const_cast<LONG*>(value), 1, __ATOMIC_SEQ_CST);
}

// Resources: an HRSRC points at the table entry; a damaged resource points at
// a stand-in entry holding bytes that are not a PNG.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
    if (module && module != host::ProgramModule()) return nullptr;
    if (!IS_INTRESOURCE(name)) return nullptr;
    int id = static_cast<int>(reinterpret_cast<uintptr_t>(name));
    const EmbeddedFile* file =
        IS_INTRESOURCE(type) ? host::FindEmbedded(nullptr, static_cast<int>(reinterpret_cast<uintptr_t>(type)), id)
                             : host::FindEmbedded(type, 0, id);
    if (!file) {
        SetLastError(1814 /* ERROR_RESOURCE_NAME_NOT_FOUND */);
        return nullptr;
    }
    if (sim::TheWorld().damagedResources.count(id)) {
        static EmbeddedFile damaged;
        damaged = *file;
        damaged.begin = host::DamagedResourceBytes().data();
        damaged.end = damaged.begin + host::DamagedResourceBytes().size();
        static std::map<int, EmbeddedFile> damagedById;
        damagedById[id] = damaged;
        return reinterpret_cast<HRSRC>(const_cast<EmbeddedFile*>(&damagedById[id]));
    }
    return reinterpret_cast<HRSRC>(const_cast<EmbeddedFile*>(file));
}

// Returns the embedded bytes themselves, with no copy made, so there is nothing to release and
// LockResource can hand the same pointer back.
HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    if (!resource) return nullptr;
    return const_cast<unsigned char*>(reinterpret_cast<const EmbeddedFile*>(resource)->begin);
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
    if (!resource) return 0;
    const EmbeddedFile* file = reinterpret_cast<const EmbeddedFile*>(resource);
    return static_cast<DWORD>(file->end - file->begin);
}

LPVOID LockResource(HGLOBAL data) { return data; }

HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES, DWORD disposition,
                   DWORD flags, HANDLE) {
    std::string path = fileName ? fileName : "";
    auto it = Devices().find(Lower(path));
    bool opened = it != Devices().end() && (!it->second.open || it->second.open());
    sim::Trace("device.open",
               "path=" + sim::Quote(path) + " access=" + sim::Hex(access, 8) + " share=" + std::to_string(shareMode) +
                   " disposition=" + std::to_string(disposition) + " result=" + (opened ? "ok" : "missing"));
    if (!opened) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    HANDLE handle = reinterpret_cast<HANDLE>(nextKernelHandle += 4);
    openDevices[handle] = path;
    return handle;
}

BOOL DeviceIoControl(HANDLE device, DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize, LPDWORD returned,
                     LPOVERLAPPED) {
    auto it = openDevices.find(device);
    if (it == openDevices.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The handler is looked up by path on every call, so a device registered again under the same
    // path takes effect for handles already open. Copying it keeps the callback alive while it
    // runs.
    auto handler = Devices()[Lower(it->second)];
    DWORD count = 0;
    BOOL ok = handler.control ? handler.control(code, in, inSize, out, outSize, &count) : FALSE;
    // Written on failure too; it is 0 when the device has no control callback.
    if (returned) *returned = count;
    // Every refusal ends up as ERROR_GEN_FAILURE, replacing any error the callback may have set
    // itself.
    if (!ok) SetLastError(ERROR_GEN_FAILURE);
    return ok;
}
