// quellpad-hotkey: the notebook's hot-key service where it is missing. It
// stays resident and shows or hides the panel on Ctrl+Alt+Q, and shows an
// icon in the notification area that does the same on a click, with a menu
// to hide the icon or end the panel and the service;
// "quellpad-hotkey quit" ends the running one.
#include <cstdio>

#include "companions/common/command_line.h"
#include "companions/common/companion_log.h"
#include "protocol/companion_names.h"
#include "companions/common/single_instance.h"
#include "companions/hotkey/hotkey_resources.h"
#include "companions/hotkey/tray_icon.h"
#include "platform/scoped_owners.h"
#include "res/resource_ids.h"
#include "tools/win/panel_window.h"

#include <shellapi.h>

namespace {

const int kToggleHotkey = 1;
const UINT kIconId = 1;
// The notification area's calls about the icon.
const UINT kTrayCallback = WM_APP + 1;
// From "quellpad-hotkey --show-icon" while this one runs: show the icon again.
const UINT kShowIconRequest = WM_APP + 2;

bool iconWanted = true;  // false once the user chose "Hide this icon"
bool iconShown = false;
TrayCallbackVersion callbackVersion = TrayCallbackVersion::Original;
UINT taskbarCreated = 0;  // registered: sent to every top-level window when a taskbar starts

void Log(const char* line) {
    FILE* log = OpenCompanionLog();
    if (!log) return;
    std::fprintf(log, "%s\n", line);
    std::fclose(log);
}

void TogglePanel() {
    PanelRequest toggle;
    // No panel: nothing to do.
    if (PanelRequestFor("toggle", &toggle)) Log(PostToPanel(toggle) ? "toggle posted" : "toggle no-panel");
}

NOTIFYICONDATAW IconData(HWND window) {
    NOTIFYICONDATAW data{};
    // The size XP knows: later systems take it as well.
    data.cbSize = NOTIFYICONDATAW_V2_SIZE;
    data.hWnd = window;
    data.uID = kIconId;
    return data;
}

// Adds the icon (again, after a taskbar started); a failure waits for the
// next taskbar.
void ShowIcon(HWND window) {
    if (!iconWanted) return;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    static HICON icon = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDR_MAINFRAME), IMAGE_ICON,
                                                      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    NOTIFYICONDATAW data = IconData(window);
    data.uFlags = NIF_ICON | NIF_TIP | NIF_MESSAGE;
    data.uCallbackMessage = kTrayCallback;
    data.hIcon = icon;
    LoadStringW(instance, IDS_TRAY_TOOLTIP, data.szTip, sizeof data.szTip / sizeof data.szTip[0]);
    Shell_NotifyIconW(NIM_DELETE, &data);  // a taskbar that kept it would refuse a second add
    if (!Shell_NotifyIconW(NIM_ADD, &data)) {
        char line[48];
        std::snprintf(line, sizeof line, "icon add-failed %lu", GetLastError());
        Log(line);
        return;
    }
    iconShown = true;
    // The keyboard's selection and menu key come with version 3; a shell
    // that refuses it calls back with the mouse messages alone.
    data.uVersion = NOTIFYICON_VERSION;
    callbackVersion = Shell_NotifyIconW(NIM_SETVERSION, &data) ? TrayCallbackVersion::Keyboard
                                                               : TrayCallbackVersion::Original;
    Log(callbackVersion == TrayCallbackVersion::Keyboard ? "icon added version 3" : "icon added version 0");
}

void RemoveIcon(HWND window) {
    if (!iconShown) return;
    NOTIFYICONDATAW data = IconData(window);
    Shell_NotifyIconW(NIM_DELETE, &data);
    iconShown = false;
    Log("icon removed");
}

bool IconHiddenByUser() {
    CRegistryKey key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kTrayIconKey, 0, KEY_QUERY_VALUE, key.Out()) != ERROR_SUCCESS) return false;
    DWORD type = 0, value = 0, size = sizeof value;
    bool hidden = RegQueryValueExA(key.Get(), kTrayIconHiddenValue, nullptr, &type, reinterpret_cast<BYTE*>(&value),
                                   &size) == ERROR_SUCCESS &&
                  type == REG_DWORD && size == sizeof value && value != 0;
    return hidden;
}

void RememberIconHidden() {
    CRegistryKey key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kTrayIconKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Out(), nullptr) !=
        ERROR_SUCCESS) {
        Log("icon hidden not-remembered");
        return;
    }
    DWORD one = 1;
    bool stored =
        RegSetValueExA(key.Get(), kTrayIconHiddenValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one) ==
        ERROR_SUCCESS;
    Log(stored ? "icon hidden remembered" : "icon hidden not-remembered");
}

void ForgetIconHidden() {
    CRegistryKey key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kTrayIconKey, 0, KEY_SET_VALUE, key.Out()) != ERROR_SUCCESS) return;
    RegDeleteValueA(key.Get(), kTrayIconHiddenValue);
}

void Act(HWND window, TrayAction action);

