// message-storm SEED COUNT [--log FILE]: a test tool, not part of the product.
// message-storm replay FILE: posts the messages of such a log again, in order.
// Posts COUNT random messages to the panel and to every window the
// companions own (their top-level windows and the children of those), as any
// program on the desktop may post them: any message number, random wParam and
// lParam, mostly system messages and the programs' own commands. Between
// them it toggles the panel, and every few messages it asks each program to
// answer (a sent WM_NULL, at the most 10 s), so that a program that hangs or ends is caught
// near the message that did it. First of all, every window is posted the
// messages only the system sends while it destroys a window (WM_DESTROY,
// WM_NCDESTROY). The same seed gives the same messages for the same windows.
//
// Messages the programs end on by design are left out: WM_CLOSE, WM_QUIT,
// the system command SC_CLOSE, the panel's IDOK and IDCANCEL commands and its
// quit request.
//
// Prints what it found and did, one "name value" line each; with --log every
// message, one "TARGET MESSAGE WPARAM LPARAM" line each, which replay reads
// (to take a failing storm apart). Exits 0 when every program answered to the end, 1
// when one ended or stopped answering (the last messages it was sent are
// printed), 2 on a malformed command line and 3 when none of the programs runs.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <windows.h>

#include "protocol/color_engine.h"
#include "protocol/companion_names.h"
#include "protocol/power_manager.h"
#include "protocol/panel_messages.h"

