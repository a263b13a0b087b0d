// quellpad-hotkey: stands in for the notebook's hot-key service where it is
// missing. It stays resident and shows or hides the panel on Ctrl+Alt+Q;
// "quellpad-hotkey quit" ends the running one.
#include <cstdio>
#include <cstring>

#include "tools/win/panel_window.h"

namespace {

const char kWindowClass[] = "QuellpadHotkey";
const int kToggleHotkey = 1;

LRESULT CALLBACK HotkeyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_HOTKEY:
        if (wParam == kToggleHotkey) {
            PanelRequest toggle;
            if (PanelRequestFor("toggle", &toggle)) PostToPanel(toggle);  // no panel: nothing to do
        }
        return 0;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        UnregisterHotKey(window, kToggleHotkey);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int QuitRunning() {
    HWND running = FindWindowA(kWindowClass, kWindowClass);
    if (!running) {
        std::fprintf(stderr, "quellpad-hotkey: not running\n");
        return 1;
    }
    return PostMessageA(running, WM_CLOSE, 0, 0) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "quit") == 0) return QuitRunning();
    if (argc != 1) {
        std::fprintf(stderr, "usage: quellpad-hotkey [quit]\n");
        return 2;
    }
    if (FindWindowA(kWindowClass, kWindowClass)) {
        std::fprintf(stderr, "quellpad-hotkey: already running\n");
        return 1;
    }

    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = HotkeyWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kWindowClass;
    RegisterClassA(&windowClass);
    // A hidden window, so that the quit request can find this process.
    HWND window = CreateWindowExA(0, kWindowClass, kWindowClass, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance,
                                  nullptr);
    if (!window) return 1;
    if (!RegisterHotKey(window, kToggleHotkey, MOD_CONTROL | MOD_ALT, 'Q')) {
        std::fprintf(stderr, "quellpad-hotkey: Ctrl+Alt+Q is taken by another program\n");
        DestroyWindow(window);
        return 1;
    }
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
