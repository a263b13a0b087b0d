// accessibility-client: a screen reader's view of the panel from another
// process, for the Wine run (scripts/wine-run.sh); never shipped. Finds the
// panel, takes its client area's object through AccessibleObjectFromWindow,
// prints the tree, says "listening" and records the panel's WinEvents for
// SECONDS while the run shows the panel and presses Down and Right; then
// checks them:
//   - the tree: the panel and its rows by their captions, as the program's
//     string table (res/strings.inc) names them; each slider's value a
//     percentage, none where the slider is unavailable;
//   - the panel shown, then the keyboard's node focused;
//   - Down: the focus on another row, its node focused;
//   - Right: in a button row, the focus on another button of that row (the
//     candidate), focused and not checked; in a slider row, its value;
//   - every focus event before the events Right caused.
//
//   accessibility-client SECONDS
//
// Prints one line per node and event, "ok ..." or "FAIL ..." per check;
// exits 0 when every check held, 1 otherwise (2 for a bad command line).
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/scoped_owners.h"
#include "protocol/panel_messages.h"
#include "res/resource_ids.h"

namespace {

// The names the panel speaks, from the program's own string table.
struct NamedString {
    int id;
    const char* text;
};
#define QP_STRING(id, text) {id, text},
const NamedString kStrings[] = {
#include "res/strings.inc"
};
#undef QP_STRING

std::string StringOf(int id) {
    for (const NamedString& entry : kStrings)
        if (entry.id == id) return entry.text;
    return "(no string " + std::to_string(id) + ")";
}

// Defined here: taken from the import library, IID_IAccessible would be the
// address of an import thunk.
const IID kIidAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

int failures = 0;
void Check(bool held, const std::string& what) {
    std::printf("%s %s\n", held ? "ok" : "FAIL", what.c_str());
    if (!held) ++failures;
}

std::string Narrow(BSTR text) {
    std::string out;
    for (const OLECHAR* c = text; c && *c; ++c) out += *c < 128 ? static_cast<char>(*c) : '?';
    return out;
}

VARIANT Child(LONG id) {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

std::string Name(IAccessible* node, LONG id) {
    CBstr name;
    return SUCCEEDED(node->get_accName(Child(id), name.Out())) ? Narrow(name.Get()) : "?";
}

LONG State(IAccessible* node, LONG id) {
    CVariant state;
    return SUCCEEDED(node->get_accState(Child(id), state.Out())) && state->vt == VT_I4 ? state->lVal : -1;
}

LONG Role(IAccessible* node) {
    CVariant role;
    return SUCCEEDED(node->get_accRole(Child(CHILDID_SELF), role.Out())) && role->vt == VT_I4 ? role->lVal : -1;
}

std::string StateText(LONG state) {
    std::string text;
    if (state & STATE_SYSTEM_UNAVAILABLE) text += " unavailable";
    if (state & STATE_SYSTEM_CHECKED) text += " checked";
    if (state & STATE_SYSTEM_FOCUSED) text += " focused";
    if (state & STATE_SYSTEM_INVISIBLE) text += " invisible";
    return text;
}

IAccessible* ChildObject(IAccessible* parent, LONG position) {
    CComRef<IDispatch> dispatch;
    IAccessible* child = nullptr;
    if (parent->get_accChild(Child(position), dispatch.Out()) == S_OK && dispatch)
        dispatch->QueryInterface(kIidAccessible, reinterpret_cast<void**>(&child));
    return child;
}

// Prints the node and everything below it; `path` is "" for the panel.
void PrintTree(IAccessible* node, const std::string& path, std::vector<std::string>* rowNames) {
    CBstr value;
    std::string valueText =
        node->get_accValue(Child(CHILDID_SELF), value.Out()) == S_OK ? " value=" + Narrow(value.Get()) : "";
    LONG left = 0, top = 0, width = 0, height = 0;
    node->accLocation(&left, &top, &width, &height, Child(CHILDID_SELF));
    std::printf("node %s role=0x%02lx name=\"%s\"%s state=%s at %ld,%ld %ldx%ld\n", path.empty() ? "0" : path.c_str(),
                static_cast<long>(Role(node)), Name(node, CHILDID_SELF).c_str(), valueText.c_str(),
                StateText(State(node, CHILDID_SELF)).c_str(), static_cast<long>(left), static_cast<long>(top),
                static_cast<long>(width), static_cast<long>(height));
    if (rowNames && path.find('.') == std::string::npos && !path.empty()) rowNames->push_back(Name(node, CHILDID_SELF));
    LONG count = 0;
    node->get_accChildCount(&count);
    for (LONG k = 1; k <= count && k < 100; ++k) {
        CComRef<IAccessible> child(ChildObject(node, k));
        if (!child) {
            std::printf("node %s%s%ld: no object\n", path.c_str(), path.empty() ? "" : ".", static_cast<long>(k));
            ++failures;
            continue;
        }
        PrintTree(child.Get(), path + (path.empty() ? "" : ".") + std::to_string(k), rowNames);
    }
}

// A slider speaks a percentage, 0..100; an unavailable one has no value.
void CheckSliderValue(IAccessible* root, LONG row) {
    CComRef<IAccessible> group(ChildObject(root, row));
    CComRef<IAccessible> slider(group ? ChildObject(group.Get(), 1) : nullptr);
    if (!slider) {
        Check(false, "row " + std::to_string(row) + " holds a slider");
        return;
    }
    CBstr value;
    bool hasValue = slider->get_accValue(Child(CHILDID_SELF), value.Out()) == S_OK;
    std::string text = hasValue ? Narrow(value.Get()) : "";
    std::string name = Name(slider.Get(), CHILDID_SELF);
    if (State(slider.Get(), CHILDID_SELF) & STATE_SYSTEM_UNAVAILABLE) {
        Check(!hasValue, name + ", unavailable, has no value");
        return;
    }
    char* end = nullptr;
    long percent = hasValue && !text.empty() ? std::strtol(text.c_str(), &end, 10) : -1;
    Check(end && *end == '\0' && percent >= 0 && percent <= 100, name + "'s value is a percentage: '" + text + "'");
}

struct Event {
    DWORD event;
    LONG child;
    bool read;
    std::string name;
    LONG state;
};
std::vector<Event> events;
HWND panel = nullptr;

// Only notes the event: a call to the panel from here would let the next
// event in while it waits, ahead of this one.
void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG objectId, LONG child, DWORD, DWORD) {
    if (window == panel && objectId == OBJID_CLIENT) events.push_back(Event{event, child, false, "", -1});
}

// Reads the name and state of the nodes of the events noted so far, in order.
void ReadEvents() {
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].read) continue;
        events[i].read = true;
        DWORD event = events[i].event;
        LONG child = events[i].child;
        CComRef<IAccessible> node;
        CVariant self;
        std::string name;
        LONG state = -1;
        if (SUCCEEDED(AccessibleObjectFromEvent(panel, static_cast<DWORD>(OBJID_CLIENT), static_cast<DWORD>(child),
                                                node.Out(), self.Out())) &&
            node) {
            LONG id = self->vt == VT_I4 ? self->lVal : CHILDID_SELF;
            name = Name(node.Get(), id);
            state = State(node.Get(), id);
        }
        events[i].name = name;
        events[i].state = state;
        const char* kind = event == EVENT_OBJECT_FOCUS         ? "focus"
                           : event == EVENT_OBJECT_STATECHANGE ? "statechange"
                           : event == EVENT_OBJECT_VALUECHANGE ? "valuechange"
                           : event == EVENT_OBJECT_SHOW        ? "show"
                           : event == EVENT_OBJECT_HIDE        ? "hide"
                                                               : "other";
        std::printf("event %s child=%ld name=\"%s\" state=%s\n", kind, static_cast<long>(child), name.c_str(),
                    StateText(state).c_str());
        std::fflush(stdout);
    }
}

