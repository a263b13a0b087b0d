// Verbs and values of showing and hiding the panel: the hot-key service's
// toggle, the system's power and session notifications, the panel window as
// the desktop sees it, and pictures of a fade step by step.
#include <cstdio>
#include <mutex>

#include "platform/host/desktop.h"
#include "platform/host/kernel_state.h"
#include "platform/host/screen.h"
#include "protocol/panel_messages.h"
#include "sim/desktop_world.h"
#include "sim/power.h"
#include "sim/trace.h"
#include "sim/world.h"
#include "tools/sequences/panel_sequences.h"
#include "tools/sim/scenario.h"

namespace {

host::Window* PanelWindow() { return host::Desktop::Get().FindByClassAndTitle(PANEL_WINDOW_CLASS, PANEL_WINDOW_TITLE); }

// The system sends power notifications to every top-level window; the
// program's are its panel and the hidden owner window.
std::vector<HWND> ProgramTopLevelWindows() {
    host::Desktop& desktop = host::Desktop::Get();
    std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
    std::vector<HWND> found;
    for (const auto& entry : desktop.windows) {
        const host::Window& window = *entry.second;
        if (!window.foreign && !window.destroyed && !(window.style & WS_CHILD)) found.push_back(window.handle);
    }
    return found;
}

}  // namespace

void RecordPanelMessages() {
    host::Window* panel = PanelWindow();
    host::RecordMessages(panel ? panel->handle : nullptr);
}