namespace {

// SplitMix64: small, and the same sequence on every build.
struct Random {
    uint64_t state;
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    uint64_t Below(uint64_t n) { return Next() % n; }
    bool Percent(int p) { return static_cast<int>(Below(100)) < p; }
    template <typename T>
    T Pick(const std::vector<T>& values) {
        return values[Below(values.size())];
    }
};

// Numbers at the edges as often as any other.
uint64_t OddNumber(Random& r) {
    switch (r.Below(8)) {
    case 0: return 0;
    case 1: return r.Below(16);
    case 2: return r.Below(0x10000);
    case 3: return 0xFFFFFFFFu;
    case 4: return 0x80000000u;
    case 5: return 0x7FFFFFFF;
    case 6: return r.Next() & 0xFFFFFFFFu;
    default: return r.Next();  // the high half matters on 64-bit builds only
    }
}

// Three messages a line, by hand.
// clang-format off
const std::vector<UINT> kSystemMessages = {
    0x0001 /* WM_CREATE */,        0x0002 /* WM_DESTROY */,         0x0003 /* WM_MOVE */,
    0x0005 /* WM_SIZE */,          0x0006 /* WM_ACTIVATE */,        0x0007 /* WM_SETFOCUS */,
    0x0008 /* WM_KILLFOCUS */,     0x000A /* WM_ENABLE */,          0x000B /* WM_SETREDRAW */,
    0x000F /* WM_PAINT */,         0x0011 /* WM_QUERYENDSESSION */, 0x0014 /* WM_ERASEBKGND */,
    0x0015 /* WM_SYSCOLORCHANGE */, 0x0016 /* WM_ENDSESSION */,     0x0018 /* WM_SHOWWINDOW */,
    0x001C /* WM_ACTIVATEAPP */,   0x001F /* WM_CANCELMODE */,      0x0020 /* WM_SETCURSOR */,
    0x0021 /* WM_MOUSEACTIVATE */, 0x0030 /* WM_SETFONT */,         0x0037 /* WM_QUERYDRAGICON */,
    0x0047 /* WM_WINDOWPOSCHANGED */, 0x007E /* WM_DISPLAYCHANGE */, 0x0080 /* WM_SETICON */,
    0x0082 /* WM_NCDESTROY */,     0x0084 /* WM_NCHITTEST */,       0x0086 /* WM_NCACTIVATE */,
    0x00A0 /* WM_NCMOUSEMOVE */,   0x00A1 /* WM_NCLBUTTONDOWN */,   0x00A2 /* WM_NCLBUTTONUP */,
    0x0100 /* WM_KEYDOWN */,       0x0101 /* WM_KEYUP */,           0x0102 /* WM_CHAR */,
    0x0104 /* WM_SYSKEYDOWN */,    0x0105 /* WM_SYSKEYUP */,        0x0110 /* WM_INITDIALOG */,
    0x0111 /* WM_COMMAND */,       0x0112 /* WM_SYSCOMMAND */,      0x0113 /* WM_TIMER */,
    0x0114 /* WM_HSCROLL */,       0x0115 /* WM_VSCROLL */,         0x0138 /* WM_CTLCOLORSTATIC */,
    0x0200 /* WM_MOUSEMOVE */,     0x0201 /* WM_LBUTTONDOWN */,     0x0202 /* WM_LBUTTONUP */,
    0x0203 /* WM_LBUTTONDBLCLK */, 0x0204 /* WM_RBUTTONDOWN */,     0x0205 /* WM_RBUTTONUP */,
    0x020A /* WM_MOUSEWHEEL */,    0x0215 /* WM_CAPTURECHANGED */,  0x0218 /* WM_POWERBROADCAST */,
    0x0219 /* WM_DEVICECHANGE */,  0x0231 /* WM_ENTERSIZEMOVE */,   0x0232 /* WM_EXITSIZEMOVE */,
    0x02B1 /* WM_WTSSESSION_CHANGE */, 0x0312 /* WM_HOTKEY */,      0x031A /* WM_THEMECHANGED */,
    0x03D1 /* MM_MIXM_CONTROL_CHANGE */};
// clang-format on

// System commands: move, size, minimise, maximise, restore, the menus, the
// screen saver among them.
const std::vector<uint64_t> kSystemCommands = {0xF000, 0xF010, 0xF012, 0xF020, 0xF030, 0xF100,
                                               0xF120, 0xF140, 0xF160, 0xF170, 0xF090};

// The commands the companions know, with values around them.
uint64_t CompanionCommand(Random& r) {
    switch (r.Below(4)) {
    case 0: return kColorPresetCommand | (r.Below(9) << 16);  // colour preset 0..8
    case 1: return kVistaPowerCommand | (r.Below(6) << 16);   // Vista power mode 0..5
    case 2: return kOsdCommand | (r.Below(10) << 16);         // on-screen display code
    default: return kXpPowerCommandBase + r.Below(10);        // XP step 0..9
    }
}

struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

Message RandomMessage(Random& r) {
    Message m{};
    m.lParam = static_cast<LPARAM>(r.Percent(50) ? 0 : OddNumber(r));
    switch (r.Below(10)) {
    case 0:  // the panel's own requests
        m.message = r.Percent(70) ? UM_PANEL_CONTROL : (r.Percent(50) ? UM_PANEL_QUIT : UM_VOLUME_CHANGED);
        m.wParam = static_cast<WPARAM>(r.Percent(70) ? r.Below(4) : OddNumber(r));
        break;
    case 1:  // the companions' commands
        m.message = WM_COMMAND;
        m.wParam = static_cast<WPARAM>(r.Percent(80) ? CompanionCommand(r) : OddNumber(r));
        break;
    case 2:  // any message below WM_USER
        m.message = static_cast<UINT>(r.Below(WM_USER));
        m.wParam = static_cast<WPARAM>(OddNumber(r));
        break;
    case 3:  // any message number at all: private, application, registered
        m.message = static_cast<UINT>(WM_USER + r.Below(0x10000 - WM_USER));
        m.wParam = static_cast<WPARAM>(OddNumber(r));
        break;
    default:
        m.message = r.Pick(kSystemMessages);
        m.wParam = static_cast<WPARAM>(r.Percent(50) ? r.Below(4) : OddNumber(r));
        if (m.message == WM_SYSCOMMAND && r.Percent(70))
            m.wParam = static_cast<WPARAM>(r.Pick(kSystemCommands) | r.Below(16));
        if (m.message == WM_TIMER && r.Percent(50)) m.wParam = static_cast<WPARAM>(r.Below(8));
        break;
    }
    return m;
}

// What ends a program by design.
bool EndsByDesign(bool panel, const Message& m) {
    if (m.message == WM_CLOSE || m.message == WM_QUIT) return true;
    if (m.message == WM_SYSCOMMAND && (m.wParam & 0xFFF0) == SC_CLOSE) return true;
    if (!panel) return false;
    if (m.message == WM_COMMAND && (LOWORD(m.wParam) == IDOK || LOWORD(m.wParam) == IDCANCEL)) return true;
    return m.message == UM_PANEL_QUIT && m.wParam == kQuitCode;
}

struct Program {
    const char* name;
    const char* windowClass;
    const char* title;
};
const Program kPrograms[] = {
    {"panel", PANEL_WINDOW_CLASS, PANEL_WINDOW_TITLE},
    {"power-manager", POWER_MANAGER_CLASS, POWER_MANAGER_TITLE},
    {"power-osd", POWER_OSD_CLASS, POWER_OSD_TITLE},
    {"color-engine", COLOR_ENGINE_WINDOW_CLASS, COLOR_ENGINE_WINDOW_TITLE},
    {"hotkey", HOTKEY_WINDOW_CLASS, HOTKEY_WINDOW_TITLE},
};

struct Target {
    std::string name;
    HWND window;
    HWND topLevel;  // the window that answers for it
    DWORD process;
    bool panel;
    std::vector<std::string> recent;  // the last messages, for a failure
};

BOOL CALLBACK AddChild(HWND child, LPARAM context) {
    auto* children = reinterpret_cast<std::vector<HWND>*>(context);
    children->push_back(child);
    return TRUE;
}

bool Answers(HWND window) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_BLOCK, 10000, &result) != 0;
}

bool Number(const char* text, unsigned long long* value) {
    char* end = nullptr;
    *value = std::strtoull(text, &end, 0);
    return end != text && *end == '\0';
}

