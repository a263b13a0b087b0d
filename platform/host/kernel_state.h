// Parts of the stand-in's kernel that the rest of the stand-in and the
// simulation use: embedded resources, session windows. (The exports and
// device files the world registers are in host_seam.h.)
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/host/host_seam.h"
#include "platform/win32.h"
#include "res/embedded_resources.h"

namespace host {

// The embedded resource of this type and id, honouring the world's missing
// and damaged resources; null when the program does not carry it.
const EmbeddedFile* FindEmbedded(const char* typeName, int typeId, int id);
// Bytes standing in for a damaged resource.
const std::vector<unsigned char>& DamagedResourceBytes();

// Windows registered for session notifications.
void RegisterSessionWindow(HWND window);
std::vector<HWND> SessionWindows();

// Live counts that show what a process left behind.
int LiveMutexes();
int LiveLocalAllocations();  // LocalAlloc blocks not yet released with LocalFree

}  // namespace host
