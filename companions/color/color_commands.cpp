#include "companions/color/color_commands.h"

#include <cstring>

namespace {

// Window messages and their codes, as numbers: this file is built on every
// system, the engine itself only on Windows.
constexpr uint32_t kDisplayChange = 0x007E;   // WM_DISPLAYCHANGE
constexpr uint32_t kPowerBroadcast = 0x0218;  // WM_POWERBROADCAST
constexpr uint32_t kSessionChange = 0x02B1;   // WM_WTSSESSION_CHANGE
constexpr uintptr_t kResumeCritical = 6;      // PBT_APMRESUMECRITICAL
constexpr uintptr_t kResumeSuspend = 7;       // PBT_APMRESUMESUSPEND
constexpr uintptr_t kResumeAutomatic = 0x12;  // PBT_APMRESUMEAUTOMATIC
constexpr uintptr_t kConsoleConnect = 1;      // WTS_CONSOLE_CONNECT
constexpr uintptr_t kRemoteConnect = 3;       // WTS_REMOTE_CONNECT
constexpr uintptr_t kSessionLogon = 5;        // WTS_SESSION_LOGON
constexpr uintptr_t kSessionUnlock = 8;       // WTS_SESSION_UNLOCK

const char* const kPresetWords[] = {"normal", "gamma", "vivid", "theater", "soft", "myprofile"};

bool SameWord(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        char lower = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a - 'A' + 'a') : *a;
        if (lower != *b) return false;
    }
    return *a == *b;
}

// 1..6 from a digit or a name; 0 when the word is neither.
int PresetOfWord(const char* word) {
    if (word[0] >= '1' && word[0] <= '6' && word[1] == '\0') return word[0] - '0';
    for (int preset = 1; preset <= 6; ++preset)
        if (SameWord(word, kPresetWords[preset - 1])) return preset;
    return 0;
}

}  // namespace

const char kEngineUsage[] =
    "usage: quellpad-color [--log FILE]            stay resident (a second start exits 1), apply the stored preset\n"
    "       quellpad-color PRESET                  the running engine applies PRESET:\n"
    "                                              1..6 or normal, gamma, vivid, theater, soft, myprofile\n"
    "       quellpad-color quit                    end the running engine\n";

EngineCommand DecodeEngineCommand(uint64_t wParam) {
    if ((wParam >> 32) != 0) return {EngineRequest::Unknown, 0};
    uint32_t id = wParam & 0xFFFF;
    int preset = static_cast<int>((wParam >> 16) & 0xFFFF);
    if (id != kColorPresetCommand && id != kColorPresetElsewhereCommand) return {EngineRequest::Unknown, 0};
    if (preset < static_cast<int>(kFirstColorPreset) || preset > static_cast<int>(kLastColorPreset))
        return {EngineRequest::NotAPreset, preset};
    return {id == kColorPresetCommand ? EngineRequest::SelectPreset : EngineRequest::SelectPresetElsewhere, preset};
}

uint32_t EngineCommandFor(EngineRequest request, int preset) {
    uint32_t id = request == EngineRequest::SelectPresetElsewhere ? kColorPresetElsewhereCommand : kColorPresetCommand;
    return (static_cast<uint32_t>(preset) << 16) | id;
}

bool ResetsRamp(uint32_t message, uintptr_t wParam) {
    switch (message) {
    case kDisplayChange: return true;
    case kPowerBroadcast: return wParam == kResumeCritical || wParam == kResumeSuspend || wParam == kResumeAutomatic;
    case kSessionChange:
        return wParam == kConsoleConnect || wParam == kRemoteConnect || wParam == kSessionLogon ||
               wParam == kSessionUnlock;
    }
    return false;
}

EngineCommandLine ParseEngineCommandLine(int argc, const char* const* argv) {
    EngineCommandLine line;
    bool verbSeen = false;
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        if (std::strcmp(word, "--log") == 0) {
            // An empty name would make the log land nowhere the user asked for.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                line.action = EngineAction::Usage;
                line.error = "--log needs a file";
                return line;
            }
            line.logPath = argv[++i];
            continue;
        }
        if (verbSeen) {
            line.action = EngineAction::Usage;
            line.error = "one command at a time";
            return line;
        }
        verbSeen = true;
        if (SameWord(word, "quit")) {
            line.action = EngineAction::Quit;
        } else if (int preset = PresetOfWord(word)) {
            line.action = EngineAction::Select;
            line.preset = preset;
        } else {
            line.action = EngineAction::Usage;
            line.error = "not a preset (1..6 or its name) nor quit";
            return line;
        }
    }
    return line;
}
