// The notebook's power: the power source and, on Vista, the active power
// scheme that PowrProf reports.
#pragma once
#include <string>

#include "platform/win32.h"

namespace sim {

enum class SchemeAnswer {
    Scheme,      // PowerGetActiveScheme answers activeScheme
    CallFails,   // the function exists but fails
    NoFunction,  // PowrProf.dll loads but lacks the function
    NoLibrary,   // PowrProf.dll cannot be loaded
};

struct PowerWorld {
    int acLineStatus = 1;  // 0 battery, 1 mains, 255 unknown
    SchemeAnswer answer = SchemeAnswer::Scheme;
    GUID activeScheme;  // the system's balanced scheme unless set
    int schemeQueries = 0;
};

PowerWorld& ThePower();

// The scheme behind each of the power manager's four Vista modes (1..4).
GUID PowerManagerScheme(int mode);
// Text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (braces optional).
bool ParseGuid(const std::string& text, GUID* guid);

}  // namespace sim
