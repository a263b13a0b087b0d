#include "platform/system_calls.h"

#include <cstring>

namespace {
// Each library's file name, as the system knows it.
const char* FileName(SystemLibrary library) {
    switch (library) {
    case SystemLibrary::Kernel32: return "kernel32";
    case SystemLibrary::User32: return "USER32.DLL";
    case SystemLibrary::PowrProf: return "PowrProf.dll";
    case SystemLibrary::Shcore: return "shcore.dll";
    }
    return "";
}
}  // namespace

HMODULE LoadedSystemLibrary(SystemLibrary library) { return GetModuleHandleA(FileName(library)); }

CScopedLibrary LoadSystemLibrary(SystemLibrary library) {
    WCHAR path[MAX_PATH];
    UINT length = GetSystemDirectoryW(path, MAX_PATH);
    const char* name = FileName(library);
    UINT nameLength = static_cast<UINT>(std::strlen(name));
    if (length == 0 || length + 1 + nameLength >= MAX_PATH) return CScopedLibrary();
    path[length] = '\\';
    for (UINT i = 0; i <= nameLength; ++i) path[length + 1 + i] = static_cast<WCHAR>(name[i]);
    return CScopedLibrary(LoadLibraryW(path));
}

FARPROC FindSystemFunction(HMODULE module, const char* name) { return module ? GetProcAddress(module, name) : nullptr; }
