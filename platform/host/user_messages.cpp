// user32 stand-in: message queue, dispatch, default window processing,
// timers, hooks, input. (Dialogs: user_dialogs.cpp; focus and foreground:
// activation.cpp.)
#include <algorithm>
#include <cstdlib>

#include "platform/host/clock.h"
#include "platform/host/desktop.h"
#include "platform/host/input.h"
#include "sim/world_seam.h"

using host::Desktop;
using host::Window;

namespace {

HHOOK nextHook = reinterpret_cast<HHOOK>(0x30010);

// Calls the mouse hooks of the UI thread for a mouse message about to be
// retrieved; true when a hook asked to discard it.
bool CallMouseHooks(UINT message, const MOUSEHOOKSTRUCT& record) {
    Desktop& desktop = Desktop::Get();
    std::vector<host::HookEntry> hooks;
    {
        std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
        hooks = desktop.hooks;
    }
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
        if (it->type != WH_MOUSE || it->threadId != host::UiThreadId()) continue;
        MOUSEHOOKSTRUCT copy = record;
        // The most recent hook is called first; it passes on with CallNextHookEx.
        return it->proc(HC_ACTION, message, reinterpret_cast<LPARAM>(&copy)) != 0;
    }
    return false;
}

bool TakeInput(MSG* msg, bool remove) {
    Desktop& desktop = Desktop::Get();
    for (;;) {
        host::InputEvent event;
        {
            std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
            if (desktop.input.empty()) return false;
            event = desktop.input.front();
        }
        if (!host::TranslateInput(event, msg)) {
            // Nobody in the program receives it; the pointer still moved. A
            // key goes to another program's window when that has the focus.
            HWND other = nullptr;
            {
                std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
                desktop.input.pop_front();
                Window* focus = desktop.Find(desktop.focus);
                if ((event.message == WM_KEYDOWN || event.message == WM_KEYUP) && focus && focus->foreign)
                    other = focus->handle;
            }
            host::CommitInput(event, MSG{});
            if (other) host::CallWindow(other, event.message, event.key, event.keyData);
            continue;
        }
        if (!remove) return true;
        {
            std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
            desktop.input.pop_front();
        }
        host::CommitInput(event, *msg);
        if ((msg->message >= WM_MOUSEMOVE && msg->message <= WM_LBUTTONDBLCLK) || msg->message == WM_MOUSEWHEEL ||
            msg->message == WM_NCLBUTTONDOWN || msg->message == WM_NCLBUTTONUP || msg->message == WM_NCMOUSEMOVE) {
            MOUSEHOOKSTRUCT record{};
            record.pt = msg->pt;
            record.hwnd = msg->hwnd;
            record.wHitTestCode = HTCLIENT;
            if (CallMouseHooks(msg->message, record)) continue;
        }
        return true;
    }
}

bool TakePaint(MSG* msg) {
    Desktop& desktop = Desktop::Get();
    std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
    for (HWND handle : desktop.zOrder) {
        Window* window = desktop.Find(handle);
        if (!window || window->foreign || !window->invalid || !window->visible) continue;
        if (window->threadId != host::UiThreadId()) continue;
        *msg = MSG{handle, WM_PAINT, 0, 0, static_cast<DWORD>(host::Now()), desktop.cursor};
        return true;
    }
    return false;
}

bool TakeTimer(MSG* msg, bool remove) {
    Desktop& desktop = Desktop::Get();
    std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
    host::TimerEntry* due = nullptr;
    for (host::TimerEntry& timer : desktop.timers)
        if (timer.due <= host::Now() && (!due || timer.due < due->due)) due = &timer;
    if (!due) return false;
    *msg = MSG{due->window,   WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->proc), static_cast<DWORD>(host::Now()),
               desktop.cursor};
    if (remove) due->due = host::Now() + due->elapse;
    return true;
}