namespace {

// The messages the panel's window received since the last toggle, post or
// quit, against the named table.
std::string RunExpectSequence(ScenarioRun& run, const ScenarioLine& line) {
    if (!run.process.Started()) return "the program is not started";
    std::vector<sequences::Received> received;
    for (const host::ReceivedMessage& message : host::RecordedMessages())
        received.push_back(sequences::Received{message.message, message.wParam, message.posted});
    std::string difference = sequences::Compare(*sequences::FindSequence(line.words[1]), received);
    run.Expectation(difference.empty(), line, "\n" + difference);
    return "";
}

std::string RunToggle(ScenarioRun& run, const ScenarioLine&) {
    std::string error = run.RequireRunning();
    if (!error.empty()) return error;
    RecordPanelMessages();
    sim::Trace("send.toggle", "msg=" + sim::Hex(UM_PANEL_CONTROL, 4) + " wParam=" + std::to_string(kControlToggle));
    run.process.Post(UM_PANEL_CONTROL, kControlToggle, 0);
    return "";
}

std::string RunPower(ScenarioRun& run, const ScenarioLine& line) {
    std::string error = run.RequireRunning();
    if (!error.empty()) return error;
    const std::string& word = line.words[1];
    sim::ThePower().acLineStatus = word == "ac" ? 1 : word == "battery" ? 0 : 255;
    std::vector<HWND> windows = ProgramTopLevelWindows();
    sim::Trace("power.change", "source=" + word + " windows=" + std::to_string(windows.size()));
    for (HWND window : windows) host::PostToProgram(window, WM_POWERBROADCAST, PBT_APMPOWERSTATUSCHANGE, 0);
    run.process.RunUntilIdle();
    return "";
}

WPARAM SessionEvent(const std::string& word) {
    if (word == "logon") return WTS_SESSION_LOGON;
    if (word == "connect") return WTS_CONSOLE_CONNECT;
    if (word == "disconnect") return WTS_CONSOLE_DISCONNECT;
    if (word == "lock") return WTS_SESSION_LOCK;
    return WTS_SESSION_UNLOCK;
}

std::string RunSession(ScenarioRun& run, const ScenarioLine& line) {
    std::string error = run.RequireRunning();
    if (!error.empty()) return error;
    WPARAM event = SessionEvent(line.words[1]);
    // Only windows that registered for notifications of this session hear of it.
    std::vector<HWND> windows = host::SessionWindows();
    sim::Trace("session.change",
               line.words[1] + " code=" + std::to_string(event) + " windows=" + std::to_string(windows.size()));
    for (HWND window : windows)
        if (host::Desktop::Get().Find(window)) host::PostToProgram(window, WM_WTSSESSION_CHANGE, event, 0);
    run.process.RunUntilIdle();
    return "";
}

// Pictures of the screen at each step of the next fade. The fade runs inside
// one message, so the pictures are taken as the alpha values reach the trace.
constexpr int kFadeSteps = 11;
struct FadeCapture {
    std::mutex mutex;
    std::string pathPrefix;  // empty: not armed
    int taken = 0;
    std::string error;
} fadeCapture;

void CaptureFadeStep(const sim::TraceLine& line) {
    if (line.event != "layered.alpha") return;
    std::string path;
    {
        std::lock_guard<std::mutex> lock(fadeCapture.mutex);
        if (fadeCapture.pathPrefix.empty()) return;
        host::Window* panel = PanelWindow();
        // The alpha set before a show, while the panel is still hidden, is no step.
        if (!panel || !panel->visible) return;
        ++fadeCapture.taken;
        char step[32];
        std::snprintf(step, sizeof step, "-%02d-a%03d.png", fadeCapture.taken, panel->alpha);
        path = fadeCapture.pathPrefix + step;
        if (fadeCapture.taken == kFadeSteps) fadeCapture.pathPrefix.clear();
    }
    if (!host::WritePng(host::ComposeScreen(), path)) {
        // The fade cannot be stopped here; say so now, and fail the next snapshot-fade.
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        std::lock_guard<std::mutex> lock(fadeCapture.mutex);
        fadeCapture.error = "could not write " + path;
    }
}

const sim::WorldPart fadeCaptureReset("fade capture", [] {
    std::lock_guard<std::mutex> lock(fadeCapture.mutex);
    fadeCapture.pathPrefix.clear();
    fadeCapture.taken = 0;
    fadeCapture.error.clear();
});

std::string CheckPrefix(const ScenarioLine& line) {
    if (line.words.size() != 2) return "wrong number of words";
    const std::string& prefix = line.words[1];
    if (prefix.find("..") != std::string::npos || prefix[0] == '/') return "a name inside the output folder";
    return "";
}

std::string RunSnapshotFade(ScenarioRun& run, const ScenarioLine& line) {
    {
        std::lock_guard<std::mutex> lock(fadeCapture.mutex);
        if (!fadeCapture.error.empty()) return fadeCapture.error;
        fadeCapture.pathPrefix = run.OutPath(line.words[1]);
        fadeCapture.taken = 0;
    }
    sim::SetTraceListener(CaptureFadeStep);
    return "";
}

const VerbRegistration verbs[] = {
    VerbRegistration({"toggle", VerbKind::Event, "toggle",
                      [](const ScenarioLine& line) { return ExpectWords(line, 1); }, RunToggle}),
    VerbRegistration({"power", VerbKind::Event, "power ac|battery|unknown",
                      [](const ScenarioLine& line) {
                          return OneOf(line, {"ac", "battery", "unknown"});
                      },
                      RunPower}),
    VerbRegistration({"session", VerbKind::Event, "session logon|connect|disconnect|lock|unlock",
                      [](const ScenarioLine& line) {
                          return OneOf(line, {"logon", "connect", "disconnect", "lock", "unlock"});
                      },
                      RunSession}),
    VerbRegistration({"snapshot-fade", VerbKind::Event, "snapshot-fade PREFIX", CheckPrefix, RunSnapshotFade}),
    VerbRegistration({"expect-sequence", VerbKind::Event, "expect-sequence show|hide|teardown",
                      [](const ScenarioLine& line) {
                          return OneOf(line, {"show", "hide", "teardown"});
                      },
                      RunExpectSequence}),
    VerbRegistration({"editor", VerbKind::World, "editor active|absent",
                      [](const ScenarioLine& line) {
                          return OneOf(line, {"active", "absent"});
                      },
                      [](ScenarioRun&, const ScenarioLine& line) -> std::string {
                          sim::TheDesktop().editorActive = line.words[1] == "active";
                          return "";
                      }}),
};

// A value of the panel window; not available before the window exists.
Observable PanelValue(const char* name, int64_t (*read)(const host::Window&)) {
    return Observable{name, [read](int, int64_t* value) {
                          host::Window* panel = PanelWindow();
                          if (!panel) return false;
                          *value = read(*panel);
                          return true;
                      }};
}

const ObservableRegistration observables[] = {
    ObservableRegistration(PanelValue("window.visible", [](const host::Window& w) -> int64_t { return w.visible; })),
    ObservableRegistration(PanelValue("window.alpha", [](const host::Window& w) -> int64_t { return w.alpha; })),
    ObservableRegistration(PanelValue("window.topmost", [](const host::Window& w) -> int64_t { return w.topmost; })),
    ObservableRegistration(PanelValue("window.x", [](const host::Window& w) -> int64_t { return w.x; })),
    ObservableRegistration(PanelValue("window.y", [](const host::Window& w) -> int64_t { return w.y; })),
    // Its size in pixels, and the DPI the system last told it.
    ObservableRegistration(PanelValue("window.width", [](const host::Window& w) -> int64_t { return w.width; })),
    ObservableRegistration(PanelValue("window.height", [](const host::Window& w) -> int64_t { return w.height; })),
    ObservableRegistration(PanelValue("window.dpi", [](const host::Window& w) -> int64_t { return w.dpi; })),
    ObservableRegistration(
        PanelValue("world.foreground",
                   [](const host::Window& w) -> int64_t { return host::Desktop::Get().foreground == w.handle; })),
    ObservableRegistration(PanelValue(
        "world.focus", [](const host::Window& w) -> int64_t { return host::Desktop::Get().focus == w.handle; })),
    ObservableRegistration(Observable{"world.editorForeground",
                                      [](int, int64_t* value) {
                                          HWND editor = sim::TheDesktop().editor;
                                          if (!editor) return false;
                                          *value = host::Desktop::Get().foreground == editor;
                                          return true;
                                      }}),
    ObservableRegistration(Observable{"world.editorFocus",
                                      [](int, int64_t* value) {
                                          HWND editor = sim::TheDesktop().editor;
                                          if (!editor) return false;
                                          *value = host::Desktop::Get().focus == editor;
                                          return true;
                                      }}),
    ObservableRegistration(Observable{"world.editorKeys",
                                      [](int, int64_t* value) {
                                          if (!sim::TheDesktop().editor) return false;
                                          *value = sim::TheDesktop().editorKeys;
                                          return true;
                                      }}),
    ObservableRegistration(Observable{"world.acLineStatus",
                                      [](int, int64_t* value) {
                                          *value = sim::ThePower().acLineStatus;
                                          return true;
                                      }}),
};

}  // namespace
