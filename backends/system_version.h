// Which system the program runs on, decided once at start-up and read by
// every layer: the back-ends, the panel's drawing and its input.
#pragma once

extern int vistaMode;  // 1 when the system's major version is above 5
