// wine-runner EXE_DIR SCENARIO LOG: test-only. Plays a portable scenario
// (tools/sim/scenario_file.h) on the real quellpad.exe of EXE_DIR, as
// quellpad-sim plays it in the simulated notebook, and reports in the same
// words: "FAILED line N: ... (saw V)", then one line per run and a summary.
// Exits 0 when every expectation held, 1 when one failed, 2 when the
// scenario is not portable (each line it cannot play named, with why) or the
// program could not be run.
//
// World lines become the prefix's: `os` the Windows version Wine reports to
// the panel, `editor active` a window of this runner's own, in the
// foreground with the focus before the panel starts, `powermanager running`
// quellpad-power.exe (with its on-screen display) logging what it is sent,
// `displayservice present` the display service registered (regsvr32) for
// the run, `registry HKCU ...` the values written. The display's mode is put
// back after each run. Each run starts from an HKCU
// without the panel's and the companions' keys, as the simulated notebook's
// empty registry. Events are what the
// hot-key service and the user send: posted messages, and keys as real input
// (SendInput). Time is real: after each event the runner waits until the
// panel has handled it (a message sent through, at most kHandledLimitMs), and
// `wait` waits; values of time in a portable scenario are therefore only
// those that are the behaviour, within kToleranceMs. The messages the
// panel's window receives are recorded by sequence-hook.dll (LOG).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <shlwapi.h>
#include <windows.h>
#include <oleacc.h>

#include "platform/scoped_owners.h"
#include "protocol/color_engine.h"
#include "protocol/companion_names.h"
#include "protocol/panel_messages.h"
#include "protocol/power_manager.h"
#include "tools/sequences/panel_sequences.h"
#include "tools/sim/scenario_file.h"

namespace {

constexpr DWORD kStartLimitMs = 60000;   // quellpad.exe's window made, its loop waiting
constexpr DWORD kHandledLimitMs = 5000;  // an event handled (a fade takes 275 ms)
constexpr DWORD kExitLimitMs = 10000;    // the process gone after a quit
constexpr DWORD kToleranceMs = 500;      // a real wait against the panel's own timers

struct Run {
    std::vector<ScenarioLine> lines;
};

struct State {
    std::string exeDir;
    std::string logPath;
    std::string os = "5.1";
    bool editorWanted = false;
    HWND editor = nullptr;
    int editorKeys = 0;
    PROCESS_INFORMATION process{};
    bool started = false;
    bool ended = false;
    DWORD exitCode = 0;
    HWND panel = nullptr;
    HHOOK hooks[2] = {nullptr, nullptr};
    long logFrom = 0;          // where the messages of the last event begin in the log
    bool postRefused = false;  // the latest post
    bool powerWanted = false;
    PROCESS_INFORMATION power{};
    std::vector<ScenarioLine> registry;  // the run's registry lines
    bool serviceWanted = false;
    DEVMODEA modeBefore{};  // the display's mode at the run's start
    int passed = 0;
    int failed = 0;
} state;

LRESULT CALLBACK EditorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN) ++state.editorKeys;
    return DefWindowProcA(window, message, wParam, lParam);
}

// Handles this runner's own messages (the editor's keys) for `ms`.
void PumpFor(DWORD ms) {
    DWORD until = GetTickCount() + ms;
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        DWORD now = GetTickCount();
        if (static_cast<LONG>(until - now) <= 0) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, until - now, QS_ALLINPUT);
    }
}

// Waits until the panel has handled what was sent or posted to it: a sent
// message is delivered only once its thread waits for messages again.
void AwaitHandled() {
    if (!state.started || state.ended || !IsWindow(state.panel)) return;
    for (int i = 0; i < 2; ++i) {
        DWORD_PTR answer;
        SendMessageTimeoutA(state.panel, WM_NULL, 0, 0, SMTO_NORMAL, kHandledLimitMs, &answer);
        PumpFor(50);
    }
}

long LogSize() {
    std::ifstream in(state.logPath, std::ios::binary | std::ios::ate);
    return in ? static_cast<long>(in.tellg()) : 0;
}

