/*
 * Creates one hidden window and pumps its messages until it is destroyed; each WM_COMMAND is
 * logged first, then handed to the caller's handler. The window procedure reads the log path and
 * handler from file-wide variables, so a process can serve one such window at a time.
 */
#include "tools/win/sibling_window.h"

#include <cstdio>

namespace {

// Only the pointer is kept, so the caller's string must last as long as the message loop.
const char* logFile = nullptr;
CommandHandler commandHandler = nullptr;

void LogCommand(WPARAM wParam, LPARAM lParam) {
    // Opened per line so that a reader sees each command at once.
    FILE* log = std::fopen(logFile, "a");
    if (!log) return;
    std::fprintf(log, "command 0x%08llx 0x%08llx\n", static_cast<unsigned long long>(wParam),
                 static_cast<unsigned long long>(lParam));
    std::fclose(log);
}

LRESULT CALLBACK SiblingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        LogCommand(wParam, lParam);
        // Called without a null test: RunSiblingWindow needs a real handler.
        commandHandler(wParam, lParam);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int RunSiblingWindow(const char* windowClass, const char* title, const char* logPath, CommandHandler onCommand) {
    logFile = logPath;
    commandHandler = onCommand;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA siblingClass{};
    siblingClass.lpfnWndProc = SiblingWindowProc;
    siblingClass.hInstance = instance;
    siblingClass.lpszClassName = windowClass;
    if (!RegisterClassA(&siblingClass)) return 1;
    // Hidden, as such programs keep their command window; FindWindow still sees it.
    if (!CreateWindowExA(0, windowClass, title, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr)) return 1;
    MSG msg;
    // WM_QUIT, posted on WM_DESTROY, yields 0 and an error yields -1; either ends the loop.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
