// wine-probe: times a program's start and its answer to a show request from
// inside the system, for the benchmark under Wine (scripts/bench-wine.sh);
// never shipped. Also plays the trivial program the figures are set beside.
//
//   wine-probe start CLASS TITLE EXE [ARG] starts EXE, prints the ms until a
//                                          window CLASS/TITLE exists and until
//                                          the program first waits for input
//   wine-probe show CLASS TITLE MSG WPARAM posts MSG to the window, prints the
//                                          ms until it is visible, until its
//                                          layered alpha first rises above 0
//                                          (the first painted frame on the
//                                          screen) and until it reaches 255
//   wine-probe post CLASS TITLE MSG WPARAM posts MSG to the window
//   wine-probe trivial                     a plain window, hidden until it is
//                                          sent WM_APP; ends on WM_CLOSE
//
// Every wait is bounded (60 s for a start, 10 s for a show); a timeout
// prints -1 and exits 1.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/system_calls.h"

namespace {

const char kTrivialClass[] = "QuellpadTrivial";

double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    static LARGE_INTEGER frequency{};
    if (frequency.QuadPart == 0) QueryPerformanceFrequency(&frequency);
    return (to.QuadPart - from.QuadPart) * 1000.0 / frequency.QuadPart;
}

LARGE_INTEGER Now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now;
}

int Start(const char* windowClass, const char* title, const char* exe, const char* argument) {
    if (FindWindowA(windowClass, title)) {
        std::fprintf(stderr, "wine-probe: a window %s/%s exists already\n", windowClass, title);
        return 2;
    }
    char commandLine[2 * MAX_PATH];
    std::snprintf(commandLine, sizeof commandLine, "\"%s\"%s%s", exe, argument ? " " : "", argument ? argument : "");
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    LARGE_INTEGER begin = Now();
    if (!CreateProcessA(exe, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "wine-probe: cannot start %s (error %lu)\n", exe, GetLastError());
        return 2;
    }
    CloseHandle(process.hThread);
    while (!FindWindowA(windowClass, title)) {
        if (Milliseconds(begin, Now()) > 60000) {
            CloseHandle(process.hProcess);
            std::printf("-1 -1\n");
            return 1;
        }
        Sleep(1);
    }
    double window = Milliseconds(begin, Now());
    // Ready: its initialisation done, it waits for input.
    DWORD waited = WaitForInputIdle(process.hProcess, 60000);
    double idle = waited == 0 ? Milliseconds(begin, Now()) : -1;
    CloseHandle(process.hProcess);
    std::printf("%.1f %.1f\n", window, idle);
    return idle < 0 ? 1 : 0;
}

int Show(const char* windowClass, const char* title, UINT message, WPARAM wParam) {
    HWND window = FindWindowA(windowClass, title);
    if (!window) {
        std::fprintf(stderr, "wine-probe: no window %s/%s\n", windowClass, title);
        return 2;
    }
    // Looked up at run time like the panel does; a window that is not
    // layered counts as opaque once visible.
    GetLayeredAttributesFunction getLayered = LookUp(kGetLayeredWindowAttributes);
    double visible = -1, firstFrame = -1, opaque = -1;
    LARGE_INTEGER begin = Now();
    PostMessageA(window, message, wParam, 0);
    while (opaque < 0) {
        double elapsed = Milliseconds(begin, Now());
        if (elapsed > 10000) break;
        if (IsWindowVisible(window)) {
            if (visible < 0) visible = elapsed;
            BYTE alpha = 255;
            COLORREF key;
            DWORD flags = 0;
            bool layered = (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED) && getLayered &&
                           getLayered(window, &key, &alpha, &flags) && (flags & LWA_ALPHA);
            if (!layered) alpha = 255;
            if (alpha > 0 && firstFrame < 0) firstFrame = elapsed;
            if (alpha == 255) opaque = elapsed;
        }
        Sleep(1);
    }
    std::printf("%.1f %.1f %.1f\n", visible, firstFrame, opaque);
    return opaque < 0 ? 1 : 0;
}

LRESULT CALLBACK TrivialWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_APP:
        ShowWindow(window, IsWindowVisible(window) ? SW_HIDE : SW_SHOW);
        UpdateWindow(window);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        FillRect(dc, &paint.rcPaint, (HBRUSH)GetStockObject(GRAY_BRUSH));
        EndPaint(window, &paint);
        return 0;
    }
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The same size as the panel, so that showing it costs the same pixels.
int Trivial() {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = TrivialWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kTrivialClass;
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(WS_EX_TOPMOST, kTrivialClass, "Trivial", WS_POPUP, 124, 96, 776, 408, nullptr,
                                  nullptr, instance, nullptr);
    if (!window) return 1;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if ((argc == 5 || argc == 6) && std::strcmp(argv[1], "start") == 0)
        return Start(argv[2], argv[3], argv[4], argc == 6 ? argv[5] : nullptr);
    if (argc == 6 && std::strcmp(argv[1], "show") == 0)
        return Show(argv[2], argv[3], (UINT)std::strtoul(argv[4], nullptr, 0),
                    (WPARAM)std::strtoul(argv[5], nullptr, 0));
    if (argc == 6 && std::strcmp(argv[1], "post") == 0) {
        HWND window = FindWindowA(argv[2], argv[3]);
        return window && PostMessageA(window, (UINT)std::strtoul(argv[4], nullptr, 0),
                                      (WPARAM)std::strtoul(argv[5], nullptr, 0), 0)
                   ? 0
                   : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "trivial") == 0) return Trivial();
    std::fprintf(stderr,
                 "usage: wine-probe start CLASS TITLE EXE [ARG] | show|post CLASS TITLE MSG WPARAM | trivial\n");
    return 2;
}