std::vector<sequences::Received> LoggedSince(long from) {
    std::vector<sequences::Received> messages;
    std::ifstream in(state.logPath, std::ios::binary);
    if (!in) return messages;
    in.seekg(from);
    std::string line;
    while (std::getline(in, line)) {
        sequences::Received message;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (sequences::ParseReceived(line, &message) && message.message != WM_NULL) messages.push_back(message);
    }
    return messages;
}

void Expectation(bool met, const ScenarioLine& line, const std::string& seen) {
    if (met) {
        ++state.passed;
        return;
    }
    ++state.failed;
    std::printf("FAILED line %d: %s (saw %s)\n", line.number, line.text.c_str(), seen.c_str());
    std::fflush(stdout);
}

bool ValueHolds(const std::string& wanted, int64_t value) {
    size_t from = 0;
    for (;;) {
        size_t bar = wanted.find('|', from);
        std::string part = wanted.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
        size_t dots = part.find("..");
        int64_t low, high;
        if (dots == std::string::npos ? ParseInt(part, &low) && (high = low, true)
                                      : ParseInt(part.substr(0, dots), &low) && ParseInt(part.substr(dots + 2), &high))
            if (low <= value && value <= high) return true;
        if (bar == std::string::npos) return false;
        from = bar + 1;
    }
}

// Runs a program of the prefix and waits for it, at most kStartLimitMs.
bool RunAndWait(const std::string& commandLine) {
    std::string command = commandLine;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    bool ended = WaitForSingleObject(process.hProcess, kStartLimitMs) == WAIT_OBJECT_0;
    DWORD status = 1;
    if (ended)
        GetExitCodeProcess(process.hProcess, &status);
    else
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return ended && status == 0;
}

std::string ServiceCommand(bool registering) {
    return std::string("regsvr32.exe ") + (registering ? "" : "/u ") + "/s \"" + state.exeDir +
           "\\quellpad-display-service.dll\"";
}

bool CurrentMode(DEVMODEA* mode) {
    *mode = DEVMODEA{};
    mode->dmSize = sizeof *mode;
    return EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, mode) != 0;
}

