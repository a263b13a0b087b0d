// The colour engine program that runs beside the panel.
#pragma once

// The engine's window (class and title "TINTARO") exists.
bool ColorEngineRunning();
