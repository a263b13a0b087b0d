// What the colour engine is asked to do: the WM_COMMANDs its window receives,
// the window events after which the system may have reset the ramp, and its
// own command line.
#pragma once
#include <cstdint>

#include "protocol/color_engine.h"

enum class EngineRequest {
    SelectPreset,           // from the panel, which already shows the choice
    SelectPresetElsewhere,  // from outside the panel, which must be told
    NotAPreset,             // a select command with a preset outside 1..6: ignored
    Unknown,                // any other command: ignored
};
struct EngineCommand {
    EngineRequest request;
    int preset;  // the high word of a select command, else 0
};
// wParam as the window received it: on 64-bit Windows bits above the
// command's 32 make it no command of ours (Unknown), as for the power manager.
EngineCommand DecodeEngineCommand(uint64_t wParam);
// wParam of a select command carrying the preset.
uint32_t EngineCommandFor(EngineRequest request, int preset);

// Whether the system may have put back its own ramp after this window
// message (a display change, a session coming back, a resume), so the engine
// applies its preset again.
bool ResetsRamp(uint32_t message, uintptr_t wParam);

enum class EngineAction {
    Run,     // stay resident and apply the stored preset
    Select,  // have the running engine apply `preset`
    Quit,    // end the running engine
    Usage,   // a word the engine does not know: `error` says which
};
struct EngineCommandLine {
    EngineAction action = EngineAction::Run;
    int preset = 0;
    const char* logPath = nullptr;  // --log FILE: where the running engine writes what it does
    const char* error = nullptr;
};
// argv[1..argc-1]: [--log FILE] [quit | PRESET], PRESET 1..6 or a preset's
// name ("normal", "gamma", "vivid", "theater", "soft", "myprofile"), in any case.
EngineCommandLine ParseEngineCommandLine(int argc, const char* const* argv);
extern const char kEngineUsage[];
