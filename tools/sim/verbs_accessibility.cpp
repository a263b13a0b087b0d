// The panel as a screen reader reads it: the accessible tree through the
// object the panel hands out for its client area (AccessibleObjectFromWindow),
// each call made on the program's UI thread as the system delivers another
// program's calls. PATH counts from 1 as accessible children do: `3` the
// third row shown, `3.2` that row's second item; `0` the panel itself.
#include <cstdio>
#include <vector>

#include "platform/host/host_seam.h"
#include "sim/trace.h"
#include "tools/sim/scenario.h"

namespace {

const IID kIidAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

bool ParsePath(const std::string& text, std::vector<LONG>* path) {
    path->clear();
    if (text == "0") return true;
    size_t from = 0;
    for (;;) {
        size_t dot = text.find('.', from);
        std::string part = text.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
        int64_t number;
        if (part.empty() || part[0] == '-' || !ParseInt(part, &number) || number < 1 || number > 99) return false;
        path->push_back(static_cast<LONG>(number));
        if (dot == std::string::npos) return true;
        from = dot + 1;
    }
}

std::string CheckPath(const std::string& key) {
    std::vector<LONG> path;
    return ParsePath(key, &path) ? "" : "a path such as 3.2 (children counted from 1) or 0, not '" + key + "'";
}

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

// Runs `use` on the object of the node at `pathText`, on the program's
// thread; an error text when the panel or the node cannot be had.
std::string WithNode(ScenarioRun& run, const std::string& pathText, const std::function<void(IAccessible*)>& use) {
    std::string error = run.RequireRunning();
    if (!error.empty()) return error;
    HWND panel = run.process.Panel();
    if (!panel) return "the panel's window";
    std::vector<LONG> path;
    ParsePath(pathText, &path);
    host::CallOnProgramThread([&] {
        IAccessible* node = nullptr;
        HRESULT status = AccessibleObjectFromWindow(panel, static_cast<DWORD>(OBJID_CLIENT), kIidAccessible,
                                                    reinterpret_cast<void**>(&node));
        if (FAILED(status) || !node) {
            error = "the panel's accessible object (" + sim::Hex(static_cast<uint32_t>(status), 8) + ")";
            return;
        }
        for (size_t i = 0; i < path.size() && node; ++i) {
            VARIANT child;
            VariantInit(&child);
            child.vt = VT_I4;
            child.lVal = path[i];
            IDispatch* dispatch = nullptr;
            status = node->get_accChild(child, &dispatch);
            node->Release();
            node = nullptr;
            if (status == S_OK && dispatch) {
                dispatch->QueryInterface(kIidAccessible, reinterpret_cast<void**>(&node));
                dispatch->Release();
            }
        }
        if (!node) {
            error = "a node at " + pathText + " of the accessible tree";
            return;
        }
        use(node);
        node->Release();
    });
    return error;
}

// A text answer of the node: its name, value or default action.
TextObservable TextOf(const char* name, HRESULT (IAccessible::*get)(VARIANT, BSTR*)) {
    return TextObservable{name, "PATH", CheckPath,
                          [get](ScenarioRun& run, const std::string& key, std::string* text, std::string* error) {
                              *error = WithNode(run, key, [&](IAccessible* node) {
                                  BSTR answer = nullptr;
                                  HRESULT status = (node->*get)(Self(), &answer);
                                  *text = status == S_OK ? Narrow(answer) : "none";
                                  SysFreeString(answer);
                              });
                              return error->empty();
                          }};
}

TextObservable VariantOf(const char* name, HRESULT (IAccessible::*get)(VARIANT, VARIANT*), std::string (*show)(LONG)) {
    return TextObservable{name, "PATH", CheckPath,
                          [get, show](ScenarioRun& run, const std::string& key, std::string* text, std::string* error) {
                              *error = WithNode(run, key, [&](IAccessible* node) {
                                  VARIANT answer;
                                  VariantInit(&answer);
                                  HRESULT status = (node->*get)(Self(), &answer);
                                  *text = status == S_OK && answer.vt == VT_I4 ? show(answer.lVal) : "none";
                                  VariantClear(&answer);
                              });
                              return error->empty();
                          }};
}

const TextObservableRegistration name(TextOf("a11y.name", &IAccessible::get_accName));
const TextObservableRegistration value(TextOf("a11y.value", &IAccessible::get_accValue));
const TextObservableRegistration action(TextOf("a11y.action", &IAccessible::get_accDefaultAction));
const TextObservableRegistration role(VariantOf("a11y.role", &IAccessible::get_accRole, &ScenarioRoleName));
const TextObservableRegistration state(VariantOf("a11y.state", &IAccessible::get_accState, &ScenarioStateNames));

// The node's rectangle on the screen, "LEFT TOP WIDTH HEIGHT".
const TextObservableRegistration location(TextObservable{
    "a11y.location", "PATH", CheckPath,
    [](ScenarioRun& run, const std::string& key, std::string* text, std::string* error) {
        *error = WithNode(run, key, [&](IAccessible* node) {
            LONG left = 0, top = 0, width = 0, height = 0;
            HRESULT status = node->accLocation(&left, &top, &width, &height, Self());
            *text = status == S_OK ? std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(width) +
                                         " " + std::to_string(height)
                                   : "none";
        });
        return error->empty();
    }});

// The name of the node a screen reader finds under a client point of the
// panel (accHitTest of the panel's object, with the point on the screen);
// "none" outside the panel.
bool ParsePoint(const std::string& key, LONG* x, LONG* y) {
    size_t comma = key.find(',');
    int64_t a, b;
    if (comma == std::string::npos || !ParseInt(key.substr(0, comma), &a) || !ParseInt(key.substr(comma + 1), &b))
        return false;
    *x = static_cast<LONG>(a);
    *y = static_cast<LONG>(b);
    return true;
}

const TextObservableRegistration hit(TextObservable{
    "a11y.hit", "X,Y",
    [](const std::string& key) -> std::string {
        LONG x, y;
        return ParsePoint(key, &x, &y) ? "" : "a client point X,Y, not '" + key + "'";
    },
    [](ScenarioRun& run, const std::string& key, std::string* text, std::string* error) {
        LONG x = 0, y = 0;
        ParsePoint(key, &x, &y);
        HWND panel = run.process.Panel();
        *error = WithNode(run, "0", [&](IAccessible* root) {
            POINT point{x, y};
            ClientToScreen(panel, &point);
            VARIANT found;
            VariantInit(&found);
            *text = "none";
            if (root->accHitTest(point.x, point.y, &found) != S_OK) return;
            IAccessible* node = nullptr;
            if (found.vt == VT_DISPATCH && found.pdispVal)
                found.pdispVal->QueryInterface(kIidAccessible, reinterpret_cast<void**>(&node));
            else if (found.vt == VT_I4 && found.lVal == CHILDID_SELF)
                (node = root)->AddRef();
            VariantClear(&found);
            if (!node) return;
            BSTR name = nullptr;
            if (node->get_accName(Self(), &name) == S_OK) *text = Narrow(name);
            SysFreeString(name);
            node->Release();
        });
        return error->empty();
    }});

std::string CheckPathLine(const ScenarioLine& line, size_t words) {
    if (line.words.size() != words) return "wrong number of words";
    return CheckPath(line.words[1]);
}

const VerbRegistration doDefault(
    {"a11y-do", VerbKind::Event, "a11y-do PATH", [](const ScenarioLine& line) { return CheckPathLine(line, 2); },
     [](ScenarioRun& run, const ScenarioLine& line) -> std::string {
         // Traced as the call returns, before what it set in motion runs.
         return WithNode(run, line.words[1], [&](IAccessible* node) {
             HRESULT status = node->accDoDefaultAction(Self());
             sim::Trace("a11y.do", "path=" + line.words[1] + " result=" + sim::Hex(static_cast<uint32_t>(status), 8));
         });
     }});

const VerbRegistration setValue({"a11y-set", VerbKind::Event, "a11y-set PATH VALUE",
                                 [](const ScenarioLine& line) { return CheckPathLine(line, 3); },
                                 [](ScenarioRun& run, const ScenarioLine& line) -> std::string {
                                     return WithNode(run, line.words[1], [&](IAccessible* node) {
                                         std::u16string wide(line.words[2].begin(), line.words[2].end());
                                         BSTR value = SysAllocString(reinterpret_cast<const OLECHAR*>(wide.c_str()));
                                         HRESULT status = node->put_accValue(Self(), value);
                                         SysFreeString(value);
                                         sim::Trace("a11y.set",
                                                    "path=" + line.words[1] + " value=" + line.words[2] +
                                                        " result=" + sim::Hex(static_cast<uint32_t>(status), 8));
                                     });
                                 }});

}  // namespace
