// quellpad-soak: random scenarios, seeded, run against the real program in
// the simulated notebook. Each run is a random notebook (XP or Vista, screen,
// devices present, absent or failing, odd mixer and endpoint ranges, garbage
// registry values) and a random stream of events (toggles, keys, the pointer
// anywhere, outside changes, power and session events, posts of the panel's
// own messages and of system messages, waits), written in the scenario
// language and played by the scenario runner's verbs in a child process.
// After every event and at the end of every run the soak checks what the
// program did; a failing run is shrunk to a minimal scenario and printed.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "panel/layout.h"
#include "panel/row_table.h"
#include "protocol/panel_messages.h"
#include "shell/quellpad_dlg.h"
#include "shell/shell_globals.h"
#include "sim/acpi_device.h"
#include "sim/display.h"
#include "sim/siblings.h"
#include "sim/trace.h"
#include "sim/wmi_world.h"
#include "sim/world.h"
#include "tools/sim/scenario.h"

extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

namespace {

// ---- random numbers: the same seed gives the same scenarios everywhere ----

class Random {
public:
    explicit Random(uint64_t seed) : state(seed) {}
    uint64_t Next() {  // splitmix64
        uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int64_t Below(int64_t n) { return n <= 0 ? 0 : static_cast<int64_t>(Next() % static_cast<uint64_t>(n)); }
    int64_t Between(int64_t low, int64_t high) { return low + Below(high - low + 1); }
    bool Percent(int p) { return Below(100) < p; }
    template <typename T>
    const T& Pick(const std::vector<T>& items) {
        return items[static_cast<size_t>(Below(static_cast<int64_t>(items.size())))];
    }

private:
    uint64_t state;
};

std::string N(int64_t value) { return std::to_string(value); }
std::string Hex(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

// A number as a driver or another program might hand it over: small, at a
// limit, or anything.
int64_t OddNumber(Random& r) {
    switch (r.Below(6)) {
    case 0: return r.Between(-3, 20);
    case 1: return r.Pick(std::vector<int64_t>{0, 1, 0x7FFFFFFF, 0x80000000LL, 0xFFFFFFFFLL, 65535, 65536});
    case 2: return r.Between(0, 0xFFFF);
    default: return static_cast<int64_t>(r.Next() & 0xFFFFFFFFULL);
    }
}

// ---- the notebook ----

const std::vector<std::string> kSchemes = {
    "{512A6AC6-EFC1-4441-85C9-CCCF29B69CD2}", "{78DFEB2F-E5A8-40DD-80B5-D35C5DD37A26}",
    "{8833FF12-FEEE-4F7D-8A41-AF7DDA3AFAE6}", "{DF011ED9-9131-49B9-8090-46963CFB65CE}",
    "{381B4222-F694-41F0-9685-FF5BB260DF2E}"};

std::string RegistryGarbage(Random& r, const std::string& hive, const std::string& key, const std::string& value) {
    std::string line = "registry " + hive + " " + key + " " + value + " ";
    switch (r.Below(5)) {
    case 0: return line + "dword " + N(r.Between(-2, 10));
    case 1: return line + "dword " + N(OddNumber(r));
    case 2: return line + "text " + r.Pick(std::vector<std::string>{"1", "3", "8", "9", "-2", "abc", "2147483648", "0x5"});
    case 3: {
        std::string hex;
        for (int64_t i = r.Below(7); i > 0; --i) hex += "0123456789abcdef"[r.Below(16)], hex += "0123456789abcdef"[r.Below(16)];
        return line + "bytes " + (hex.empty() ? "-" : hex) + (r.Percent(50) ? " " + N(r.Below(12)) : "");
    }
    default: return line + "delete";
    }
}

std::string AnyRegistryGarbage(Random& r) {
    switch (r.Below(4)) {
    case 0: return RegistryGarbage(r, "HKCU", "Software\\Brivanta", "LastDispMode");
    case 1: return RegistryGarbage(r, r.Percent(50) ? "HKCU" : "HKLM", "Software\\ZEL0100", "TINTARO_MODE");
    default: return RegistryGarbage(r, "HKCU", "Software\\TORQUA", "CurrentStep");
    }
}

std::string DisplayLine(Random& r) {
    switch (r.Below(8)) {
    case 0: return "display refuse " + N(r.Pick(std::vector<int64_t>{-1, -2, 1, -5, 7}));
    case 1: return "display accept";
    case 2: return "display unreadable";
    case 3: return "display " + N(r.Between(1, 4000)) + " " + N(r.Between(1, 3000));
    default: {
        static const std::vector<std::string> modes = {"800 480", "800 600", "1024 600", "1024 768", "640 480"};
        return "display " + r.Pick(modes) + (r.Percent(30) ? " " + N(r.Pick(std::vector<int64_t>{8, 16, 24, 32})) : "");
    }
    }
}

// A display's brightness levels as WMI may report them: one, a few, every
// percentage, unsorted with repeats, some above 100.
std::string WmiLevels(Random& r) {
    switch (r.Below(5)) {
    case 0: return N(r.Between(0, 100));
    case 1: return "0..100";
    case 2: {
        int64_t low = r.Between(0, 100);
        return N(low) + ".." + N(r.Between(low, 120));
    }
    default: {
        std::string list = N(r.Between(0, 120));
        for (int64_t i = r.Between(1, 20); i > 0; --i) list += "," + N(r.Between(0, 120));
        return list;
    }
    }
}

std::string WmiCall(Random& r) { return r.Pick(std::vector<std::string>{"connect", "query", "methods", "set"}); }

std::vector<std::string> World(Random& r) {
    std::vector<std::string> lines;
    bool vista = r.Percent(50);
    lines.push_back(vista ? "os 6.0" : "os 5.1");
    static const std::vector<std::string> screens = {"800 480", "800 600", "1024 600", "1024 768", "640 480", "776 408",
                                                     "320 200"};
    if (r.Percent(60)) lines.push_back("screen " + r.Pick(screens));
    if (r.Percent(10)) lines.push_back("layered off");
    if (r.Percent(3)) lines.push_back("instance running");
    if (r.Percent(15)) lines.push_back(std::string("wow64 ") + (r.Percent(50) ? "on" : r.Percent(50) ? "off" : "missing"));
    switch (r.Below(4)) {
    case 0: lines.push_back("acpi absent"); break;
    case 1: lines.push_back("acpi fail"); break;
    default: lines.push_back("acpi " + N(r.Between(0, 15))); break;
    }
    // Windows' display brightness, chosen by the user; used on Vista without the device.
    if (r.Percent(25)) {
        lines.push_back("registry HKCU Software\\Brivanta UseWindowsBrightness dword " + N(r.Percent(85) ? 1 : 0));
        if (r.Percent(70)) lines.push_back("acpi absent");
        if (r.Percent(85)) lines.push_back("wmi present " + N(r.Between(0, 100)) + " " + WmiLevels(r));
        if (r.Percent(15)) lines.push_back((r.Percent(50) ? "wmi fail " : "wmi hang ") + WmiCall(r));
    }
    if (!vista || r.Percent(20)) {  // the mixer (Vista ignores it, mostly)
        switch (r.Below(8)) {
        case 0: lines.push_back("mixer none"); break;
        case 1: lines.push_back(std::string("mixer fail ") + r.Pick(std::vector<const char*>{"waveout", "nomixer", "open"})); break;
        case 2: lines.push_back("mixer headphones"); break;
        default: {
            int64_t low = r.Percent(70) ? 0 : OddNumber(r) & 0xFFFFFFFF;
            int64_t high = r.Percent(60) ? 65535 : OddNumber(r) & 0xFFFFFFFF;
            std::string line = "mixer speakers " + N(low) + " " + N(high);
            if (r.Percent(60)) line += " value " + N(r.Percent(70) ? r.Between(std::min(low, high), std::max(low, high)) : OddNumber(r) & 0xFFFFFFFF);
            if (r.Percent(20)) line += " channels " + N(r.Between(1, 8));
            if (r.Percent(10)) line += " disabled";
            if (r.Percent(5)) line += " novolume";
            if (r.Percent(5)) line += " reportchannels " + N(r.Between(0, 9));
            if (r.Percent(5)) line += " reportcontrols " + N(r.Between(0, 9));
            lines.push_back(line);
            for (int64_t i = r.Percent(30) ? r.Between(1, 3) : 0; i > 0; --i) {
                static const std::vector<std::string> types = {"mute", "mux", "singleselect", "multipleselect", "mixer",
                                                               "volume", "0x50030001"};
                std::string control = "mixer control " + r.Pick(types);
                if (r.Percent(30)) control += " uniform";
                if (r.Percent(30)) control += " items " + N(r.Between(0, 6));
                if (r.Percent(40)) control += " value " + N(r.Between(0, 3));
                if (r.Percent(10)) control += " disabled";
                if (r.Percent(5)) control += " reportitems " + N(r.Between(0, 9));
                lines.push_back(control);
            }
        }
        }
    }
    if (vista || r.Percent(10)) {
        for (int64_t i = r.Between(0, 3); i > 0; --i) {
            static const std::vector<std::string> forms = {"speakers", "speakers", "headphones", "lineout", "0", "99"};
            std::string line = "endpoint " + r.Pick(forms);
            if (r.Percent(60)) line += " " + std::string(r.Pick(std::vector<std::string>{"0.0", "1.0", "0.5", "0.33", "0.999", "0.0001"}));
            if (r.Percent(15)) line += " muted";
            if (r.Percent(10)) line += " noproperty";
            if (r.Percent(10)) line += " noactivate";
            lines.push_back(line);
        }
    }
    if (r.Percent(40)) lines.push_back(DisplayLine(r));
    lines.push_back(std::string("displayservice ") + r.Pick(std::vector<const char*>{"present", "absent", "failing"}));
    for (int64_t i = r.Below(4); i > 0; --i) lines.push_back(AnyRegistryGarbage(r));
    if (r.Percent(70)) lines.push_back("colorengine running");
    if (r.Percent(75)) lines.push_back("powermanager running");
    if (r.Percent(60)) lines.push_back(std::string("osd ") + r.Pick(std::vector<const char*>{"new", "old", "absent"}));
    if (r.Percent(30)) lines.push_back(std::string("power-source ") + r.Pick(std::vector<const char*>{"ac", "battery", "unknown"}));
    if (r.Percent(50)) {
        lines.push_back("scheme " + (r.Percent(85) ? r.Pick(kSchemes)
                                                   : std::string(r.Pick(std::vector<const char*>{"fail", "nofunction", "nolibrary"}))));
    }
    return lines;
}

// ---- events ----

// A client point: mostly on the panel's rows and buttons, sometimes anywhere
// near it, now and then at the limits of the coordinates.
std::pair<int64_t, int64_t> Point(Random& r) {
    switch (r.Below(10)) {
    case 0: return {r.Between(-100, 900), r.Between(-100, 520)};
    case 1: return {r.Pick(std::vector<int64_t>{INT32_MIN, INT32_MAX, -1, 0, 775, 776, 40000, -40000}),
                    r.Pick(std::vector<int64_t>{INT32_MIN, INT32_MAX, -1, 0, 407, 408, 40000, -40000})};
    case 2: return {r.Between(0, 217), r.Between(0, 407)};  // the captions
    case 3: case 4: return {r.Between(210, 750), r.Between(0, 160)};  // the tracks
    default: return {r.Between(190, 770), r.Between(160, 407)};       // the buttons
    }
}

std::string PointWords(Random& r) {
    auto p = Point(r);
    return N(p.first) + " " + N(p.second);
}

const std::vector<std::string> kKeyNames = {"up", "down", "left", "right", "pageup", "pagedown", "home", "end",
                                            "enter", "escape", "tab", "space"};

std::string KeyWord(Random& r) { return r.Percent(80) ? r.Pick(kKeyNames) : N(r.Between(0, 255)); }

// Messages the system sends or posts to a window, posted here by another
// program with any parameters.
const std::vector<int64_t> kSystemMessages = {
    0x0001 /* WM_CREATE */,       0x0002 /* WM_DESTROY */,       0x0005 /* WM_SIZE */,
    0x0006 /* WM_ACTIVATE */,     0x0007 /* WM_SETFOCUS */,      0x0008 /* WM_KILLFOCUS */,
    0x000C /* WM_SETTEXT */,      0x000F /* WM_PAINT */,         0x0010 /* WM_CLOSE */,
    0x0012 /* WM_QUIT */,         0x0014 /* WM_ERASEBKGND */,    0x0018 /* WM_SHOWWINDOW */,
    0x001C /* WM_ACTIVATEAPP */,  0x0020 /* WM_SETCURSOR */,     0x0037 /* WM_QUERYDRAGICON */,
    0x0046 /* WM_WINDOWPOSCHANGING */, 0x0047 /* WM_WINDOWPOSCHANGED */, 0x0080 /* WM_SETICON */,
    0x0081 /* WM_NCCREATE */,     0x0082 /* WM_NCDESTROY */,     0x0084 /* WM_NCHITTEST */,
    0x00A1 /* WM_NCLBUTTONDOWN */, 0x00A2 /* WM_NCLBUTTONUP */,  0x0100 /* WM_KEYDOWN */,
    0x0101 /* WM_KEYUP */,        0x0102 /* WM_CHAR */,          0x0110 /* WM_INITDIALOG */,
    0x0111 /* WM_COMMAND */,      0x0112 /* WM_SYSCOMMAND */,    0x0113 /* WM_TIMER */,
    0x0200 /* WM_MOUSEMOVE */,    0x0201 /* WM_LBUTTONDOWN */,   0x0202 /* WM_LBUTTONUP */,
    0x0203 /* WM_LBUTTONDBLCLK */, 0x0215 /* WM_CAPTURECHANGED */, 0x0218 /* WM_POWERBROADCAST */,
    0x0231 /* WM_ENTERSIZEMOVE */, 0x0232 /* WM_EXITSIZEMOVE */, 0x02B1 /* WM_WTSSESSION_CHANGE */,
    0x03D1 /* MM_MIXM_CONTROL_CHANGE */};

// Messages that end the program when posted (as the dialog's defaults do)
// are rare, so that most runs go on for long.
bool EndsTheProgram(int64_t message, int64_t wParam) {
    if (message == 0x0010 || message == 0x0012) return true;
    if (message == 0x0111) return (wParam & 0xFFFF) == IDOK || (wParam & 0xFFFF) == IDCANCEL;
    if (message == 0x0112) return (wParam & 0xFFF0) == 0xF060;  // SC_CLOSE
    if (message == UM_PANEL_QUIT) return static_cast<uint64_t>(wParam) == kQuitCode;
    return false;
}

std::string Post(Random& r) {
    int64_t message, wParam, lParam = r.Percent(50) ? 0 : OddNumber(r);
    switch (r.Below(6)) {
    case 0:
        message = UM_PANEL_CONTROL;
        wParam = r.Percent(70) ? r.Between(0, 3) : OddNumber(r);
        break;
    case 1:
        message = UM_PANEL_QUIT;
        wParam = r.Percent(50) ? static_cast<int64_t>(kQuitCode) : OddNumber(r);
        break;
    case 2:
        message = r.Pick(std::vector<int64_t>{UM_VOLUME_CHANGED, WM_TIMER, WM_TIMER, WM_POWERBROADCAST, WM_WTSSESSION_CHANGE});
        wParam = r.Percent(60) ? r.Between(0, 10) : OddNumber(r);
        break;
    case 3:
        message = r.Percent(90) ? static_cast<int64_t>(r.Below(0x0400)) : static_cast<int64_t>(r.Below(0x10000));
        wParam = OddNumber(r);
        break;
    default:
        message = r.Pick(kSystemMessages);
        wParam = r.Percent(50) ? r.Between(0, 3) : OddNumber(r);
        if (message == 0x0112) wParam = r.Pick(std::vector<int64_t>{0xF010, 0xF012, 0xF020, 0xF030, 0xF060, 0xF120, 0xF100, wParam});
        if (message == 0x0111 && r.Percent(30)) wParam = r.Between(0, 3);
        break;
    }
    if (EndsTheProgram(message, wParam) && !r.Percent(5)) wParam ^= 0x40;
    if (message == UM_PANEL_QUIT && wParam == static_cast<int64_t>(kQuitCode) && lParam == 0 && !r.Percent(5)) lParam = 1;
    return "post " + Hex(static_cast<uint64_t>(message)) + " " + N(wParam) + " " + N(lParam);
}

std::string Event(Random& r) {
    int64_t kind = r.Below(100);
    if (kind < 8) return "toggle";
    if (kind < 24) {
        switch (r.Below(4)) {
        case 0: return "keydown " + KeyWord(r);
        case 1: return "keyup " + KeyWord(r);
        default: return "key " + KeyWord(r);
        }
    }
    if (kind < 50) {
        switch (r.Below(7)) {
        case 0: return "press " + PointWords(r);
        case 1: return "move " + PointWords(r);
        case 2: return "release " + PointWords(r);
        case 3: return "dblclick " + PointWords(r);
        case 4: return "drag " + PointWords(r) + " " + PointWords(r) + " " + N(r.Between(1, 12));
        default: return "click " + PointWords(r);
        }
    }
    if (kind < 62) {
        switch (r.Below(13)) {
        case 12:
            if (r.Percent(60)) return "set wmi current " + N(r.Between(0, 100));
            if (r.Percent(50)) return "set wmi ok";
            return (r.Percent(50) ? "set wmi fail " : "set wmi hang ") + WmiCall(r);
        case 0: return "set brightness " + N(r.Percent(80) ? r.Between(0, 15) : OddNumber(r) & 0xFFFFFFFF);
        case 1: case 2: return "set volume " + N(r.Percent(70) ? r.Between(0, 65535) : OddNumber(r) & 0xFFFFFFFF);
        case 3: return std::string("set mute ") + (r.Percent(50) ? "on" : "off");
        case 4: return "set " + DisplayLine(r);
        case 5: return std::string("set displayservice ") + r.Pick(std::vector<const char*>{"present", "absent", "failing"});
        case 6: return "set " + AnyRegistryGarbage(r);
        case 7: return std::string("set powermanager ") + (r.Percent(70) ? "running" : "absent");
        case 8: return std::string("set osd ") + r.Pick(std::vector<const char*>{"new", "old", "absent"});
        case 9: return std::string("set colorengine ") + (r.Percent(70) ? "running" : "absent");
        case 10: return std::string("set power-source ") + r.Pick(std::vector<const char*>{"ac", "battery", "unknown"});
        default: return "set scheme " + (r.Percent(85) ? r.Pick(kSchemes) : std::string("fail"));
        }
    }
    if (kind < 68) return std::string("power ") + r.Pick(std::vector<const char*>{"ac", "battery", "unknown"});
    if (kind < 72)
        return std::string("session ") + r.Pick(std::vector<const char*>{"logon", "connect", "disconnect", "lock", "unlock"});
    if (kind < 88) return Post(r);
    return "wait " + N(r.Percent(70) ? r.Between(0, 2600) : r.Pick(std::vector<int64_t>{25, 499, 500, 2000, 5000, 5001, 12000}));
}

// One run: the notebook, start, the events, quit.
std::vector<std::string> GenerateRun(Random& r, int events) {
    std::vector<std::string> lines = World(r);
    lines.push_back("start");
    for (int i = 0; i < events; ++i) lines.push_back(Event(r));
    // The user lets go at last: a button held on the caption keeps the
    // system's move loop, and so the program, running past the quit.
    lines.push_back("release 0 0");
    lines.push_back("quit");
    return lines;
}

long long CountEvents(const std::vector<std::string>& lines) {
    long long events = 0;
    bool started = false;
    for (const std::string& line : lines) {
        if (started && line != "quit" && line != "release 0 0") ++events;
        if (line == "start") started = true;
    }
    return events;
}

// ---- playing a run and checking it (in the child) ----

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

[[noreturn]] void Fail(const std::string& category, const std::string& text) {
    std::fprintf(stderr, "SOAK-FAIL %s: %s\n", category.c_str(), text.c_str());
    std::fflush(stderr);
    _exit(3);
}

struct Seen {
    size_t acpiRequests = 0, colorCommands = 0, powerCommands = 0, osdCommands = 0, serviceRecords = 0;
};

// The trace lines the checks read, gathered as they are recorded (on any
// thread) and taken after each event.
std::mutex gatheredMutex;
std::vector<sim::TraceLine> gathered;

void Gather(const sim::TraceLine& line) {
    if (line.event != "display.change" && line.event != "reg.write" && line.event != "mixer.set" &&
        line.event != "wmi.method")
        return;
    std::lock_guard<std::mutex> lock(gatheredMutex);
    gathered.push_back(line);
}

uint32_t U32(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes.size() < at + 4 ? 0
                                 : uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
                                       uint32_t{bytes[at + 3]} << 24;
}

bool OneOfTheModes(uint32_t width, uint32_t height) {
    return (width == 800 && height == 480) || (width == 800 && height == 600) || (width == 1024 && height == 600);
}

std::string Field(const std::string& details, const std::string& name) {
    size_t at = details.find(name + "=");
    if (at == std::string::npos) return "";
    at += name.size() + 1;
    return details.substr(at, details.find(' ', at) - at);
}

// What the program wrote or posted since the last look, and where its knobs
// are now.
void CheckAfterEvent(const std::string& line, Seen& seen) {
    const sim::AcpiDevice& acpi = sim::TheAcpiDevice();
    for (; seen.acpiRequests < acpi.requests.size(); ++seen.acpiRequests) {
        const std::vector<uint8_t>& request = acpi.requests[seen.acpiRequests];
        if (U32(request, 0) == 2 && request.size() == 24 && U32(request, 20) > 15)
            Fail("brightness", "level " + N(U32(request, 20)) + " requested after '" + line + "'");
    }
    const sim::SiblingsWorld& siblings = sim::TheSiblings();
    for (; seen.colorCommands < siblings.colorCommands.size(); ++seen.colorCommands) {
        uint32_t w = siblings.colorCommands[seen.colorCommands].wParam;
        if ((w & 0xFFFF) != 920 || (w >> 16) < 1 || (w >> 16) > 6)
            Fail("colour command", Hex(w) + " posted after '" + line + "'");
    }
    for (; seen.powerCommands < siblings.powerCommands.size(); ++seen.powerCommands) {
        uint32_t w = siblings.powerCommands[seen.powerCommands].wParam;
        bool xp = w >= 32969 && w <= 32976, vista = (w & 0xFFFF) == 2338 && (w >> 16) >= 1 && (w >> 16) <= 4;
        if (!xp && !vista) Fail("power command", Hex(w) + " posted after '" + line + "'");
    }
    for (; seen.osdCommands < siblings.osdCommands.size(); ++seen.osdCommands) {
        uint32_t w = siblings.osdCommands[seen.osdCommands].wParam, code = w >> 16;
        if ((w & 0xFFFF) != 108 || (code != 2 && code != 3 && code != 5 && code != 8))
            Fail("osd command", Hex(w) + " posted after '" + line + "'");
    }
    const sim::DisplayWorld& display = sim::TheDisplay();
    for (; seen.serviceRecords < display.serviceRecords.size(); ++seen.serviceRecords) {
        const std::vector<uint8_t>& record = display.serviceRecords[seen.serviceRecords];
        if (!OneOfTheModes(U32(record, 20), U32(record, 24)))
            Fail("display record", N(U32(record, 20)) + "x" + N(U32(record, 24)) + " given after '" + line + "'");
    }
    std::vector<sim::TraceLine> lines;
    {
        std::lock_guard<std::mutex> lock(gatheredMutex);
        lines.swap(gathered);
    }
    for (const sim::TraceLine& entry : lines) {
        if (entry.event == "display.change" && !Field(entry.details, "width").empty() &&
            !OneOfTheModes(static_cast<uint32_t>(std::atol(Field(entry.details, "width").c_str())),
                           static_cast<uint32_t>(std::atol(Field(entry.details, "height").c_str()))))
            Fail("display mode", entry.details + " after '" + line + "'");
        if (entry.event == "reg.write" && entry.details.find("LastDispMode") != std::string::npos) {
            std::string data = Field(entry.details, "data"), type = Field(entry.details, "type");
            if (type != "4" || (data != "01000000" && data != "02000000" && data != "03000000"))
                Fail("registry", entry.details + " after '" + line + "'");
        }
        // A volume outside the control's range; a single-select list set with
        // more than one item chosen is refused too, but is no volume.
        if (entry.event == "mixer.set" && Field(entry.details, "refused") == "range")
            Fail("volume", "out-of-range mixer value: " + entry.details + " after '" + line + "'");
        // Windows is asked only for a percentage the display offers.
        if (entry.event == "wmi.method") {
            int64_t percent = std::atol(Field(entry.details, "brightness").c_str());
            std::vector<uint8_t> offered = sim::WmiLevels();
            if (percent > 100 || std::find(offered.begin(), offered.end(), percent) == offered.end())
                Fail("brightness", "WmiSetBrightness " + entry.details + " after '" + line + "'");
        }
    }
    if (!theDialog) return;
    const CQuellpadDlg& panel = *theDialog;
    // The knobs are placed when the panel is painted: look while it shows.
    if (knobWidth > 0 && panel.m_hWnd && IsWindowVisible(panel.m_hWnd)) {
        int32_t lowest = SliderTrackLeft, highest = SliderTrackLeft + SliderTrackWidth - knobWidth;
        for (int slider = 0; slider < kSliderRowCount; ++slider) {
            int knob = SliderRow(slider).firstItem;
            if (panel.itemX[knob] < lowest || panel.itemX[knob] > highest)
                Fail("knob", "row " + N(SliderRow(slider).row) + " knob at x " + N(panel.itemX[knob]) + " after '" +
                                 line + "'");
        }
    }
    if (panel.brightnessLevel > 15) Fail("brightness", "brightnessLevel " + N(panel.brightnessLevel) + " after '" + line + "'");
    if (panel.focusRow >= static_cast<uint32_t>(kRowCount)) Fail("state", "focusRow " + N(panel.focusRow) + " after '" + line + "'");
    if (panel.activeItem < -1 || panel.activeItem >= kItemCount)
        Fail("state", "activeItem " + N(panel.activeItem) + " after '" + line + "'");
}

void PlayRun(const std::vector<std::string>& lines) {
    sim::ResetWorld();
    sim::ClearTrace();
    sim::SetTraceListener(Gather);
    ScenarioRun run("/tmp", "soak", 1);
    Seen seen;
    int number = 0;
    for (const std::string& text : lines) {
        ScenarioLine line{++number, text, Words(text)};
        const Verb* verb = FindVerb(line.words[0]);
        std::string error = verb ? (verb->check ? verb->check(line) : "") : "unknown verb";
        if (!error.empty()) Fail("generator", "'" + text + "': " + error);
        // Events after the program has ended (a posted WM_CLOSE, say) have
        // nothing to act on.
        if (verb->kind == VerbKind::Event && text != "start" && (!run.process.Started() || run.process.Ended())) continue;
        error = verb->run(run, line);
        if (!error.empty()) Fail("generator", "'" + text + "': " + error);
        if (run.process.Started()) CheckAfterEvent(text, seen);
    }
    if (!run.process.Ended()) {
        run.process.Terminate();
        Fail("quit", "the program did not end on the quit message");
    }
    if (run.process.ExitStatus() != 0) Fail("exit", "exit status " + N(run.process.ExitStatus()));
    // A second instance leaves through the run-time exit at once, and the
    // system reclaims what it had set up; every other run ends by its quit.
    bool exited = sim::TraceCount("process.exit", "via=exit") > 0;
    if (!exited) {
        if (sim::LeftoverCount() != 0) Fail("leftovers", sim::Leftovers());
        int64_t value = 0;
        std::string error;
        if (ReadObservable("world.localBlocks", &value, &error) && value != 0) Fail("leftovers", "localBlocks=" + N(value));
        if (sim::TheDisplay().liveServiceObjects != 0)
            Fail("leftovers", "display objects=" + N(sim::TheDisplay().liveServiceObjects));
    }
    if (__lsan_do_recoverable_leak_check && __lsan_do_recoverable_leak_check()) Fail("sanitizer", "memory leaked");
}

// ---- running runs in children ----

struct Outcome {
    bool failed = false;
    std::string category;  // what failed, kept while shrinking
    std::string text;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts a run in a child whose stderr goes to `scratch`.
pid_t Launch(const std::vector<std::string>& lines, const std::string& scratch) {
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t child = fork();
    if (child == 0) {
        FILE* err = std::freopen(scratch.c_str(), "w", stderr);
        if (!err) _exit(4);
        FILE* out = std::freopen("/dev/null", "w", stdout);
        (void)out;
        alarm(120);  // a run that hangs ends here
        PlayRun(lines);
        std::fflush(stderr);
        _exit(0);
    }
    return child;
}

// What the child's status and report say.
Outcome Judge(int status, const std::string& scratch) {
    Outcome outcome;
    std::string report = ReadFile(scratch);
    size_t marker = report.find("SOAK-FAIL ");
    if (report.find("AddressSanitizer") != std::string::npos || report.find("LeakSanitizer") != std::string::npos ||
        report.find("runtime error") != std::string::npos) {
        outcome = Outcome{true, "sanitizer", report.substr(0, 4000)};
    } else if (marker != std::string::npos) {
        std::string rest = report.substr(marker + 10);
        rest = rest.substr(0, rest.find('\n'));
        outcome = Outcome{true, rest.substr(0, rest.find(':')), rest};
    } else if (WIFSIGNALED(status)) {
        int signal = WTERMSIG(status);
        outcome = Outcome{true, signal == SIGALRM ? "hang" : "crash",
                          std::string(signal == SIGALRM ? "no end after 120 s" : strsignal(signal)) + "\n" +
                              report.substr(0, 4000)};
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        outcome = Outcome{true, "crash", "child exit " + N(WEXITSTATUS(status)) + "\n" + report.substr(0, 4000)};
    }
    return outcome;
}

Outcome Execute(const std::vector<std::string>& lines, const std::string& scratch) {
    pid_t child = Launch(lines, scratch);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return Outcome{true, "fork", "could not run a child"};
    return Judge(status, scratch);
}

// Removes lines while the run still fails the same way: chunks of events
// first, then single lines, world lines included. `start` and the final
// `quit` stay.
std::vector<std::string> Shrink(std::vector<std::string> lines, const std::string& category, const std::string& scratch,
                                int budget) {
    auto removable = [](const std::string& line) { return line != "start" && line != "quit"; };
    for (size_t chunk = lines.size() / 2; chunk >= 1 && budget > 0; chunk /= 2) {
        bool removed = true;
        while (removed && budget > 0) {
            removed = false;
            for (size_t at = 0; at < lines.size() && budget > 0;) {
                std::vector<std::string> candidate;
                size_t taken = 0;
                for (size_t i = 0; i < lines.size(); ++i) {
                    if (i >= at && taken < chunk && removable(lines[i])) {
                        ++taken;
                        continue;
                    }
                    candidate.push_back(lines[i]);
                }
                if (taken == 0) break;
                --budget;
                Outcome outcome = Execute(candidate, scratch);
                if (outcome.failed && outcome.category == category) {
                    lines = candidate;
                    removed = true;
                } else {
                    at += chunk;
                }
            }
        }
        if (chunk == 1) break;
    }
    return lines;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: quellpad-soak SEED EVENTS [--run-events MAX] [--jobs N] [--keep-going] [--quiet]\n"
                 "  plays random runs of up to MAX events (100), N at a time (1), until EVENTS events\n"
                 "  have been played; prints a failing run shrunk to a minimal scenario and exits 1\n");
    return 2;
}

struct Failure {
    int run;
    Outcome outcome;
    std::vector<std::string> lines;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    uint64_t seed = std::strtoull(argv[1], nullptr, 0);
    long long events = std::atoll(argv[2]);
    int runEvents = 100, jobs = 1;
    bool keepGoing = false, quiet = false;
    for (int i = 3; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--run-events" && i + 1 < argc) runEvents = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--jobs" && i + 1 < argc) jobs = std::max(1, std::min(64, std::atoi(argv[++i])));
        else if (arg == "--keep-going") keepGoing = true;
        else if (arg == "--quiet") quiet = true;
        else return Usage();
    }
    if (events <= 0) return Usage();
    std::string scratchBase = "/tmp/quellpad-soak-" + N(getpid());
    auto began = std::chrono::steady_clock::now();
    Random random(seed);
    long long played = 0;
    int runs = 0, finished = 0;
    std::vector<Failure> failures;
    struct Slot {
        pid_t pid = 0;
        int run = 0;
        std::vector<std::string> lines;
    };
    std::vector<Slot> slots(static_cast<size_t>(jobs));
    auto scratchOf = [&](size_t slot) { return scratchBase + "-" + N(static_cast<int64_t>(slot)) + ".err"; };
    for (;;) {
        bool launching = played < events && (keepGoing || failures.empty());
        for (size_t i = 0; i < slots.size() && launching; ++i) {
            if (slots[i].pid) continue;
            int count = static_cast<int>(std::min<long long>(random.Between(runEvents / 4 + 1, runEvents), events - played));
            slots[i].lines = GenerateRun(random, count);
            slots[i].run = ++runs;
            played += CountEvents(slots[i].lines);
            slots[i].pid = Launch(slots[i].lines, scratchOf(i));
            if (slots[i].pid < 0) return 2;
            launching = played < events;
        }
        int status = 0;
        pid_t done = waitpid(-1, &status, 0);
        if (done <= 0) break;  // no child left
        for (size_t i = 0; i < slots.size(); ++i) {
            if (slots[i].pid != done) continue;
            slots[i].pid = 0;
            ++finished;
            Outcome outcome = Judge(status, scratchOf(i));
            if (outcome.failed) {
                std::printf("soak: run %d (seed %llu) failed: %s\n", slots[i].run, static_cast<unsigned long long>(seed),
                            outcome.text.c_str());
                failures.push_back(Failure{slots[i].run, outcome, slots[i].lines});
            }
            if (!quiet && finished % 100 == 0) {
                double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
                std::printf("soak: %d runs, %zu failed, %.0f s\n", finished, failures.size(), seconds);
            }
            std::fflush(stdout);
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // The first failure of each kind, shrunk.
    std::vector<std::string> shrunk;
    for (const Failure& failure : failures) {
        bool known = false;
        for (const std::string& category : shrunk) known = known || category == failure.outcome.category;
        if (known) continue;
        shrunk.push_back(failure.outcome.category);
        std::vector<std::string> minimal = Shrink(failure.lines, failure.outcome.category, scratchOf(0), 400);
        Outcome again = Execute(minimal, scratchOf(0));
        std::printf("soak: run %d shrunk to a minimal scenario (%s):\n# %s\n", failure.run,
                    failure.outcome.category.c_str(), again.text.c_str());
        for (const std::string& line : minimal) std::printf("%s\n", line.c_str());
        std::printf("# end of scenario\n");
    }
    for (size_t i = 0; i < slots.size(); ++i) std::remove(scratchOf(i).c_str());
    std::printf("soak: seed %llu: %d runs, %lld events, %zu failed, %.1f s\n", static_cast<unsigned long long>(seed),
                finished, played, failures.size(), seconds);
    return failures.empty() ? 0 : 1;
}
