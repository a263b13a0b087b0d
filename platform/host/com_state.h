// The stand-in's COM: which classes CoCreateInstance can create is the
// simulation's to say.
#pragma once
#include <functional>
#include <string>

#include "platform/win32.h"

namespace host {

// A class the simulated system offers; the factory returns the object's
// IUnknown-derived interface for `iid`, or a failure code.
using ComFactory = std::function<HRESULT(REFIID iid, void** object)>;
void RegisterComClass(const CLSID& clsid, ComFactory factory);
void UnregisterComClass(const CLSID& clsid);
std::string GuidText(const GUID& guid);

}  // namespace host
