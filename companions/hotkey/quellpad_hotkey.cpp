// quellpad-hotkey: the notebook's hot-key service where it is missing. It
// stays resident and shows or hides the panel on Ctrl+Alt+Q;
// "quellpad-hotkey quit" ends the running one.
#include <cstdio>

#include "companions/common/command_line.h"
#include "companions/common/companion_names.h"
#include "companions/common/single_instance.h"
#include "tools/win/panel_window.h"

namespace {

const int kToggleHotkey = 1;
const char* logPath = nullptr;

void LogToggle(bool posted) {
    if (!logPath) return;
    FILE* log = std::fopen(logPath, "ab");  // binary: one "\n" a line on every system
    if (!log) return;
    std::fprintf(log, "toggle %s\n", posted ? "posted" : "no-panel");
    std::fclose(log);
}

LRESULT CALLBACK HotkeyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsStrayDestroyMessage(message)) return 0;
    switch (message) {
    case WM_HOTKEY:
        if (wParam == kToggleHotkey) {
            PanelRequest toggle;
            // No panel: nothing to do.
            if (PanelRequestFor("toggle", &toggle)) LogToggle(PostToPanel(toggle));
        }
        return 0;
    case WM_CLOSE:
        DestroyCompanionWindow(window);
        return 0;
    case WM_DESTROY:
        UnregisterHotKey(window, kToggleHotkey);
        LeaveSystemLoops();
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
    CompanionCommandLine commandLine;
    if (!ParseCompanionCommandLine(argc, argv, &commandLine)) {
        std::fprintf(stderr, "usage: quellpad-hotkey %s\n", kCompanionUsage);
        return 2;
    }
    if (commandLine.action == CompanionAction::Quit)
        return QuitRunningCompanion(HOTKEY_WINDOW_CLASS, HOTKEY_WINDOW_TITLE, "quellpad-hotkey");
    logPath = commandLine.logPath;
    if (!ClaimSingleInstance(HOTKEY_MUTEX_NAME)) {
        std::fprintf(stderr, "quellpad-hotkey: already running\n");
        return 1;
    }

    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = HotkeyWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = HOTKEY_WINDOW_CLASS;
    RegisterClassA(&windowClass);
    // A hidden window, so that the quit request can find this process.
    HWND window = CreateWindowExA(0, HOTKEY_WINDOW_CLASS, HOTKEY_WINDOW_TITLE, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  instance, nullptr);
    if (!window) return 1;
    if (!RegisterHotKey(window, kToggleHotkey, MOD_CONTROL | MOD_ALT, 'Q')) {
        std::fprintf(stderr, "quellpad-hotkey: Ctrl+Alt+Q is taken by another program\n");
        DestroyCompanionWindow(window);
        return 1;
    }
    return RunMessageLoop();
}
