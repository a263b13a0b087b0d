#include "platform/host/desktop.h"

#include <algorithm>
#include <cctype>
#include <thread>

#include "platform/host/clock.h"
#include "sim/world_seam.h"

namespace host {

Desktop& Desktop::Get() {
    // Never destroyed: the program's static objects release windows at exit.
    static Desktop* desktop = new Desktop;
    return *desktop;
}

void Desktop::Reset() {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    classes.clear();
    windows.clear();
    zOrder.clear();
    posted.clear();
    input.clear();
    timers.clear();
    hooks.clear();
    capture = moveSize = focus = foreground = foregroundBefore = active = nullptr;
    cursor = POINT{0, 0};
    leftButtonDown = false;
    quitPosted = false;
    nextHandle = 0x10010;
    attachedInput.clear();
    RecordMessages(nullptr);
}

Window* Desktop::Find(HWND handle) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    auto it = windows.find(handle);
    if (it == windows.end() || it->second->destroyed) return nullptr;
    return it->second.get();
}

static bool SameText(const std::string& a, const char* b) {
    if (!b) return true;
    size_t n = std::char_traits<char>::length(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

Window* Desktop::FindByClassAndTitle(const char* className, const char* title) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    for (HWND handle : zOrder) {
        Window* window = Find(handle);
        if (!window) continue;
        if (!SameText(window->className, className)) continue;
        if (title && window->title != title) continue;
        return window;
    }
    return nullptr;
}

HWND Desktop::NewHandle() {
    HWND handle = reinterpret_cast<HWND>(nextHandle);
    nextHandle += 0x10;
    return handle;
}

void Desktop::BringToFront(HWND handle) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    Window* window = Find(handle);
    if (!window) return;
    zOrder.erase(std::remove(zOrder.begin(), zOrder.end(), handle), zOrder.end());
    // Topmost windows stay above the others.
    auto position = zOrder.begin();
    if (!window->topmost) {
        while (position != zOrder.end()) {
            Window* other = Find(*position);
            if (!other || !other->topmost) break;
            ++position;
        }
    }
    zOrder.insert(position, handle);
}

void Desktop::Remove(HWND handle) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    zOrder.erase(std::remove(zOrder.begin(), zOrder.end(), handle), zOrder.end());
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const TimerEntry& t) { return t.window == handle; }),
                 timers.end());
    if (capture == handle) capture = nullptr;
    if (focus == handle) focus = nullptr;
    if (foreground == handle) foreground = nullptr;
    if (foregroundBefore == handle) foregroundBefore = nullptr;
    if (active == handle) active = nullptr;
    auto it = windows.find(handle);
    if (it != windows.end()) it->second->destroyed = true;
}

std::string Desktop::Describe(HWND handle) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    auto it = windows.find(handle);
    if (it == windows.end()) return handle ? sim::Hex(reinterpret_cast<uintptr_t>(handle)) : "null";
    return it->second->className;
}

HWND Desktop::WindowAt(POINT screen) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    for (HWND handle : zOrder) {
        Window* window = Find(handle);
        if (!window || !window->visible) continue;
        if (screen.x >= window->x && screen.x < int64_t{window->x} + window->width && screen.y >= window->y &&
            screen.y < int64_t{window->y} + window->height)
            return handle;
    }
    return nullptr;
}

namespace {
std::mutex threadIdMutex;
std::map<std::thread::id, DWORD> threadIds;
}  // namespace

DWORD UiThreadId() { return 0x0A10; }
DWORD ForeignThreadId() { return 0x0B20; }

DWORD ThreadIdOfCaller() {
    if (OnProgramThread()) return UiThreadId();
    std::lock_guard<std::mutex> lock(threadIdMutex);
    auto id = std::this_thread::get_id();
    auto it = threadIds.find(id);
    if (it != threadIds.end()) return it->second;
    DWORD value = 0x0C00 + 0x10 * static_cast<DWORD>(threadIds.size());
    threadIds[id] = value;
    return value;
}

HWND CreateForeignWindow(const std::string& className, const std::string& title,
                         std::function<LRESULT(UINT, WPARAM, LPARAM)> handler) {
    Desktop& desktop = Desktop::Get();
    std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
    auto window = std::make_unique<Window>();
    window->handle = desktop.NewHandle();
    window->className = className;
    window->title = title;
    window->style = WS_POPUP | WS_VISIBLE;
    window->visible = false;  // other programs' windows take no part in the screen
    window->threadId = ForeignThreadId();
    window->foreign = std::move(handler);
    HWND handle = window->handle;
    desktop.windows[handle] = std::move(window);
    desktop.zOrder.push_back(handle);
    return handle;
}

