// The system functions looked up at run time, all in one table: each exists
// only on some of the Windows versions the programs run on (IsWow64Process
// from XP SP2, the Power* scheme functions from Vista, the power-mode
// overlays from Windows 10), so none is imported
// and a caller that finds one missing does without it.
#pragma once
#include "platform/scoped_owners.h"
#include "platform/win32.h"
#ifdef _WIN32
// The policy types of SetActivePwrScheme. The header has no include guard:
// a unit takes it through this header alone.
#include <powrprof.h>
#endif

// Where they live: kernel32 and user32 are in every process already and are
// only looked up; PowrProf is loaded, from the system folder alone.
enum class SystemLibrary { Kernel32, User32, PowrProf, Shcore };

template <typename Function>
struct SystemCall {
    SystemLibrary library;
    const char* name;
};

// Typed by hand, since on Windows the Vista calls are declared only for
// Vista and later; platform/system_call_types.cpp holds each against the
// system's own declaration in the Windows build.
typedef BOOL(WINAPI* IsWow64ProcessFunction)(HANDLE process, PBOOL wow64);
typedef BOOL(WINAPI* SetLayeredAttributesFunction)(HWND window, COLORREF key, BYTE alpha, DWORD flags);
typedef BOOL(WINAPI* GetLayeredAttributesFunction)(HWND window, COLORREF* key, BYTE* alpha, DWORD* flags);
typedef DWORD(WINAPI* PowerGetActiveSchemeFunction)(HKEY userRootPowerKey, GUID** activeScheme);
typedef BOOLEAN(WINAPI* SetActivePwrSchemeFunction)(UINT scheme, PGLOBAL_POWER_POLICY globalPolicy,
                                                    PPOWER_POLICY powerPolicy);
typedef DWORD(WINAPI* PowerSetActiveSchemeFunction)(HKEY userRootPowerKey, const GUID* scheme);
typedef DWORD(WINAPI* PowerDuplicateSchemeFunction)(HKEY userRootPowerKey, const GUID* source, GUID** copy);
typedef DWORD(WINAPI* PowerReadFriendlyNameFunction)(HKEY userRootPowerKey, const GUID* scheme, const GUID* subgroup,
                                                     const GUID* setting, UCHAR* buffer, DWORD* bufferSize);
typedef DWORD(WINAPI* PowerWriteFriendlyNameFunction)(HKEY userRootPowerKey, const GUID* scheme, const GUID* subgroup,
                                                      const GUID* setting, UCHAR* buffer, DWORD bufferSize);
// PowerWriteACValueIndex and PowerWriteDCValueIndex alike.
typedef DWORD(WINAPI* PowerWriteValueIndexFunction)(HKEY rootPowerKey, const GUID* scheme, const GUID* subgroup,
                                                    const GUID* setting, DWORD valueIndex);
// PowerSetUserConfiguredACPowerMode and PowerSetUserConfiguredDCPowerMode alike.
typedef DWORD(WINAPI* PowerSetUserConfiguredPowerModeFunction)(const GUID* powerMode);
// Takes the overlay's GUID itself, not a pointer to it.
typedef DWORD(WINAPI* PowerSetActiveOverlaySchemeFunction)(GUID overlayScheme);

typedef UINT(WINAPI* GetDpiForWindowFunction)(HWND window);
// The type is MONITOR_DPI_TYPE, an enumeration: passed as an int.
typedef HRESULT(WINAPI* GetDpiForMonitorFunction)(HMONITOR monitor, int type, UINT* dpiX, UINT* dpiY);

// The table.
constexpr SystemCall<IsWow64ProcessFunction> kIsWow64Process{SystemLibrary::Kernel32, "IsWow64Process"};
constexpr SystemCall<SetLayeredAttributesFunction> kSetLayeredWindowAttributes{SystemLibrary::User32,
                                                                               "SetLayeredWindowAttributes"};
// Read back by the Windows test tools only (the alpha of a fade).
constexpr SystemCall<GetLayeredAttributesFunction> kGetLayeredWindowAttributes{SystemLibrary::User32,
                                                                               "GetLayeredWindowAttributes"};
// XP has SetActivePwrScheme only.
constexpr SystemCall<SetActivePwrSchemeFunction> kSetActivePwrScheme{SystemLibrary::PowrProf, "SetActivePwrScheme"};
constexpr SystemCall<PowerGetActiveSchemeFunction> kPowerGetActiveScheme{SystemLibrary::PowrProf,
                                                                         "PowerGetActiveScheme"};
constexpr SystemCall<PowerSetActiveSchemeFunction> kPowerSetActiveScheme{SystemLibrary::PowrProf,
                                                                         "PowerSetActiveScheme"};
constexpr SystemCall<PowerDuplicateSchemeFunction> kPowerDuplicateScheme{SystemLibrary::PowrProf,
                                                                         "PowerDuplicateScheme"};
constexpr SystemCall<PowerReadFriendlyNameFunction> kPowerReadFriendlyName{SystemLibrary::PowrProf,
                                                                           "PowerReadFriendlyName"};
constexpr SystemCall<PowerWriteFriendlyNameFunction> kPowerWriteFriendlyName{SystemLibrary::PowrProf,
                                                                             "PowerWriteFriendlyName"};
constexpr SystemCall<PowerWriteValueIndexFunction> kPowerWriteACValueIndex{SystemLibrary::PowrProf,
                                                                           "PowerWriteACValueIndex"};
constexpr SystemCall<PowerWriteValueIndexFunction> kPowerWriteDCValueIndex{SystemLibrary::PowrProf,
                                                                           "PowerWriteDCValueIndex"};
// The power-mode overlays: Windows 10 from 1709 has the first, Windows 11
// the two documented ones.
constexpr SystemCall<PowerSetActiveOverlaySchemeFunction> kPowerSetActiveOverlayScheme{SystemLibrary::PowrProf,
                                                                                       "PowerSetActiveOverlayScheme"};
constexpr SystemCall<PowerSetUserConfiguredPowerModeFunction> kPowerSetUserConfiguredACPowerMode{
    SystemLibrary::PowrProf, "PowerSetUserConfiguredACPowerMode"};
constexpr SystemCall<PowerSetUserConfiguredPowerModeFunction> kPowerSetUserConfiguredDCPowerMode{
    SystemLibrary::PowrProf, "PowerSetUserConfiguredDCPowerMode"};

// A monitor's scale: per window from Windows 10 1607, per monitor (shcore)
// from 8.1; before, the system DPI alone.
constexpr SystemCall<GetDpiForWindowFunction> kGetDpiForWindow{SystemLibrary::User32, "GetDpiForWindow"};
constexpr SystemCall<GetDpiForMonitorFunction> kGetDpiForMonitor{SystemLibrary::Shcore, "GetDpiForMonitor"};

// A library every process holds (kernel32, user32); null where it is not.
HMODULE LoadedSystemLibrary(SystemLibrary library);

// Loads a library from the system folder only: by its bare name a library
// planted in the program's folder would load first. Wide, since the path
// may hold letters outside the system's code page. Empty where it fails.
CScopedLibrary LoadSystemLibrary(SystemLibrary library);

// GetProcAddress, null for a library that is not there.
FARPROC FindSystemFunction(HMODULE module, const char* name);

// The function in `module` (one of the call's library), or null.
template <typename Function>
Function LookUp(HMODULE module, const SystemCall<Function>& call) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(FindSystemFunction(module, call.name)));
}

// The function in a library every process holds, or null.
template <typename Function>
Function LookUp(const SystemCall<Function>& call) {
    return LookUp(LoadedSystemLibrary(call.library), call);
}