LONG RowOf(LONG child) { return child >= 100 ? child / 100 : child; }

}  // namespace

int main(int argc, char** argv) {
    int seconds = argc == 2 ? std::atoi(argv[1]) : 0;
    if (seconds < 1 || seconds > 120) {
        std::fprintf(stderr, "usage: accessibility-client SECONDS (1..120)\n");
        return 2;
    }
    CoInitialize(nullptr);
    for (int tries = 0; tries < 200 && !panel; ++tries) {
        panel = FindWindowW(L"" PANEL_WINDOW_CLASS, L"" PANEL_WINDOW_TITLE);
        if (!panel) Sleep(100);
    }
    Check(panel != nullptr, "the panel's window found");
    if (!panel) return 1;

    IAccessible* root = nullptr;
    HRESULT status = AccessibleObjectFromWindow(panel, static_cast<DWORD>(OBJID_CLIENT), kIidAccessible,
                                                reinterpret_cast<void**>(&root));
    Check(SUCCEEDED(status) && root, "AccessibleObjectFromWindow gave the client area's object");
    if (!root) return 1;
    std::vector<std::string> rows;
    PrintTree(root, "", &rows);
    const std::string panelName = StringOf(IDS_ACCESSIBLE_PANEL);
    Check(Name(root, CHILDID_SELF) == panelName && Role(root) == ROLE_SYSTEM_CLIENT, "the panel is named " + panelName);
    // Vista shows no colour row.
    std::vector<std::string> vista = {StringOf(IDS_ROW_BRIGHTNESS), StringOf(IDS_ROW_VOLUME),
                                      StringOf(IDS_ROW_RESOLUTION), StringOf(IDS_ROW_POWER_MODE)};
    std::vector<std::string> xp = {StringOf(IDS_ROW_BRIGHTNESS), StringOf(IDS_ROW_VOLUME), StringOf(IDS_ROW_RESOLUTION),
                                   StringOf(IDS_ROW_COLOR_MODE), StringOf(IDS_ROW_POWER_MODE)};
    Check(rows == vista || rows == xp, "its rows are named by their captions, top to bottom");
    CheckSliderValue(root, 1);
    CheckSliderValue(root, 2);

    DWORD process = 0;
    GetWindowThreadProcessId(panel, &process);
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_SHOW, EVENT_OBJECT_VALUECHANGE, nullptr, &OnEvent, process, 0,
                                         WINEVENT_OUTOFCONTEXT);
    Check(hook != nullptr, "SetWinEventHook for the panel's process");
    std::printf("listening\n");
    std::fflush(stdout);
    DWORD end = GetTickCount() + static_cast<DWORD>(seconds) * 1000;
    for (;;) {
        DWORD now = GetTickCount();
        if (static_cast<LONG>(end - now) <= 0) break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        ReadEvents();
    }
    if (hook) UnhookWinEvent(hook);

    // The order: shown, the keyboard's node focused, Down's focus on another
    // row, then Right's focus within that row (or its slider's value).
    size_t at = 0;
    while (at < events.size() && events[at].event != EVENT_OBJECT_SHOW) ++at;
    Check(at < events.size() && events[at].child == CHILDID_SELF, "the panel's show told");
    size_t first = at;
    while (first < events.size() && events[first].event != EVENT_OBJECT_FOCUS) ++first;
    Check(first < events.size() && (events[first].state & STATE_SYSTEM_FOCUSED),
          "then the keyboard's node focused: " + (first < events.size() ? events[first].name : std::string("none")));
    size_t down = first + 1;
    while (down < events.size() && events[down].event != EVENT_OBJECT_FOCUS) ++down;
    bool downHeld = first < events.size() && down < events.size() &&
                    RowOf(events[down].child) != RowOf(events[first].child) &&
                    (events[down].state & STATE_SYSTEM_FOCUSED);
    Check(downHeld, "Down: the focus on another row, focused: " +
                        (down < events.size() ? events[down].name : std::string("none")));
    size_t right = down + 1;
    while (right < events.size() && events[right].event != EVENT_OBJECT_FOCUS &&
           events[right].event != EVENT_OBJECT_VALUECHANGE)
        ++right;
    bool rightHeld = downHeld && right < events.size() && RowOf(events[right].child) == RowOf(events[down].child) &&
                     (events[right].event == EVENT_OBJECT_VALUECHANGE ||
                      (events[right].child != events[down].child && (events[right].state & STATE_SYSTEM_FOCUSED) &&
                       !(events[right].state & STATE_SYSTEM_CHECKED)));
    Check(rightHeld, "Right: the candidate focused in the same row, not yet checked: " +
                         (right < events.size() ? events[right].name : std::string("none")));
    bool stateAfter = false;
    for (size_t i = right + 1; rightHeld && i < events.size(); ++i)
        if (events[i].event == EVENT_OBJECT_STATECHANGE && events[i].child == events[right].child &&
            (events[i].state & STATE_SYSTEM_CHECKED))
            stateAfter = true;
    if (rightHeld && events[right].event == EVENT_OBJECT_FOCUS)
        Check(stateAfter, "2 s later the candidate applied: its state change, checked");
    root->Release();
    CoUninitialize();
    std::printf("%s\n", failures ? "accessibility-client: failed" : "accessibility-client: every check held");
    return failures ? 1 : 0;
}