std::string Describe(const Message& m) {
    char text[96];
    std::snprintf(text, sizeof text, "0x%04x 0x%" PRIx64 " 0x%" PRIx64, m.message, static_cast<uint64_t>(m.wParam),
                  static_cast<uint64_t>(m.lParam));
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned long long seed = 0, count = 0;
    const char* logPath = nullptr;
    FILE* replay = nullptr;
    if (argc == 3 && std::strcmp(argv[1], "replay") == 0) {
        replay = std::fopen(argv[2], "r");
        if (!replay) {
            std::fprintf(stderr, "message-storm: cannot read %s\n", argv[2]);
            return 2;
        }
    } else {
        if (argc == 5 && std::strcmp(argv[3], "--log") == 0) logPath = argv[4];
        if ((argc != 3 && !logPath) || !Number(argv[1], &seed) || !Number(argv[2], &count)) {
            std::fprintf(stderr, "usage: message-storm SEED COUNT [--log FILE] | replay FILE\n");
            return 2;
        }
    }
    FILE* log = logPath ? std::fopen(logPath, "w") : nullptr;

    std::vector<Target> targets;
    HWND panel = nullptr;
    for (const Program& program : kPrograms) {
        HWND window = FindWindowA(program.windowClass, program.title);
        if (!window) {
            std::printf("absent %s\n", program.name);
            continue;
        }
        bool isPanel = std::strcmp(program.name, "panel") == 0;
        if (isPanel) panel = window;
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        targets.push_back({program.name, window, window, process, isPanel, {}});
        std::vector<HWND> children;
        EnumChildWindows(window, AddChild, reinterpret_cast<LPARAM>(&children));
        for (size_t i = 0; i < children.size(); ++i)
            targets.push_back({std::string(program.name) + "/child" + std::to_string(i + 1),
                               children[i],
                               window,
                               process,
                               isPanel,
                               {}});
    }
    for (const Target& target : targets) std::printf("target %s\n", target.name.c_str());
    if (targets.empty()) return 3;

    Random r{seed};
    unsigned long long posted = 0, leftOut = 0, toggles = 0;
    std::map<DWORD, unsigned long long> refused;
    auto post = [&](Target& target, const Message& m) {
        target.recent.push_back(Describe(m));
        if (target.recent.size() > 8) target.recent.erase(target.recent.begin());
        DWORD error = 0;
        if (PostMessageA(target.window, m.message, m.wParam, m.lParam)) {
            ++posted;
        } else {
            error = GetLastError();
            ++refused[error];
        }
        if (log) std::fprintf(log, "%s %s%s\n", target.name.c_str(), Describe(m).c_str(), error ? " refused" : "");
    };
    if (!replay) {
        for (Target& target : targets) {
            post(target, {WM_DESTROY, 0, 0});
            post(target, {WM_NCDESTROY, 0, 0});
        }
    }
    // Every program must answer; false (and the last messages printed) when one does not.
    auto allAnswer = [&](unsigned long long sent) {
        for (Target& each : targets) {
            if (IsWindow(each.window) && (each.window != each.topLevel || Answers(each.window))) continue;
            std::printf("%s %s after %llu messages; the last ones it was sent:\n", each.name.c_str(),
                        IsWindow(each.window) ? "stopped answering" : "is gone", sent);
            for (const Target& other : targets)
                if (other.process == each.process)
                    for (const std::string& text : other.recent)
                        std::printf("  %s %s\n", other.name.c_str(), text.c_str());
            return false;
        }
        return true;
    };
    unsigned long long nextToggle = 20 + r.Below(60);
    bool answering = true;
    unsigned long long i = 0;
    char line[256];
    for (; answering && (replay ? std::fgets(line, sizeof line, replay) != nullptr : i < count); ++i) {
        if (replay) {
            char name[64];
            unsigned long long message, wParam, lParam;
            if (std::sscanf(line, "%63s %llx %llx %llx", name, &message, &wParam, &lParam) != 4) continue;
            for (Target& target : targets)
                if (target.name == name)
                    post(target,
                         {static_cast<UINT>(message), static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam)});
        } else {
            Target& target = targets[r.Below(targets.size())];
            Message m = RandomMessage(r);
            if (EndsByDesign(target.panel, m)) {
                ++leftOut;
                continue;
            }
            post(target, m);
            if (i + 1 == nextToggle && panel) {
                // Logged, so that a replay toggles too; not counted as posted.
                post(targets[0], {UM_PANEL_CONTROL, kControlToggle, 0});
                --posted;
                ++toggles;
                nextToggle += 20 + r.Below(60);
            }
        }
        if ((i + 1) % 16 == 0) answering = allAnswer(i + 1);
    }
    if (answering) answering = allAnswer(i);
    if (log) std::fclose(log);
    if (replay) std::fclose(replay);
    std::printf("posted %llu\nleft-out %llu\ntoggles %llu\n", posted, leftOut, toggles);
    for (const auto& entry : refused) std::printf("refused %lu %llu\n", entry.first, entry.second);
    return answering ? 0 : 1;
}
