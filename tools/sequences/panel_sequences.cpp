#include "tools/sequences/panel_sequences.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "protocol/panel_messages.h"

namespace sequences {
namespace {

// Numbers the stand-in's declarations may lack.
constexpr UINT kGetIcon = 0x007F;
constexpr UINT kQueryNewPalette = 0x030F;
constexpr UINT kImeSetContext = 0x0281;
constexpr UINT kImeNotify = 0x0282;
constexpr UINT kImeSelect = 0x0285;
constexpr UINT kNcPaint = 0x0085;
constexpr UINT kSetCursor = 0x0020;
constexpr UINT kNcMouseMove = 0x00A0;
constexpr UINT kMouseMove = 0x0200;
constexpr UINT kNcHitTest = 0x0084;
constexpr UINT kGetObject = 0x003D;
constexpr UINT kTimer = 0x0113;
constexpr UINT kGetMinMaxInfo = 0x0024;
constexpr UINT kDwmNcRenderingChanged = 0x031F;
constexpr UINT kNcCalcSize = 0x0083;
constexpr UINT kMove = 0x0003;
constexpr UINT kSize = 0x0005;

// At a show: placed topmost and shown by one SetWindowPos, which activates
// the panel (the other program's window loses the foreground), gives it the
// focus and erases it, all before the fade; the paint after the fade.
const ExpectedMessage kShow[] = {
    {UM_PANEL_CONTROL, kPosted | kWParam, kControlToggle},
    {WM_WINDOWPOSCHANGING, kSent, 0},
    {kQueryNewPalette, kSent, 0},
    {WM_ACTIVATEAPP, kSent | kWParam, TRUE},
    {WM_NCACTIVATE, kSent | kWParam, TRUE},
    {WM_ACTIVATE, kSent | kWParam, WA_ACTIVE},
    {kImeSetContext, kSent | kOptional, 0},
    {WM_SETFOCUS, kSent, 0},
    {kNcPaint, kSent, 0},
    {WM_ERASEBKGND, kSent, 0},
    {WM_WINDOWPOSCHANGED, kSent, 0},
    {WM_PAINT, kPosted, 0},
};

// At a hide: after the fade, hidden without activation, then deactivated in
// favour of the window active before.
const ExpectedMessage kHide[] = {
    {UM_PANEL_CONTROL, kPosted | kWParam, kControlToggle},
    {WM_SHOWWINDOW, kSent | kWParam, FALSE},
    {WM_WINDOWPOSCHANGING, kSent, 0},
    {WM_WINDOWPOSCHANGED, kSent, 0},
    {WM_NCACTIVATE, kSent | kWParam, FALSE},
    {WM_ACTIVATE, kSent | kWParam, WA_INACTIVE},
    {WM_ACTIVATEAPP, kSent | kWParam, FALSE},
    {WM_KILLFOCUS, kSent, 0},
    {kImeSetContext, kSent | kOptional, 0},
};

// The quit request to the hidden panel: the dialog ends, the framework hides
// the window that is not shown (asked, but nothing changes, so no
// WM_WINDOWPOSCHANGED), and the window goes.
const ExpectedMessage kTeardown[] = {
    {UM_PANEL_QUIT, kPosted | kWParam, kQuitCode},
    {WM_WINDOWPOSCHANGING, kSent, 0},
    {WM_DESTROY, kSent, 0},
    {WM_NCDESTROY, kSent, 0},
};

}  // namespace

const NamedSequence kShowSequence = {"show", kShow, sizeof kShow / sizeof kShow[0]};
const NamedSequence kHideSequence = {"hide", kHide, sizeof kHide / sizeof kHide[0]};
const NamedSequence kTeardownSequence = {"teardown", kTeardown, sizeof kTeardown / sizeof kTeardown[0]};
const NamedSequence* const kAllSequences[3] = {&kShowSequence, &kHideSequence, &kTeardownSequence};

const NamedSequence* FindSequence(const std::string& name) {
    for (const NamedSequence* sequence : kAllSequences)
        if (name == sequence->name) return sequence;
    return nullptr;
}

bool Ignored(UINT message) {
    switch (message) {
    case kGetIcon:
    case kSetCursor:
    case kNcMouseMove:
    case kMouseMove:
    case kNcHitTest:
    case kGetObject:
    case kImeNotify:
    case kImeSelect:
    case kTimer:
    case 0x0000:  // WM_NULL: how the Wine runner waits until a message is handled
    case kDwmNcRenderingChanged:
    case kGetMinMaxInfo:
    case kNcCalcSize:
    case kMove:
    case kSize:
    case 0x0090:  // sent by some Windows versions before WM_DESTROY; no documented meaning
        return true;
    default: return false;
    }
}

const char* MessageName(UINT message) {
    switch (message) {
    case WM_ACTIVATE: return "WM_ACTIVATE";
    case WM_SETFOCUS: return "WM_SETFOCUS";
    case WM_KILLFOCUS: return "WM_KILLFOCUS";
    case WM_PAINT: return "WM_PAINT";
    case WM_ERASEBKGND: return "WM_ERASEBKGND";
    case WM_SHOWWINDOW: return "WM_SHOWWINDOW";
    case WM_ACTIVATEAPP: return "WM_ACTIVATEAPP";
    case WM_WINDOWPOSCHANGING: return "WM_WINDOWPOSCHANGING";
    case WM_WINDOWPOSCHANGED: return "WM_WINDOWPOSCHANGED";
    case WM_NCACTIVATE: return "WM_NCACTIVATE";
    case WM_DESTROY: return "WM_DESTROY";
    case WM_NCDESTROY: return "WM_NCDESTROY";
    case kNcPaint: return "WM_NCPAINT";
    case kQueryNewPalette: return "WM_QUERYNEWPALETTE";
    case kImeSetContext: return "WM_IME_SETCONTEXT";
    case UM_PANEL_CONTROL: return "UM_PANEL_CONTROL";
    case UM_PANEL_QUIT: return "UM_PANEL_QUIT";
    default: return nullptr;
    }
}

namespace {

std::string Describe(UINT message, WPARAM wParam, bool posted, bool withWParam) {
    char text[96];
    const char* name = MessageName(message);
    char number[16];
    std::snprintf(number, sizeof number, "0x%04X", message);
    std::snprintf(text, sizeof text, "%s %s", posted ? "posted" : "sent", name ? name : number);
    std::string line = text;
    if (withWParam) line += " " + std::to_string(static_cast<unsigned long long>(wParam));
    return line;
}

bool Matches(const ExpectedMessage& want, const Received& got) {
    if (want.message != got.message) return false;
    if (((want.flags & kPosted) != 0) != got.posted) return false;
    return !(want.flags & kWParam) || want.wParam == got.wParam;
}

}  // namespace

std::string Compare(const NamedSequence& expected, const std::vector<Received>& all) {
    std::vector<Received> received;
    for (const Received& message : all)
        if (!Ignored(message.message)) received.push_back(message);
    std::string table;
    bool same = true;
    size_t e = 0, r = 0;
    while (e < expected.count || r < received.size()) {
        const ExpectedMessage* want = e < expected.count ? &expected.messages[e] : nullptr;
        const Received* got = r < received.size() ? &received[r] : nullptr;
        std::string wantText =
            want ? Describe(want->message, want->wParam, (want->flags & kPosted) != 0, (want->flags & kWParam) != 0) +
                       ((want->flags & kOptional) ? " (optional)" : "")
                 : "(nothing)";
        std::string gotText = got ? Describe(got->message, got->wParam, got->posted, true) : "(nothing)";
        if (want && got && Matches(*want, *got)) {
            table += "    " + wantText + "  |  " + gotText + "\n";
            ++e;
            ++r;
        } else if (want && (want->flags & kOptional)) {
            table += "    " + wantText + "  |  (not sent)\n";
            ++e;
        } else {
            same = false;
            table += "  ! " + wantText + "  |  " + gotText + "\n";
            if (want) ++e;
            if (got) ++r;
        }
    }
    if (same) return std::string();
    return std::string("the ") + expected.name + " sequence differs (expected | received):\n" + table;
}

bool ParseReceived(const std::string& line, Received* out) {
    char kind[16];
    unsigned message = 0;
    unsigned long long wParam = 0;
    if (std::sscanf(line.c_str(), "%15s %x %llx", kind, &message, &wParam) != 3) return false;
    std::string k = kind;
    if (k != "sent" && k != "posted") return false;
    *out = Received{message, static_cast<WPARAM>(wParam), k == "posted"};
    return true;
}

std::string FormatReceived(const Received& message) {
    char text[64];
    std::snprintf(text, sizeof text, "%s 0x%04X 0x%llX", message.posted ? "posted" : "sent", message.message,
                  static_cast<unsigned long long>(message.wParam));
    return text;
}

}  // namespace sequences
