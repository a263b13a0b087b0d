#include "backends/system_version.h"

int vistaMode = 0;