// HKCU "Software\Brivanta" "LastDispMode" as a signed number, -1 when not 4 bytes.
int64_t LastDisplayMode() {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Brivanta", 0, KEY_QUERY_VALUE, &key) != 0) return -1;
    int32_t data = 0;
    DWORD size = sizeof data, type = 0;
    LONG result = RegQueryValueExA(key, "LastDispMode", nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
    RegCloseKey(key);
    return result == 0 && size == sizeof data ? data : -1;
}

std::string PowerLog() { return state.logPath + ".power.log"; }

// What the power manager logged: its commands ("command WPARAM LPARAM ...")
// and its display's ("osd WPARAM LPARAM ...").
bool PowerLogValue(const std::string& kind, bool last, int64_t* value) {
    if (!state.powerWanted) return false;
    std::ifstream in(PowerLog());
    std::string line;
    int64_t count = 0, latest = -1;
    while (std::getline(in, line)) {
        if (line.compare(0, kind.size() + 1, kind + " ") != 0) continue;
        ++count;
        latest = std::strtoll(line.c_str() + kind.size() + 1, nullptr, 16);
    }
    if (last && latest < 0) return false;
    *value = last ? latest : count;
    return true;
}

HWND FocusOf(DWORD thread) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

// The values of the program Windows shows; false when not available now.
bool ReadValue(const std::string& name, int64_t* value) {
    if (name == "post.refused") {
        *value = state.postRefused ? 1 : 0;
        return true;
    }
    if (name == "exit") {
        // A program that ends by itself (a posted WM_CLOSE) is waited for.
        if (state.started && !state.ended &&
            WaitForSingleObject(state.process.hProcess, kExitLimitMs) == WAIT_OBJECT_0) {
            GetExitCodeProcess(state.process.hProcess, &state.exitCode);
            state.ended = true;
        }
        if (!state.ended) return false;
        *value = state.exitCode;
        return true;
    }
    // The primary monitor's size is the current mode's. (Under Wine 8,
    // EnumDisplaySettings' current mode, asked from another process than the
    // one that switched, stays at the mode this process first saw.)
    if (name == "world.displayWidth") return (*value = GetSystemMetrics(SM_CXSCREEN)), true;
    if (name == "world.displayHeight") return (*value = GetSystemMetrics(SM_CYSCREEN)), true;
    if (name == "world.lastDispMode") return (*value = LastDisplayMode()), true;
    if (name == "world.powerCommands") return PowerLogValue("command", false, value);
    if (name == "world.lastPowerCommand") return PowerLogValue("command", true, value);
    if (name == "world.osdCommands") return PowerLogValue("osd", false, value);
    if (name == "world.lastOsdCommand") return PowerLogValue("osd", true, value);
    if (name.compare(0, 12, "world.editor") == 0) {
        if (!state.editor) return false;
        if (name == "world.editorForeground")
            *value = GetForegroundWindow() == state.editor;
        else if (name == "world.editorFocus")
            *value = FocusOf(GetCurrentThreadId()) == state.editor;
        else if (name == "world.editorKeys")
            *value = state.editorKeys;
        else
            return false;
        return true;
    }
    if (!state.panel || !IsWindow(state.panel)) return false;
    RECT rect;
    if (name == "window.visible")
        *value = IsWindowVisible(state.panel) ? 1 : 0;
    else if (name == "window.topmost")
        *value = (GetWindowLongA(state.panel, GWL_EXSTYLE) & WS_EX_TOPMOST) ? 1 : 0;
    else if (name == "window.x" && GetWindowRect(state.panel, &rect))
        *value = rect.left;
    else if (name == "window.y" && GetWindowRect(state.panel, &rect))
        *value = rect.top;
    else if (name == "window.alpha") {
        BYTE alpha = 0;
        DWORD flags = 0;
        *value = GetLayeredWindowAttributes(state.panel, nullptr, &alpha, &flags) && (flags & LWA_ALPHA) ? alpha : -1;
    } else if (name == "world.foreground")
        *value = GetForegroundWindow() == state.panel;
    else if (name == "world.focus")
        *value = FocusOf(GetWindowThreadProcessId(state.panel, nullptr)) == state.panel;
    else
        return false;
    return true;
}

// ---- the accessible tree, as a screen reader in this process reads it ----

// Defined here: taken from the import library, IID_IAccessible would be the
// address of an import thunk.
const IID kIidAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

VARIANT Self() {
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

std::string Narrow(BSTR text) {
    std::string out;
    for (const OLECHAR* c = text; c && *c; ++c) out += *c < 128 ? static_cast<char>(*c) : '?';
    return out;
}

// The node at PATH ("0", "3", "3.2"), or null.
IAccessible* NodeAt(const std::string& pathText) {
    IAccessible* node = nullptr;
    if (FAILED(AccessibleObjectFromWindow(state.panel, static_cast<DWORD>(OBJID_CLIENT), kIidAccessible,
                                          reinterpret_cast<void**>(&node))))
        return nullptr;
    size_t from = 0;
    while (node && pathText != "0" && from <= pathText.size()) {
        size_t dot = pathText.find('.', from);
        int64_t number = 0;
        ParseInt(pathText.substr(from, dot == std::string::npos ? std::string::npos : dot - from), &number);
        VARIANT child;
        VariantInit(&child);
        child.vt = VT_I4;
        child.lVal = static_cast<LONG>(number);
        IDispatch* dispatch = nullptr;
        HRESULT status = node->get_accChild(child, &dispatch);
        node->Release();
        node = nullptr;
        if (status == S_OK && dispatch) {
            dispatch->QueryInterface(kIidAccessible, reinterpret_cast<void**>(&node));
            dispatch->Release();
        }
        if (dot == std::string::npos) break;
        from = dot + 1;
    }
    return node;
}

// a11y.name, .role, .state, .value, .action, .location of the node at KEY.
bool ReadText(const std::string& name, const std::string& key, std::string* text) {
    if (!state.panel || !IsWindow(state.panel)) return false;
    IAccessible* node = NodeAt(key);
    if (!node) return false;
    *text = "none";
    CBstr answer;
    VARIANT variant;
    VariantInit(&variant);
    if (name == "a11y.name" && node->get_accName(Self(), answer.Out()) == S_OK)
        *text = Narrow(answer.Get());
    else if (name == "a11y.value" && node->get_accValue(Self(), answer.Out()) == S_OK)
        *text = Narrow(answer.Get());
    else if (name == "a11y.action" && node->get_accDefaultAction(Self(), answer.Out()) == S_OK)
        *text = Narrow(answer.Get());
    else if (name == "a11y.role" && node->get_accRole(Self(), &variant) == S_OK && variant.vt == VT_I4)
        *text = ScenarioRoleName(variant.lVal);
    else if (name == "a11y.state" && node->get_accState(Self(), &variant) == S_OK && variant.vt == VT_I4)
        *text = ScenarioStateNames(variant.lVal);
    else if (name == "a11y.location") {
        LONG left = 0, top = 0, width = 0, height = 0;
        if (node->accLocation(&left, &top, &width, &height, Self()) == S_OK)
            *text = std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(width) + " " +
                    std::to_string(height);
    }
    VariantClear(&variant);
    node->Release();
    return true;
}

std::string MakeEditor() {
    WNDCLASSA cls{};
    cls.lpfnWndProc = EditorProc;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.lpszClassName = "QuellpadEditor";
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassA(&cls);
    state.editor = CreateWindowExA(0, "QuellpadEditor", "Untitled - Editor", WS_OVERLAPPEDWINDOW, 40, 40, 400, 300,
                                   nullptr, nullptr, cls.hInstance, nullptr);
    if (!state.editor) return "the editor's window could not be made";
    ShowWindow(state.editor, SW_SHOW);
    SetForegroundWindow(state.editor);
    SetFocus(state.editor);
    PumpFor(300);
    if (GetForegroundWindow() != state.editor) return "the editor's window did not come to the foreground";
    return "";
}

std::string SetWineVersion() {
    // Read by each Wine process as it starts.
    const char* version = state.os == "6.0" ? "vista" : "winxp64";
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != 0)
        return "cannot open HKCU\\Software\\Wine";
    LONG result = RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version),
                                 static_cast<DWORD>(lstrlenA(version) + 1));
    RegCloseKey(key);
    return result == 0 ? "" : "cannot set the prefix's Windows version";
}