// One message in Windows' order: posted, input, paint, timers.
bool TakeMessage(MSG* msg, bool remove) {
    Desktop& desktop = Desktop::Get();
    {
        std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
        if (!desktop.posted.empty()) {
            *msg = desktop.posted.front();
            if (remove) desktop.posted.pop_front();
            return true;
        }
        if (desktop.quitPosted) {
            *msg =
                MSG{nullptr,       WM_QUIT, static_cast<WPARAM>(desktop.quitCode), 0, static_cast<DWORD>(host::Now()),
                    desktop.cursor};
            if (remove) desktop.quitPosted = false;
            return true;
        }
    }
    if (TakeInput(msg, remove)) return true;
    if (TakePaint(msg)) return true;
    return TakeTimer(msg, remove);
}

// Nothing to retrieve now: let the clock run to the next timer within the
// driver's limit, or hand the turn to the driver.
void WaitForWork() {
    Desktop& desktop = Desktop::Get();
    uint64_t next = UINT64_MAX;
    {
        std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
        for (const host::TimerEntry& timer : desktop.timers) next = std::min(next, timer.due);
    }
    if (next != UINT64_MAX && next <= host::RunLimit()) {
        if (next > host::Now()) host::SetNow(next);
        return;
    }
    if (host::Now() < host::RunLimit()) {
        host::SetNow(host::RunLimit());
        return;
    }
    host::YieldToDriver();
}

// Calls other programs make on the program's objects, run on its UI thread
// while it waits for messages, as the system delivers them.
std::mutex incomingMutex;
std::deque<std::function<void()>> incomingCalls;

void RunIncomingCalls() {
    for (;;) {
        std::function<void()> call;
        {
            std::lock_guard<std::mutex> lock(incomingMutex);
            if (incomingCalls.empty()) return;
            call = std::move(incomingCalls.front());
            incomingCalls.pop_front();
        }
        call();
    }
}

}  // namespace

BOOL GetMessageA(LPMSG msg, HWND, UINT, UINT) {
    for (;;) {
        RunIncomingCalls();
        if (TakeMessage(msg, true)) return msg->message != WM_QUIT;
        WaitForWork();
    }
}

