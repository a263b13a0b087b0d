// hotkey-taker KEY...: a test tool, not part of the product. Takes each hot
// key ("Ctrl+Alt+Q") with RegisterHotKey as another program on the desktop
// may, so that the Wine runs see what the hot-key service does with a key it
// cannot have. Prints "taken KEY" or "refused KEY ERROR" for each, shows a
// small window (a place for the keyboard's focus) and stays until it is
// closed. Exits 0 when closed, 1 when a key was refused, 2 on a malformed
// command line.
#include <cstdio>

#include <windows.h>

#include "companions/hotkey/hotkey_choice.h"

namespace {
LRESULT CALLBACK TakerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HOTKEY) {
        std::printf("pressed %u\n", static_cast<unsigned>(wParam));
        std::fflush(stdout);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: hotkey-taker KEY...\n");
        return 2;
    }
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = TakerProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = "HotkeyTaker";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, "HotkeyTaker", "hotkey-taker", WS_OVERLAPPEDWINDOW, 600, 20, 200, 80, nullptr,
                                  nullptr, windowClass.hInstance, nullptr);
    if (!window) return 1;
    // Shown without the focus: a taker started while a dialog is in use
    // leaves the keys to it.
    ShowWindow(window, SW_SHOWNOACTIVATE);
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        HotkeyChoice choice;
        if (!ParseHotkey(argv[i], &choice)) {
            std::fprintf(stderr, "hotkey-taker: not a hot key: %s\n", argv[i]);
            return 2;
        }
        if (RegisterHotKey(window, i, choice.modifiers, choice.virtualKey)) {
            std::printf("taken %s\n", argv[i]);
        } else {
            std::printf("refused %s %lu\n", argv[i], GetLastError());
            status = 1;
        }
    }
    std::fflush(stdout);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return status;
}
