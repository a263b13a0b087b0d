#include "tools/soak/events.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "protocol/panel_messages.h"
#include "tools/soak/format.h"
#include "tools/soak/notebook.h"

namespace soak {
namespace {

// A client point: mostly on the panel's rows and buttons, sometimes anywhere
// near it, now and then at the limits of the coordinates.
std::pair<int64_t, int64_t> Point(Random& r) {
    switch (r.Below(10)) {
    case 0: return {r.Between(-100, 900), r.Between(-100, 520)};
    case 1:
        return {r.Pick(std::vector<int64_t>{INT32_MIN, INT32_MAX, -1, 0, 775, 776, 40000, -40000}),
                r.Pick(std::vector<int64_t>{INT32_MIN, INT32_MAX, -1, 0, 407, 408, 40000, -40000})};
    case 2: return {r.Between(0, 217), r.Between(0, 407)};  // the captions
    case 3:
    case 4: return {r.Between(210, 750), r.Between(0, 160)};     // the tracks
    default: return {r.Between(190, 770), r.Between(160, 407)};  // the buttons
    }
}

std::string PointWords(Random& r) {
    auto p = Point(r);
    return N(p.first) + " " + N(p.second);
}

const std::vector<std::string> kKeyNames = {"up",   "down", "left",  "right",  "pageup", "pagedown",
                                            "home", "end",  "enter", "escape", "tab",    "space"};

std::string KeyWord(Random& r) { return r.Percent(80) ? r.Pick(kKeyNames) : N(r.Between(0, 255)); }

// Messages the system sends or posts to a window, posted here by another
// program with any parameters.
// Three messages a line, by hand.
// clang-format off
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
// clang-format on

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
        message = r.Pick(
            std::vector<int64_t>{UM_VOLUME_CHANGED, WM_TIMER, WM_TIMER, WM_POWERBROADCAST, WM_WTSSESSION_CHANGE});
        wParam = r.Percent(60) ? r.Between(0, 10) : OddNumber(r);
        break;
    case 3:
        message = r.Percent(90) ? static_cast<int64_t>(r.Below(0x0400)) : static_cast<int64_t>(r.Below(0x10000));
        wParam = OddNumber(r);
        break;
    default:
        message = r.Pick(kSystemMessages);
        wParam = r.Percent(50) ? r.Between(0, 3) : OddNumber(r);
        if (message == 0x0112)
            wParam = r.Pick(std::vector<int64_t>{0xF010, 0xF012, 0xF020, 0xF030, 0xF060, 0xF120, 0xF100, wParam});
        if (message == 0x0111 && r.Percent(30)) wParam = r.Between(0, 3);
        break;
    }
    if (EndsTheProgram(message, wParam) && !r.Percent(5)) wParam ^= 0x40;
    if (message == UM_PANEL_QUIT && wParam == static_cast<int64_t>(kQuitCode) && lParam == 0 && !r.Percent(5))
        lParam = 1;
    return "post " + Hex(static_cast<uint64_t>(message)) + " " + N(wParam) + " " + N(lParam);
}

}  // namespace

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
        case 1:
        case 2: return "set volume " + N(r.Percent(70) ? r.Between(0, 65535) : OddNumber(r) & 0xFFFFFFFF);
        case 3: return std::string("set mute ") + (r.Percent(50) ? "on" : "off");
        case 4: return "set " + DisplayLine(r);
        case 5:
            return std::string("set displayservice ") +
                   r.Pick(std::vector<const char*>{"present", "absent", "failing"});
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
        return std::string("session ") +
               r.Pick(std::vector<const char*>{"logon", "connect", "disconnect", "lock", "unlock"});
    if (kind < 88) return Post(r);
    return "wait " +
           N(r.Percent(70) ? r.Between(0, 2600) : r.Pick(std::vector<int64_t>{25, 499, 500, 2000, 5000, 5001, 12000}));
}

}  // namespace soak