std::string ResetRegistry() {
    const char* keys[] = {"Software\\Brivanta", kPowerStepKey, COLOR_MODE_KEY};
    for (const char* key : keys) SHDeleteKeyA(HKEY_CURRENT_USER, key);
    for (const ScenarioLine& line : state.registry) {
        HKEY key;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, line.words[2].c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                            nullptr) != 0)
            return "cannot make HKCU\\" + line.words[2];
        LONG result;
        if (line.words[4] == "dword") {
            int64_t number = 0;
            ParseInt(line.words[5], &number);
            DWORD data = static_cast<DWORD>(number);
            result = RegSetValueExA(key, line.words[3].c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                                    sizeof data);
        } else {
            const std::string& text = line.words[5];
            result = RegSetValueExA(key, line.words[3].c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                    static_cast<DWORD>(text.size() + 1));
        }
        RegCloseKey(key);
        if (result != 0) return "cannot write " + line.text;
    }
    return "";
}

std::string StartPowerManager() {
    DeleteFileA(PowerLog().c_str());
    std::string exe = state.exeDir + "\\quellpad-power.exe";
    std::string command = "\"" + exe + "\" --log \"" + PowerLog() + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessA(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, state.exeDir.c_str(), &startup,
                        &state.power))
        return "cannot start " + exe;
    DWORD begun = GetTickCount();
    while (!FindWindowA(POWER_MANAGER_CLASS, POWER_MANAGER_TITLE) || !FindWindowA(POWER_OSD_CLASS, POWER_OSD_TITLE)) {
        if (GetTickCount() - begun > kStartLimitMs) return "the power manager's windows did not appear";
        PumpFor(50);
    }
    return "";
}