void ShowMenu(HWND window) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    const struct {
        UINT command;
        UINT text;
    } items[] = {{kTrayMenuToggle, IDS_TRAY_TOGGLE}, {kTrayMenuHideIcon, IDS_TRAY_HIDE_ICON}, {kTrayMenuExit, IDS_TRAY_EXIT}};
    for (const auto& item : items) {
        wchar_t text[64] = L"";
        LoadStringW(instance, item.text, text, sizeof text / sizeof text[0]);
        AppendMenuW(menu, MF_STRING, item.command, text);
    }
    SetMenuDefaultItem(menu, kTrayMenuToggle, FALSE);
    POINT at;
    GetCursorPos(&at);
    Log("menu shown");
    // Without the foreground the menu would not close when the user clicks
    // elsewhere; the empty message after it lets it close at once.
    SetForegroundWindow(window);
    UINT command = TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, window, nullptr);
    PostMessageA(window, WM_NULL, 0, 0);
    DestroyMenu(menu);
    char line[32];
    std::snprintf(line, sizeof line, "menu closed %u", command);
    Log(line);
    TrayAction action = ActionOfTrayMenuCommand(command);
    if (action == TrayAction::None && iconShown && callbackVersion == TrayCallbackVersion::Keyboard) {
        // Dismissed: the keyboard's focus goes back to the notification area.
        NOTIFYICONDATAW data = IconData(window);
        Shell_NotifyIconW(NIM_SETFOCUS, &data);
    }
    Act(window, action);
}

void Act(HWND window, TrayAction action) {
    switch (action) {
    case TrayAction::None:
        return;
    case TrayAction::TogglePanel:
        TogglePanel();
        return;
    case TrayAction::ShowMenu:
        ShowMenu(window);
        return;
    case TrayAction::HideIcon:
        iconWanted = false;
        RememberIconHidden();
        RemoveIcon(window);
        return;
    case TrayAction::Exit: {
        PanelRequest quit;
        if (PanelRequestFor("quit", &quit)) Log(PostToPanel(quit) ? "exit quit-posted" : "exit no-panel");
        DestroyCompanionWindow(window);
        return;
    }
    }
}

LRESULT CALLBACK HotkeyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsStrayDestroyMessage(message)) return 0;
    switch (message) {
    case WM_HOTKEY:
        if (wParam == kToggleHotkey) TogglePanel();
        return 0;
    case kTrayCallback:
        Act(window, DecodeTrayCallback(callbackVersion, kIconId, wParam, static_cast<ULONG_PTR>(lParam)));
        return 0;
    case kShowIconRequest:
        iconWanted = true;
        if (!iconShown) ShowIcon(window);
        return 0;
    case WM_CLOSE:
        DestroyCompanionWindow(window);
        return 0;
    case WM_DESTROY:
        RemoveIcon(window);
        UnregisterHotKey(window, kToggleHotkey);
        QuitCompanion();
        return 0;
    }
    if (taskbarCreated != 0 && message == taskbarCreated) {
        // Explorer started again: its new taskbar knows no icon.
        iconShown = false;
        ShowIcon(window);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
    HotkeyCommandLine commandLine;
    if (!ParseHotkeyCommandLine(argc, argv, &commandLine)) {
        std::fprintf(stderr, "usage: quellpad-hotkey %s\n", kHotkeyUsage);
        return 2;
    }
    if (commandLine.companion.action == CompanionAction::Quit)
        return QuitRunningCompanion(HOTKEY_WINDOW_CLASS, HOTKEY_WINDOW_TITLE, "quellpad-hotkey");
    SetCompanionLog(argc, argv, commandLine.companion.logPath);
    if (commandLine.showIcon) ForgetIconHidden();
    if (!ClaimSingleInstance(HOTKEY_MUTEX_NAME)) {
        if (commandLine.showIcon) {
            // The running one shows it; this one is done.
            HWND running = FindWindowA(HOTKEY_WINDOW_CLASS, HOTKEY_WINDOW_TITLE);
            if (running && PostMessageA(running, kShowIconRequest, 0, 0)) return 0;
        }
        std::fprintf(stderr, "quellpad-hotkey: already running\n");
        return 1;
    }
    iconWanted = !IconHiddenByUser();

    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = HotkeyWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = HOTKEY_WINDOW_CLASS;
    RegisterClassA(&windowClass);
    // A hidden top-level window, so that the quit request can find this
    // process and the taskbar's start reaches it (a message-only window
    // would miss that broadcast).
    HWND window = CreateWindowExA(0, HOTKEY_WINDOW_CLASS, HOTKEY_WINDOW_TITLE, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  instance, nullptr);
    if (!window) return 1;
    if (!RegisterHotKey(window, kToggleHotkey, MOD_CONTROL | MOD_ALT, 'Q')) {
        std::fprintf(stderr, "quellpad-hotkey: Ctrl+Alt+Q is taken by another program\n");
        DestroyCompanionWindow(window);
        return 1;
    }
    taskbarCreated = RegisterWindowMessageA("TaskbarCreated");
    ShowIcon(window);
    return RunMessageLoop();
}