// A filter (a window, without its children; a range of message numbers)
// looks at the posted messages only, the one kind the program filters for,
// and at WM_QUIT, which a peek retrieves whatever its filter.
BOOL PeekMessageA(LPMSG msg, HWND handle, UINT filterMin, UINT filterMax, UINT removeFlags) {
    bool remove = (removeFlags & PM_REMOVE) != 0;
    if (!handle && filterMin == 0 && filterMax == 0) return TakeMessage(msg, remove) ? TRUE : FALSE;
    Desktop& desktop = Desktop::Get();
    std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
    for (auto it = desktop.posted.begin(); it != desktop.posted.end(); ++it) {
        if (handle && it->hwnd != handle) continue;
        if ((filterMin != 0 || filterMax != 0) && (it->message < filterMin || it->message > filterMax)) continue;
        *msg = *it;
        if (remove) desktop.posted.erase(it);
        return TRUE;
    }
    if (!desktop.quitPosted) return FALSE;
    *msg = MSG{nullptr,       WM_QUIT, static_cast<WPARAM>(desktop.quitCode), 0, static_cast<DWORD>(host::Now()),
               desktop.cursor};
    if (remove) desktop.quitPosted = false;
    return TRUE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageA(const MSG* msg) {
    if (msg->message == WM_TIMER && msg->lParam) {
        // As on Windows: only a procedure the program gave SetTimer for this
        // window is called; any other lParam (a posted WM_TIMER) is dropped.
        TIMERPROC proc = nullptr;
        {
            Desktop& desktop = Desktop::Get();
            std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
            for (const host::TimerEntry& timer : desktop.timers)
                if (timer.window == msg->hwnd && timer.proc && reinterpret_cast<LPARAM>(timer.proc) == msg->lParam)
                    proc = timer.proc;
        }
        if (proc) proc(msg->hwnd, WM_TIMER, msg->wParam, static_cast<DWORD>(host::Now()));
        return 0;
    }
    if (!msg->hwnd) return 0;
    host::MarkDispatch();
    return host::CallWindow(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Desktop& desktop = Desktop::Get();
    Window* window = desktop.Find(handle);
    if (!window) {
        SetLastError(1400);
        return FALSE;
    }
    if (host::CarriesPointer(message)) {
        SetLastError(1159);  // ERROR_MESSAGE_SYNC_ONLY
        return FALSE;
    }
    if (window->foreign) {
        sim::Trace("post", "to=" + window->className + " msg=" + sim::Hex(message, 4) +
                               " wParam=" + sim::Hex(static_cast<uint64_t>(wParam), 8) +
                               " lParam=" + sim::Hex(static_cast<uint64_t>(lParam)));
        auto handler = window->foreign;
        handler(message, wParam, lParam);
        return TRUE;
    }
    host::PostToProgram(handle, message, wParam, lParam);
    return TRUE;
}

LRESULT SendMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Desktop::Get().Find(handle);
    if (!window) return 0;
    if (window->foreign) {
        sim::Trace("send", "to=" + window->className + " msg=" + sim::Hex(message, 4) +
                               " wParam=" + sim::Hex(static_cast<uint64_t>(wParam), 8) +
                               " lParam=" + sim::Hex(static_cast<uint64_t>(lParam)));
    }
    return host::CallWindow(handle, message, wParam, lParam);
}

namespace host {
void CallOnProgramThread(std::function<void()> call) {
    {
        std::lock_guard<std::mutex> lock(incomingMutex);
        incomingCalls.push_back(std::move(call));
    }
    RunUntilIdle();
}
}  // namespace host

void PostQuitMessage(int exitCode) {
    Desktop& desktop = Desktop::Get();
    std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
    desktop.quitPosted = true;
    desktop.quitCode = exitCode;
}

UINT_PTR SetTimer(HWND handle, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    Desktop& desktop = Desktop::Get();
    std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
    if (handle && !desktop.Find(handle)) return 0;
    // A thread timer (no window) gets an id of its own unless `id` names one
    // already set, which it replaces.
    if (!handle && std::none_of(desktop.timers.begin(), desktop.timers.end(),
                                [&](const host::TimerEntry& t) { return !t.window && t.id == id; })) {
        id = 1;
        while (std::any_of(desktop.timers.begin(), desktop.timers.end(),
                           [&](const host::TimerEntry& t) { return !t.window && t.id == id; }))
            ++id;
    }
    desktop.timers.erase(std::remove_if(desktop.timers.begin(), desktop.timers.end(),
                                        [&](const host::TimerEntry& t) { return t.window == handle && t.id == id; }),
                         desktop.timers.end());
    desktop.timers.push_back(host::TimerEntry{handle, id, elapse, host::Now() + elapse, proc});
    sim::Trace("timer.set",
               "win=" + desktop.Describe(handle) + " id=" + std::to_string(id) + " elapse=" + std::to_string(elapse));
    return id;
}

BOOL KillTimer(HWND handle, UINT_PTR id) {
    Desktop& desktop = Desktop::Get();
    std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
    auto before = desktop.timers.size();
    desktop.timers.erase(std::remove_if(desktop.timers.begin(), desktop.timers.end(),
                                        [&](const host::TimerEntry& t) { return t.window == handle && t.id == id; }),
                         desktop.timers.end());
    if (before == desktop.timers.size()) return FALSE;
    sim::Trace("timer.kill", "win=" + desktop.Describe(handle) + " id=" + std::to_string(id));
    return TRUE;
}

LRESULT CallWindowProcA(WNDPROC proc, HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(handle, message, wParam, lParam) : 0;
}

LRESULT DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Desktop& desktop = Desktop::Get();
    Window* window = desktop.Find(handle);
    if (!window) return 0;
    switch (message) {
    case WM_NCCREATE: return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(handle, &paint);
        EndPaint(handle, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND: return 1;
    case WM_CLOSE: DestroyWindow(handle); return 0;
    // Alt+F4 is the window menu's Close: a system key F4 with the context
    // bit (Alt held) becomes SC_CLOSE, and SC_CLOSE becomes WM_CLOSE, both
    // sent (the WM_SYSKEYDOWN and WM_SYSCOMMAND documentation).
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4 && (lParam & (1L << 29))) SendMessageA(handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageA(handle, WM_CLOSE, 0, 0);
        return 0;
    case WM_SETTEXT: window->title = lParam ? reinterpret_cast<const char*>(lParam) : ""; return TRUE;
    case WM_SETICON: {
        HICON* slot = wParam == ICON_BIG ? &window->bigIcon : &window->smallIcon;
        HICON previous = *slot;
        *slot = reinterpret_cast<HICON>(lParam);
        sim::Trace("window.icon", "win=" + window->className + (wParam == ICON_BIG ? " big=" : " small=") +
                                      sim::Hex(static_cast<uint64_t>(lParam)));
        return reinterpret_cast<LRESULT>(previous);
    }
    case WM_ACTIVATE:
        // As documented: a window activated, not minimised, takes the focus.
        if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(handle)) SetFocus(handle);
        return 0;
    case WM_NCHITTEST: return HTCLIENT;
    case WM_NCLBUTTONDOWN:
        if (wParam == HTCAPTION) host::RunMoveLoop(handle, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    default: return 0;
    }
}

HWND SetCapture(HWND handle) {
    Desktop& desktop = Desktop::Get();
    std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
    HWND previous = desktop.capture;
    desktop.capture = desktop.Find(handle) ? handle : nullptr;
    return previous;
}

BOOL ReleaseCapture() {
    Desktop& desktop = Desktop::Get();
    HWND previous;
    {
        std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
        previous = desktop.capture;
        desktop.capture = nullptr;
    }
    if (previous) host::CallWindow(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() { return Desktop::Get().capture; }

BOOL GetGUIThreadInfo(DWORD threadId, GUITHREADINFO* info) {
    if (!info || info->cbSize != sizeof *info) return FALSE;
    Desktop& desktop = Desktop::Get();
    std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
    DWORD size = info->cbSize;
    *info = GUITHREADINFO{};
    info->cbSize = size;
    // The stand-in's windows all belong to the one UI thread.
    (void)threadId;
    info->hwndActive = desktop.active;
    info->hwndFocus = desktop.focus;
    info->hwndCapture = desktop.capture;
    info->hwndMoveSize = desktop.moveSize;
    if (desktop.moveSize) info->flags |= GUI_INMOVESIZE;
    return TRUE;
}

// The stand-in has no menus: there is never one to end.
BOOL EndMenu() { return TRUE; }

DWORD GetWindowThreadProcessId(HWND handle, LPDWORD processId) {
    Window* window = Desktop::Get().Find(handle);
    if (!window) return 0;
    if (processId) *processId = window->foreign ? 0x0900 : 0x0400;
    return window->threadId;
}

BOOL AttachThreadInput(DWORD attach, DWORD attachTo, BOOL doAttach) {
    Desktop& desktop = Desktop::Get();
    if (attach == attachTo || attach == 0 || attachTo == 0) return FALSE;
    desktop.attachedInput[{attach, attachTo}] = doAttach != 0;
    sim::Trace("input.attach", "thread=" + sim::Hex(attach) + " to=" + sim::Hex(attachTo) +
                                   " attach=" + std::to_string(doAttach ? 1 : 0));
    return TRUE;
}

DWORD GetMessagePos() {
    POINT p = Desktop::Get().cursor;
    return static_cast<DWORD>(MAKELONG(p.x, p.y));
}

UINT GetDoubleClickTime() { return 500; }

HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE, DWORD threadId) {
    Desktop& desktop = Desktop::Get();
    if (idHook != WH_MOUSE || !proc) return nullptr;
    std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
    HHOOK handle = nextHook;
    nextHook = reinterpret_cast<HHOOK>(reinterpret_cast<uintptr_t>(nextHook) + 0x10);
    desktop.hooks.push_back(host::HookEntry{handle, idHook, proc, threadId ? threadId : host::UiThreadId()});
    sim::Trace("hook.set",
               "type=WH_MOUSE thread=" + sim::Hex(threadId) + " hook=" + sim::Hex(reinterpret_cast<uintptr_t>(handle)));
    return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    Desktop& desktop = Desktop::Get();
    std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
    auto it = std::find_if(desktop.hooks.begin(), desktop.hooks.end(),
                           [&](const host::HookEntry& entry) { return entry.handle == hook; });
    if (it == desktop.hooks.end()) return FALSE;
    desktop.hooks.erase(it);
    sim::Trace("hook.remove", "hook=" + sim::Hex(reinterpret_cast<uintptr_t>(hook)));
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    Desktop& desktop = Desktop::Get();
    std::vector<host::HookEntry> hooks;
    {
        std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
        hooks = desktop.hooks;
    }
    // The chain runs from the newest hook to the oldest.
    bool passed = false;
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
        if (passed && it->type == WH_MOUSE) return it->proc(code, wParam, lParam);
        if (it->handle == hook) passed = true;
    }
    return 0;
}

namespace host {

void RunMoveLoop(HWND handle, POINT) {
    Desktop& desktop = Desktop::Get();
    Window* window = desktop.Find(handle);
    if (!window) return;
    // The loop follows the pointer from where it is now; the point in the
    // message is not what positions the window.
    POINT start = desktop.cursor;
    int originX = window->x, originY = window->y;
    HWND previousCapture = desktop.capture;
    desktop.capture = handle;
    HWND outerMoveSize = desktop.moveSize;
    desktop.moveSize = handle;
    sim::Trace("move.begin",
               "win=" + window->className + " x=" + std::to_string(originX) + " y=" + std::to_string(originY));
    CallWindow(handle, WM_ENTERSIZEMOVE, 0, 0);
    for (;;) {
        if (!desktop.Find(handle)) break;
        if (!desktop.leftButtonDown && desktop.input.empty()) break;  // the press was already released
        if (desktop.capture != handle) break;                         // the capture was taken: Windows ends the loop
        MSG msg;
        if (!TakeMessage(&msg, true)) {
            WaitForWork();
            continue;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // The window keeps its offset from the pointer, saturating at the
        // 32-bit limits.
        auto follow = [&] {
            SetWindowPos(handle, nullptr, Saturate(int64_t{originX} + msg.pt.x - start.x),
                         Saturate(int64_t{originY} + msg.pt.y - start.y), 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        };
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == handle) {
            follow();
            continue;
        }
        if (msg.message == WM_LBUTTONUP) {
            if (desktop.Find(handle)) follow();
            break;
        }
        // Escape puts the window back, Enter leaves it where it is; both end
        // the loop, whatever window the key was posted to.
        if (msg.message == WM_KEYDOWN && (msg.wParam == VK_ESCAPE || msg.wParam == VK_RETURN)) {
            if (msg.wParam == VK_ESCAPE && desktop.Find(handle))
                SetWindowPos(handle, nullptr, originX, originY, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        }
        if (msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK || msg.message == WM_MOUSEMOVE) continue;
        DispatchMessageA(&msg);
    }
    if (desktop.capture == handle) desktop.capture = previousCapture == handle ? nullptr : previousCapture;
    desktop.moveSize = outerMoveSize;
    if (Window* moved = desktop.Find(handle))
        sim::Trace("move.end",
                   "win=" + moved->className + " x=" + std::to_string(moved->x) + " y=" + std::to_string(moved->y));
    CallWindow(handle, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace host
