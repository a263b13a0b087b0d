// quellpad-color: the colour engine. A hidden window of class and title
// "TINTARO" that applies one of six presets to the display as a gamma ramp,
// keeps the preset applied in HKCU "Software\ZEL0100" "TINTARO_MODE" (where
// the panel reads it) and applies it again whenever the system may have put
// its own ramp back. The same program, started with a preset or `quit`,
// hands that to the running engine and ends.
#include <cstdarg>
#include <cstdio>

#include "protocol/color_engine.h"
#include "companions/color/color_commands.h"
#include "companions/color/color_presets.h"
#include "companions/common/companion_log.h"
#include "companions/common/single_instance.h"
#include "platform/gdi_scope.h"
#include "platform/scoped_owners.h"
#include "platform/win32.h"
#include "protocol/panel_messages.h"

namespace {

const char kMutexName[] = "QUELLPAD_COLOR_ENGINE";
const char kProfileKey[] = COLOR_MODE_KEY "\\MyProfile";
// Long enough for a busy engine, short enough for a script.
const UINT kForwardTimeoutMs = 5000;

int currentPreset = 0;  // the preset in effect, 0 before the first one
GammaRamp startRamp;    // the display's ramp before the engine began, put back at the end
bool startRampRead = false;

// Each line goes to the debugger and, with --log, to the file. Opened per
// line so that a reader sees it at once.
void Log(const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    OutputDebugStringA(line);
    if (FILE* log = OpenCompanionLog()) {
        std::fprintf(log, "%s\n", line);
        std::fclose(log);
    }
}

bool ReadDword(HKEY hive, const char* keyName, const char* valueName, uint32_t* value) {
    CRegistryKey key;
    if (RegOpenKeyExA(hive, keyName, 0, KEY_QUERY_VALUE, key.Out()) != ERROR_SUCCESS) return false;
    DWORD type = 0, data = 0, size = sizeof data;
    LONG result = RegQueryValueExA(key.Get(), valueName, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
    if (result != ERROR_SUCCESS || type != REG_DWORD || size != sizeof data) return false;
    *value = data;
    return true;
}

// Where the panel reads it: HKCU, else HKLM.
int StoredPreset() {
    uint32_t preset;
    if (!ReadDword(HKEY_CURRENT_USER, COLOR_MODE_KEY, COLOR_MODE_VALUE, &preset) &&
        !ReadDword(HKEY_LOCAL_MACHINE, COLOR_MODE_KEY, COLOR_MODE_VALUE, &preset))
        return 0;
    return preset >= kFirstColorPreset && preset <= kLastColorPreset ? static_cast<int>(preset) : 0;
}

bool StorePreset(int preset) {
    CRegistryKey key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, COLOR_MODE_KEY, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Out(), nullptr) !=
        ERROR_SUCCESS)
        return false;
    DWORD value = static_cast<DWORD>(preset);
    LONG result =
        RegSetValueExA(key.Get(), COLOR_MODE_VALUE, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    return result == ERROR_SUCCESS;
}

// Read each time My Profile is applied, so values the user changed count.
ColorCurve ReadMyProfile() {
    ProfileValues values{};
    ProfileValue* fields[] = {&values.gamma, &values.contrast, &values.red, &values.green, &values.blue};
    const char* names[] = {"Gamma", "Contrast", "Red", "Green", "Blue"};
    for (int i = 0; i < 5; ++i)
        fields[i]->present = ReadDword(HKEY_CURRENT_USER, kProfileKey, names[i], &fields[i]->value);
    return MyProfileCurve(values);
}

bool ReadRamp(GammaRamp* ramp) {
    CWindowDc screen(nullptr);
    return screen && GetDeviceGammaRamp(screen, ramp) != FALSE;
}

// Sets the preset's ramp and reads it back: applied only when the display
// holds it afterwards.
bool ApplyPreset(int preset, const char* why) {
    ColorCurve curve;
    if (preset == kMyProfilePreset)
        curve = ReadMyProfile();
    else
        FixedPresetCurve(preset, &curve);
    GammaRamp ramp, readBack;
    BuildRamp(curve, &ramp);
    const char* name = PresetName(preset);

    BOOL set, read;
    {
        CWindowDc screen(nullptr);
        if (!screen) {
            Log("preset %d %s (%s): no screen to set a ramp on", preset, name, why);
            return false;
        }
        set = SetDeviceGammaRamp(screen, &ramp);
        read = set && GetDeviceGammaRamp(screen, &readBack);
    }
    if (!set) {
        Log("preset %d %s (%s): the display refused the ramp", preset, name, why);
        return false;
    }
    if (!read) {
        Log("preset %d %s (%s): the ramp cannot be read back", preset, name, why);
        return false;
    }
    int entry = 0;
    if (!SameRamp(ramp, readBack, &entry)) {
        const uint16_t* set16 = &ramp.red[0] + entry;
        const uint16_t* got16 = &readBack.red[0] + entry;
        Log("preset %d %s (%s): the display holds another ramp (entry %d: set %u, read %u)", preset, name, why, entry,
            *set16, *got16);
        return false;
    }
    currentPreset = preset;
    Log("preset %d %s (%s): applied, read back red %u %u %u %u %u green %u %u %u %u %u blue %u %u %u %u %u", preset,
        name, why, readBack.red[0], readBack.red[64], readBack.red[128], readBack.red[192], readBack.red[255],
        readBack.green[0], readBack.green[64], readBack.green[128], readBack.green[192], readBack.green[255],
        readBack.blue[0], readBack.blue[64], readBack.blue[128], readBack.blue[192], readBack.blue[255]);
    return true;
}

// The panel rereads the stored preset and repaints.
void TellPanel() {
    if (HWND panel = FindWindowA(PANEL_WINDOW_CLASS, PANEL_WINDOW_TITLE))
        PostMessageA(panel, UM_PANEL_CONTROL, kControlColorModeChanged, 0);
}

// 1 when the preset is in effect and stored.
LRESULT OnSelect(const EngineCommand& command) {
    bool fromPanel = command.request == EngineRequest::SelectPreset;
    bool applied = ApplyPreset(command.preset, fromPanel ? "from the panel" : "from the command line");
    bool stored = applied && StorePreset(command.preset);
    if (applied && !stored) Log("preset %d: applied but not stored in HKCU\\" COLOR_MODE_KEY, command.preset);
    // The panel shows its own choice at once; when that is not what took
    // effect, or the choice came from elsewhere, it reads the truth again.
    if (!fromPanel || !stored) TellPanel();
    return stored ? 1 : 0;
}

LRESULT OnCommand(WPARAM wParam, LPARAM lParam) {
    Log("command 0x%08llx 0x%08llx", static_cast<unsigned long long>(wParam), static_cast<unsigned long long>(lParam));
    EngineCommand command = DecodeEngineCommand(static_cast<uint64_t>(wParam));
    switch (command.request) {
    case EngineRequest::SelectPreset:
    case EngineRequest::SelectPresetElsewhere: return OnSelect(command);
    case EngineRequest::NotAPreset:
        Log("preset %d ignored: the presets are %u..%u", command.preset, kFirstColorPreset, kLastColorPreset);
        return 0;
    case EngineRequest::Unknown: Log("command ignored: not one the engine knows"); return 0;
    }
    return 0;
}

LRESULT CALLBACK EngineWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsStrayDestroyMessage(message)) return 0;
    if (ResetsRamp(message, wParam) && currentPreset) ApplyPreset(currentPreset, "again, the system may have reset it");
    switch (message) {
    case WM_COMMAND: return OnCommand(wParam, lParam);
    case WM_POWERBROADCAST: return TRUE;
    case WM_CLOSE: DestroyCompanionWindow(window); return 0;
    case WM_DESTROY:
        WTSUnRegisterSessionNotification(window);
        if (startRampRead) {
            CWindowDc screen(nullptr);
            if (screen && SetDeviceGammaRamp(screen, &startRamp)) Log("ending: the display's own ramp put back");
        }
        QuitCompanion();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int Run() {
    // A second engine leaves at once and changes nothing.
    if (!ClaimSingleInstance(kMutexName)) {
        std::fprintf(stderr, "quellpad-color: already running\n");
        return 1;
    }
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA engineClass{};
    engineClass.lpfnWndProc = EngineWindowProc;
    engineClass.hInstance = instance;
    engineClass.lpszClassName = COLOR_ENGINE_WINDOW_CLASS;
    if (!RegisterClassA(&engineClass)) return 1;
    // Hidden, never shown: FindWindow still finds it, and top-level windows
    // receive the display, power and session broadcasts.
    HWND window = CreateWindowExA(0, COLOR_ENGINE_WINDOW_CLASS, COLOR_ENGINE_WINDOW_TITLE, WS_POPUP, 0, 0, 0, 0,
                                  nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    WTSRegisterSessionNotification(window, NOTIFY_FOR_THIS_SESSION);

    startRampRead = ReadRamp(&startRamp);
    if (int preset = StoredPreset())
        ApplyPreset(preset, "stored");
    else
        Log("no preset stored: the display keeps its ramp");

    return RunMessageLoop();
}

HWND FindEngine() { return FindWindowA(COLOR_ENGINE_WINDOW_CLASS, COLOR_ENGINE_WINDOW_TITLE); }

}  // namespace

int main(int argc, char** argv) {
    EngineCommandLine line = ParseEngineCommandLine(argc, argv);
    SetCompanionLog(argc, argv, line.logPath);
    switch (line.action) {
    case EngineAction::Usage: std::fprintf(stderr, "quellpad-color: %s\n%s", line.error, kEngineUsage); return 2;
    case EngineAction::Run: return Run();
    case EngineAction::Quit:
        return QuitRunningCompanion(COLOR_ENGINE_WINDOW_CLASS, COLOR_ENGINE_WINDOW_TITLE, "quellpad-color");
    case EngineAction::Select: {
        HWND engine = FindEngine();
        if (!engine) {
            std::fprintf(stderr, "quellpad-color: no colour engine running\n");
            return 1;
        }
        DWORD_PTR applied = 0;
        WPARAM command = EngineCommandFor(EngineRequest::SelectPresetElsewhere, line.preset);
        if (!SendMessageTimeoutA(engine, WM_COMMAND, command, 0, SMTO_ABORTIFHUNG, kForwardTimeoutMs, &applied)) {
            std::fprintf(stderr, "quellpad-color: the colour engine did not answer\n");
            return 1;
        }
        if (applied != 1) {
            std::fprintf(stderr, "quellpad-color: preset %d (%s) not applied: the display refused it (see the log)\n",
                         line.preset, PresetName(line.preset));
            return 1;
        }
        return 0;
    }
    }
    return 1;
}