std::string Click(int64_t x, int64_t y) {
    if (!state.started || state.ended) return "a running program (start)";
    RECT rect;
    GetWindowRect(state.panel, &rect);
    // Absolute input runs 0..65535 across the primary screen.
    int64_t width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input[3] = {};
    for (INPUT& one : input) one.type = INPUT_MOUSE;
    input[0].mi.dx = static_cast<LONG>(((rect.left + x) * 65535) / (width - 1));
    input[0].mi.dy = static_cast<LONG>(((rect.top + y) * 65535) / (height - 1));
    input[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    state.logFrom = LogSize();
    SendInput(3, input, sizeof input[0]);
    PumpFor(100);
    AwaitHandled();
    return "";
}

std::string Start() {
    if (state.started) return "one start per run (a world line begins the next run)";
    std::string error = SetWineVersion();
    if (error.empty()) error = ResetRegistry();
    if (error.empty() && !CurrentMode(&state.modeBefore)) error = "cannot read the display's mode";
    if (error.empty() && !RunAndWait(ServiceCommand(state.serviceWanted)) && state.serviceWanted)
        error = "regsvr32 could not register the display service";
    if (error.empty() && state.powerWanted) error = StartPowerManager();
    if (error.empty() && state.editorWanted) error = MakeEditor();
    if (!error.empty()) return error;
    DeleteFileA(state.logPath.c_str());
    SetEnvironmentVariableA("QUELLPAD_SEQUENCE_LOG", state.logPath.c_str());
    std::string exe = state.exeDir + "\\quellpad.exe";
    std::string command = "\"" + exe + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessA(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, state.exeDir.c_str(), &startup,
                        &state.process))
        return "cannot start " + exe;
    state.started = true;
    DWORD begun = GetTickCount();
    while (!(state.panel = FindWindowA(PANEL_WINDOW_CLASS, PANEL_WINDOW_TITLE))) {
        if (WaitForSingleObject(state.process.hProcess, 0) == WAIT_OBJECT_0) return "quellpad.exe ended at its start";
        if (GetTickCount() - begun > kStartLimitMs) return "the panel's window did not appear";
        PumpFor(50);
    }
    WaitForInputIdle(state.process.hProcess, kStartLimitMs);
    // The hooks on the panel's thread, from here on.
    HMODULE hook = LoadLibraryA((state.exeDir + "\\wine-test\\sequence-hook.dll").c_str());
    DWORD thread = GetWindowThreadProcessId(state.panel, nullptr);
    if (!hook) return "cannot load wine-test\\sequence-hook.dll";
    // Through void*: an exported function's address is typeless.
    auto procedure = [&](const char* name) {
        return reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(hook, name)));
    };
    state.hooks[0] = SetWindowsHookExA(WH_CALLWNDPROC, procedure("SequenceCallWndProc"), hook, thread);
    state.hooks[1] = SetWindowsHookExA(WH_GETMESSAGE, procedure("SequenceGetMessage"), hook, thread);
    if (!state.hooks[0] || !state.hooks[1]) return "cannot hook the panel's thread";
    AwaitHandled();
    return "";
}

std::string Post(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!state.started) return "the program to be started first (start)";
    if (state.ended) return "a running program, but it has ended";
    state.logFrom = LogSize();
    state.postRefused = !PostMessageA(state.panel, message, wParam, lParam);
    AwaitHandled();
    return "";
}

std::string Quit() {
    std::string error = Post(UM_PANEL_QUIT, kQuitCode, 0);
    if (!error.empty()) return error;
    if (WaitForSingleObject(state.process.hProcess, kExitLimitMs) != WAIT_OBJECT_0) return "the panel did not end";
    GetExitCodeProcess(state.process.hProcess, &state.exitCode);
    state.ended = true;
    return "";
}

