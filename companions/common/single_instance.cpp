#include "companions/common/single_instance.h"

#include <cstdio>

#include "platform/scoped_owners.h"

bool ClaimSingleInstance(const char* mutexName) {
    CScopedHandle mutex(CreateMutexA(nullptr, FALSE, mutexName));
    if (!mutex.Valid() || GetLastError() == ERROR_ALREADY_EXISTS) return false;
    // Held open, which is the claim, until the system releases it with the process.
    mutex.Detach();
    return true;
}

int QuitRunningCompanion(const char* windowClass, const char* windowTitle, const char* programName) {
    HWND running = FindWindowA(windowClass, windowTitle);
    if (!running) {
        std::fprintf(stderr, "%s: not running\n", programName);
        return 1;
    }
    return PostMessageA(running, WM_CLOSE, 0, 0) ? 0 : 1;
}

namespace {
int destroyDepth = 0;  // everything runs on the UI thread
}

BOOL DestroyCompanionWindow(HWND window) {
    ++destroyDepth;
    BOOL destroyed = DestroyWindow(window);
    --destroyDepth;
    return destroyed;
}

bool DestroyingCompanionWindow() { return destroyDepth > 0; }

bool IsStrayDestroyMessage(UINT message) {
    return (message == WM_DESTROY || message == WM_NCDESTROY) && !DestroyingCompanionWindow();
}

namespace {
bool quitting = false;

// Asks a move or size loop (Escape, read off the queue by the loop itself,
// whatever window it names) and a menu to end; WM_QUIT ends Wine's loops too.
void LeaveSystemLoops(bool escapeAnyway) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    bool known = GetGUIThreadInfo(GetCurrentThreadId(), &info) != FALSE;
    if (escapeAnyway || (known && (info.flags & GUI_INMOVESIZE)))
        PostThreadMessageA(GetCurrentThreadId(), WM_KEYDOWN, VK_ESCAPE, 0);
    if (known && (info.flags & GUI_INMENUMODE)) EndMenu();
    PostQuitMessage(0);
}

// Loops nested in each other end one at a time, and an outer one is no
// longer flagged once an inner one ended: while the companion's own loop has
// not run again, each tick (dispatched by whatever loop runs) asks again.
void CALLBACK LeaveSystemLoopsAgain(HWND, UINT, UINT_PTR, DWORD) { LeaveSystemLoops(true); }
}  // namespace

void QuitCompanion() {
    quitting = true;
    LeaveSystemLoops(false);
    SetTimer(nullptr, 0, 100, LeaveSystemLoopsAgain);
}

int RunMessageLoop() {
    MSG msg{};
    // A modal loop the system ran inside a dispatch may have taken WM_QUIT.
    while (!quitting) {
        if (GetMessageA(&msg, nullptr, 0, 0) <= 0) return static_cast<int>(msg.wParam);
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
