// Parts of the stand-in's kernel that the rest of the stand-in and the
// simulation use: embedded resources, exported functions, session windows.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "res/embedded_resources.h"

namespace host {

// The embedded resource of this type and id, honouring the world's missing
// and damaged resources; null when the program does not carry it.
const EmbeddedFile* FindEmbedded(const char* typeName, int typeId, int id);
// Bytes standing in for a damaged resource.
const std::vector<unsigned char>& DamagedResourceBytes();

// Functions a module exports; `available` lets the world decide at run time.
void RegisterExport(const std::string& module, const std::string& name, FARPROC function,
                    std::function<bool()> available = nullptr);
// A module that LoadLibraryA can load (user32 and kernel32 are always there).
void RegisterLoadableModule(const std::string& module, std::function<bool()> available);

HMODULE ProgramModule();

// Windows registered for session notifications.
void RegisterSessionWindow(HWND window);
std::vector<HWND> SessionWindows();

// Live counts that show what a process left behind.
int LiveComInitialisations();  // on the UI thread
int LiveMutexes();
int LiveLocalAllocations();  // LocalAlloc blocks not yet released with LocalFree

// Device files: the simulation answers CreateFileA and DeviceIoControl.
struct DeviceHandler {
    std::function<bool()> open;  // false: the device is not there
    std::function<BOOL(DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned)> control;
};
void RegisterDevice(const std::string& path, DeviceHandler handler);

}  // namespace host
