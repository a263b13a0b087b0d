// The stand-in's desktop: windows, classes, message queues, timers, hooks,
// focus and foreground. Shared by the user32 stand-in and the simulation
// (which creates the windows of other programs and feeds input).
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/host/host_seam.h"
#include "platform/win32.h"

namespace host {

// Positions and pointer points may be any 32-bit value a scenario gives; the
// stand-in works them out in 64 bits and stores a result that does not fit
// as the nearest 32-bit value.
inline LONG Saturate(int64_t value) {
    return static_cast<LONG>(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
}

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int clsExtra = 0;
    int wndExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    bool system = false;
};

struct Window {
    HWND handle = nullptr;
    std::string className;
    std::string title;
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, width = 0, height = 0;
    HWND owner = nullptr;
    int controlId = 0;
    WNDPROC proc = nullptr;
    UINT classStyle = 0;
    std::vector<uint8_t> extra;
    LONG_PTR userData = 0;
    DWORD threadId = 0;
    bool visible = false;
    bool enabled = true;
    bool topmost = false;
    bool destroyed = false;
    int alpha = -1;            // layered constant alpha; -1 until set
    bool invalid = false;      // has an update region
    bool eraseNeeded = false;  // the update region asks for the background to be erased
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    // The DPI of the monitor holding it, as the program was last told
    // (platform/host/dpi.cpp), and the rectangle WM_DPICHANGED suggests,
    // kept here while the message may wait in the queue.
    int dpi = 96;
    RECT dpiSuggestion{0, 0, 0, 0};
    bool dpiChanging = false;
    // A window of another program: messages sent or posted to it are handed
    // to this function at once instead of a queue.
    std::function<LRESULT(UINT, WPARAM, LPARAM)> foreign;
    // The window's pixels (32-bit BGRA, top-down, width x height), drawn by
    // the GDI stand-in and read by screenshots.
    std::vector<uint32_t> surface;
};

struct TimerEntry {
    HWND window;
    UINT_PTR id;
    UINT elapse;
    uint64_t due;
    TIMERPROC proc;
};

struct HookEntry {
    HHOOK handle;
    int type;
    HOOKPROC proc;
    DWORD threadId;
};

// Hardware input waiting to be retrieved by the UI thread (screen coordinates
// for the mouse).
struct InputEvent {
    UINT message;  // WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEWHEEL, WM_KEYDOWN, WM_KEYUP
    POINT screen;
    WPARAM key;  // the key, or the wheel's signed delta
    LPARAM keyData;
};

class Desktop {
public:
    static Desktop& Get();
    void Reset();

    std::recursive_mutex mutex;
    std::map<std::string, WindowClass> classes;  // by lower-case name
    std::map<HWND, std::unique_ptr<Window>> windows;
    std::vector<HWND> zOrder;  // front first
    std::deque<MSG> posted;    // the UI thread's posted messages
    std::deque<InputEvent> input;
    std::vector<TimerEntry> timers;
    std::vector<HookEntry> hooks;
    HWND capture = nullptr;
    HWND moveSize = nullptr;  // the window in the system's move loop
    HWND focus = nullptr;
    HWND foreground = nullptr;
    HWND foregroundBefore = nullptr;  // had the foreground before the present one
    HWND active = nullptr;
    POINT cursor{0, 0};
    bool leftButtonDown = false;
    bool quitPosted = false;
    int quitCode = 0;
    uintptr_t nextHandle = 0x10010;
    std::map<std::pair<DWORD, DWORD>, bool> attachedInput;

    Window* Find(HWND handle);
    Window* FindByClassAndTitle(const char* className, const char* title);
    HWND NewHandle();
    void BringToFront(HWND window);
    void Remove(HWND window);
    // Takes the foreground (and activation) from a window that is hidden or
    // destroyed: the window that had it before, or else the frontmost other
    // visible window.
    void PassForegroundOn(HWND from);
    std::string Describe(HWND window);  // for the trace
    HWND WindowAt(POINT screen);        // topmost visible window under a point
};

// Thread ids of the simulated system.
DWORD UiThreadId();
DWORD ForeignThreadId();  // other programs' windows
DWORD ThreadIdOfCaller();

// Makes the window the foreground window, active and with the focus when it
// is the program's, with the messages of activation (activation.cpp).
void ActivateWindow(HWND window);

// Delivery helpers.
LRESULT CallWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The next CallWindow is DispatchMessage's (recorded as posted).
void MarkDispatch();

// The system's version is at least MAJOR.MINOR.
bool AtLeastWindows(int major, int minor);
// DPI (dpi.cpp): a new window takes the scale of its place; after a move or
// a resize, a top-level window of the program that now lies mostly on a
// monitor of another scale hears WM_DPICHANGED.
void NoteWindowCreated(Window& window);
void CheckWindowDpi(HWND window);
// System messages whose lParam points at a record: Windows only sends them,
// and refuses to post them (ERROR_MESSAGE_SYNC_ONLY), since the pointer would
// mean nothing in the receiver.
bool CarriesPointer(UINT message);

}  // namespace host