HWND CreateForeignChild(HWND parent, int controlId, const std::string& className, const std::string& title,
                        std::function<LRESULT(UINT, WPARAM, LPARAM)> handler) {
    HWND handle = CreateForeignWindow(className, title, std::move(handler));
    Desktop& desktop = Desktop::Get();
    std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
    Window* child = desktop.Find(handle);
    child->owner = parent;
    child->style = WS_CHILD | WS_VISIBLE;
    child->controlId = controlId;
    desktop.zOrder.erase(std::remove(desktop.zOrder.begin(), desktop.zOrder.end(), handle), desktop.zOrder.end());
    return handle;
}

void RemoveForeignWindow(HWND window) { Desktop::Get().Remove(window); }

std::vector<HWND> TopLevelWindows() {
    Desktop& desktop = Desktop::Get();
    std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
    std::vector<HWND> found;
    for (const auto& entry : desktop.windows) {
        const Window& window = *entry.second;
        if (!window.destroyed && !(window.style & WS_CHILD)) found.push_back(window.handle);
    }
    return found;
}

void SendFromSystem(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    bool foreign;
    {
        Desktop& desktop = Desktop::Get();
        std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
        Window* window = desktop.Find(handle);
        if (!window) return;
        foreign = static_cast<bool>(window->foreign);
    }
    if (foreign || OnProgramThread())
        CallWindow(handle, message, wParam, lParam);
    else
        PostToProgram(handle, message, wParam, lParam);
}

void ResetDesktop() { Desktop::Get().Reset(); }

// Another program's window in the foreground, with the keyboard focus.
void SetDesktopForeground(HWND window) {
    Desktop& desktop = Desktop::Get();
    desktop.foreground = window;
    desktop.focus = window;
}

int LiveHooks() {
    Desktop& desktop = Desktop::Get();
    std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
    return static_cast<int>(desktop.hooks.size());
}

int LiveTimers() {
    Desktop& desktop = Desktop::Get();
    std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
    return static_cast<int>(desktop.timers.size());
}

namespace {
HWND recordedWindow = nullptr;
std::vector<ReceivedMessage> recorded;
bool dispatching = false;  // the next call of a procedure is a dispatch from the queue
}  // namespace

void RecordMessages(HWND window) {
    std::lock_guard<std::recursive_mutex> lock(Desktop::Get().mutex);
    recordedWindow = window;
    recorded.clear();
}

std::vector<ReceivedMessage> RecordedMessages() {
    std::lock_guard<std::recursive_mutex> lock(Desktop::Get().mutex);
    return recorded;
}

void MarkDispatch() { dispatching = true; }

LRESULT CallWindow(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Desktop& desktop = Desktop::Get();
    WNDPROC proc = nullptr;
    std::function<LRESULT(UINT, WPARAM, LPARAM)> foreign;
    {
        std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
        bool posted = dispatching;
        dispatching = false;
        Window* window = desktop.Find(handle);
        if (!window) return 0;
        proc = window->proc;
        foreign = window->foreign;
        if (handle == recordedWindow && !foreign) recorded.push_back(ReceivedMessage{message, wParam, posted});
    }
    if (foreign) return foreign(message, wParam, lParam);
    return proc ? proc(handle, message, wParam, lParam) : 0;
}

bool CarriesPointer(UINT message) {
    switch (message) {
    case 0x0001:  // WM_CREATE
    case 0x000C:  // WM_SETTEXT
    case 0x000D:  // WM_GETTEXT
    case 0x0024:  // WM_GETMINMAXINFO
    case 0x002B:  // WM_DRAWITEM
    case 0x002C:  // WM_MEASUREITEM
    case 0x002D:  // WM_DELETEITEM
    case 0x0039:  // WM_COMPAREITEM
    case 0x0046:  // WM_WINDOWPOSCHANGING
    case 0x0047:  // WM_WINDOWPOSCHANGED
    case 0x004A:  // WM_COPYDATA
    case 0x0053:  // WM_HELP
    case 0x007C:  // WM_STYLECHANGING
    case 0x007D:  // WM_STYLECHANGED
    case 0x0081:  // WM_NCCREATE
    case 0x0083:  // WM_NCCALCSIZE
    case 0x0214:  // WM_SIZING
    case 0x0216:  // WM_MOVING
        return true;
    default: return false;
    }
}

bool PostToProgram(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    if (CarriesPointer(message)) return false;
    Desktop& desktop = Desktop::Get();
    std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
    MSG msg{};
    msg.hwnd = handle;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = static_cast<DWORD>(Now());
    msg.pt = desktop.cursor;
    desktop.posted.push_back(msg);
    return true;
}

}  // namespace host