// The key pressed and released, with Alt held around it where asked.
std::string Key(UINT code, bool alt) {
    if (!state.started) return "the program to be started first (start)";
    INPUT input[4] = {};
    UINT count = 0;
    auto add = [&](WORD key, bool up) {
        input[count].type = INPUT_KEYBOARD;
        input[count].ki.wVk = key;
        input[count].ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        ++count;
    };
    if (alt) add(VK_MENU, false);
    add(static_cast<WORD>(code), false);
    add(static_cast<WORD>(code), true);
    if (alt) add(VK_MENU, true);
    state.logFrom = LogSize();
    SendInput(count, input, sizeof input[0]);
    PumpFor(100);
    AwaitHandled();
    return "";
}

std::string RunLine(const ScenarioLine& line) {
    const std::string& verb = line.words[0];
    if (verb == "os") return (state.os = line.words[1]), "";
    if (verb == "editor") return (state.editorWanted = line.words[1] == "active"), "";
    if (verb == "powermanager") return (state.powerWanted = line.words[1] == "running"), "";
    if (verb == "osd") {
        // quellpad-power makes its display: the new one, with the power manager only.
        if (line.words[1] == "new" && !state.powerWanted) return "powermanager running before osd new";
        if (line.words[1] == "absent" && state.powerWanted) return "no display beside quellpad-power, which makes one";
        return "";
    }
    if (verb == "registry") return state.registry.push_back(line), "";
    if (verb == "displayservice") return (state.serviceWanted = line.words[1] == "present"), "";
    if (verb == "click") {
        int64_t x, y;
        if (line.words.size() != 3 || !ParseInt(line.words[1], &x) || !ParseInt(line.words[2], &y)) return "click X Y";
        return Click(x, y);
    }
    if (verb == "start") return Start();
    if (verb == "toggle") return Post(UM_PANEL_CONTROL, kControlToggle, 0);
    if (verb == "quit") return Quit();
    if (verb == "post") {
        int64_t message, wParam, lParam;
        if (line.words.size() != 4 || !ScenarioMessageNumber(line.words[1], &message) ||
            !ParseInt(line.words[2], &wParam) || !ParseInt(line.words[3], &lParam))
            return "post MESSAGE WPARAM LPARAM";
        return Post(static_cast<UINT>(message), static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
    }
    if (verb == "wait") {
        int64_t ms;
        if (line.words.size() != 2 || !ParseInt(line.words[1], &ms) || ms < 0) return "wait MILLISECONDS";
        PumpFor(static_cast<DWORD>(ms));
        AwaitHandled();
        return "";
    }
    if (verb == "key") {
        UINT code;
        bool alt = false;
        if (line.words.size() != 2 || !ScenarioKeyCode(line.words[1], &code, &alt)) return "key [alt+]NAME";
        return Key(code, alt);
    }
    if (verb == "expect" && line.words.size() >= 2 && line.words[1].compare(0, 5, "a11y.") == 0) {
        size_t open = line.words[1].find('[');
        if (open == std::string::npos || line.words[1].back() != ']') return "expect a11y.NAME[PATH] TEXT";
        std::string wanted;
        for (size_t i = 2; i < line.words.size(); ++i) wanted += (i > 2 ? " " : "") + line.words[i];
        std::string text;
        if (!ReadText(line.words[1].substr(0, open), line.words[1].substr(open + 1, line.words[1].size() - open - 2),
                      &text))
            return "a node at " + line.words[1] + " of the accessible tree";
        Expectation(text == wanted, line, text);
        return "";
    }
    if (verb == "expect") {
        if (line.words.size() != 3) return "expect NAME VALUE";
        int64_t value;
        if (!ReadValue(line.words[1], &value)) return line.words[1] + " is not available now";
        Expectation(ValueHolds(line.words[2], value), line, std::to_string(value));
        return "";
    }
    if (verb == "expect-sequence") {
        const sequences::NamedSequence* sequence = line.words.size() == 2 ? sequences::FindSequence(line.words[1])
                                                                          : nullptr;
        if (!sequence) return "expect-sequence show|hide|teardown";
        std::string difference = sequences::Compare(*sequence, LoggedSince(state.logFrom));
        Expectation(difference.empty(), line, "\n" + difference);
        return "";
    }
    return "a line the runner plays";
}

void EndRun() {
    for (HHOOK& hook : state.hooks)
        if (hook) UnhookWindowsHookEx(hook), hook = nullptr;
    if (state.started && !state.ended) {
        PostMessageA(state.panel, UM_PANEL_QUIT, kQuitCode, 0);
        if (WaitForSingleObject(state.process.hProcess, kExitLimitMs) != WAIT_OBJECT_0)
            TerminateProcess(state.process.hProcess, 1);
    }
    if (state.process.hProcess) CloseHandle(state.process.hProcess), CloseHandle(state.process.hThread);
    if (state.power.hProcess) {
        HWND power = FindWindowA(POWER_MANAGER_CLASS, POWER_MANAGER_TITLE);
        if (power) PostMessageA(power, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(state.power.hProcess, kExitLimitMs) != WAIT_OBJECT_0)
            TerminateProcess(state.power.hProcess, 1);
        CloseHandle(state.power.hProcess);
        CloseHandle(state.power.hThread);
    }
    if (state.editor) DestroyWindow(state.editor);
    if (state.serviceWanted) RunAndWait(ServiceCommand(false));
    // The next run finds the display as this one did.
    if (state.modeBefore.dmSize && (GetSystemMetrics(SM_CXSCREEN) != static_cast<int>(state.modeBefore.dmPelsWidth) ||
                                    GetSystemMetrics(SM_CYSCREEN) != static_cast<int>(state.modeBefore.dmPelsHeight))) {
        DEVMODEA back = state.modeBefore;
        back.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL | DM_DISPLAYFREQUENCY;
        ChangeDisplaySettingsA(&back, 0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: wine-runner EXE_DIR SCENARIO.qps LOG\n");
        return 2;
    }
    CoInitialize(nullptr);  // for the accessible objects
    ScenarioFile file;
    if (!ReadScenarioFile(argv[2], &file)) {
        std::fprintf(stderr, "wine-runner: cannot read %s\n", argv[2]);
        return 2;
    }
    // Every line it cannot play is refused by name before anything runs.
    std::vector<std::string> problems = PortabilityProblems(file);
    if (!problems.empty()) {
        for (const std::string& problem : problems) std::printf("%s: refused: %s\n", argv[2], problem.c_str());
        return 2;
    }
    std::vector<Run> runs(1);
    bool started = false;
    for (const ScenarioLine& line : file.lines) {
        const std::string& verb = line.words[0];
        bool world = verb == "os" || verb == "editor" || verb == "powermanager" || verb == "osd" ||
                     verb == "registry" || verb == "displayservice";
        if (world && started) {
            runs.emplace_back();
            started = false;
        }
        if (line.words[0] == "start") started = true;
        runs.back().lines.push_back(line);
    }
    std::printf("wine-runner: real time, waits within %lu ms of the panel's timers\n",
                static_cast<unsigned long>(kToleranceMs));
    int failedRuns = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        State fresh;
        fresh.exeDir = argv[1];
        fresh.logPath = argv[3];
        state = fresh;
        bool stopped = false;
        for (const ScenarioLine& line : runs[i].lines) {
            std::string error = RunLine(line);
            if (!error.empty()) {
                std::printf("ERROR line %d: %s: expected %s\n", line.number, line.text.c_str(), error.c_str());
                stopped = true;
                break;
            }
        }
        EndRun();
        std::printf("run %zu: %d passed, %d failed%s\n", i + 1, state.passed, state.failed, stopped ? ", stopped" : "");
        if (state.failed || stopped) ++failedRuns;
    }
    std::printf("%s: %zu run(s), %d failed\n", argv[2], runs.size(), failedRuns);
    return failedRuns ? 1 : 0;
}
