#include "backends/color_engine_link.h"

#include "platform/win32.h"

bool ColorEngineRunning() { return FindWindowA("TINTARO", "TINTARO") != nullptr; }
