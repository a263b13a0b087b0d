// quellpad-hotkey: the notebook's hot-key service where it is missing. It
// stays resident and shows or hides the panel on its hot key (Ctrl+Alt+Q
// unless the user chose another), and shows an icon in the notification area
// that does the same on a click, with a menu to the settings, to hide the
// icon or to end the panel and the service; "quellpad-hotkey quit" ends the
// running one. A key another program has taken leaves it resident, its icon
// shown and saying so, so that the settings can choose another.
#include <cstdio>
#include <cstring>

#include "companions/common/command_line.h"
#include "companions/common/companion_log.h"
#include "protocol/companion_names.h"
#include "companions/common/single_instance.h"
#include "companions/hotkey/hotkey_choice.h"
#include "companions/hotkey/hotkey_resources.h"
#include "companions/hotkey/settings_dialog.h"
#include "companions/hotkey/tray_icon.h"
#include "companions/hotkey/user_settings.h"
#include "platform/scoped_owners.h"
#include "res/resource_ids.h"
#include "tools/win/panel_window.h"

#include <shellapi.h>

namespace {

// The hot key's two ids: a new key is registered under the other before the
// old one goes, so that a refused one leaves the old one working.
const int kHotkeyIds[2] = {1, 2};
const UINT kIconId = 1;
// The notification area's calls about the icon.
const UINT kTrayCallback = WM_APP + 1;
// From "quellpad-hotkey --show-icon" while this one runs: show the icon again.
const UINT kShowIconRequest = WM_APP + 2;

bool iconWanted = true;  // false once the user chose "Hide this icon"
bool iconShown = false;
HotkeyChoice hotkey = kDefaultHotkey;
int hotkeyIndex = 0;            // into kHotkeyIds, while registered
bool hotkeyRegistered = false;  // false: another program has it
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

// The icon's tooltip: the hot key, or that it is taken.
void IconTip(wchar_t* tip, size_t size) {
    LoadKeyText(hotkeyRegistered ? IDS_TRAY_TOOLTIP : IDS_TRAY_TOOLTIP_TAKEN, hotkey, hotkey, tip, size);
}

void LogTip(const wchar_t* tip) {
    char line[160] = "icon tip ";
    size_t used = std::strlen(line);
    WideCharToMultiByte(CP_UTF8, 0, tip, -1, line + used, static_cast<int>(sizeof line - used), nullptr, nullptr);
    Log(line);
}

// While the key is taken the icon is the user's only way to the panel and
// the settings: it shows even where the user hid it.
bool IconNeeded() { return iconWanted || !hotkeyRegistered; }

// The width of an icon's image, as loaded (0 for none).
int IconWidth(HICON icon) {
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return 0;
    BITMAP bitmap{};
    int width = GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap) ? bitmap.bmWidth : 0;
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return width;
}

// Adds the icon (again, after a taskbar started); a failure waits for the
// next taskbar.
void ShowIcon(HWND window) {
    if (!IconNeeded()) return;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // The small icon's size at the system's scale (16, 20, 24 or 32 px for
    // 100 to 200 %), which the icon file holds drawn; the service is DPI-aware,
    // so the size it is told is the one the notification area shows.
    const int iconSize = GetSystemMetrics(SM_CXSMICON);
    static HICON icon = static_cast<HICON>(
        LoadImageA(instance, MAKEINTRESOURCEA(IDR_MAINFRAME), IMAGE_ICON, iconSize, GetSystemMetrics(SM_CYSMICON), 0));
    NOTIFYICONDATAW data = IconData(window);
    data.uFlags = NIF_ICON | NIF_TIP | NIF_MESSAGE;
    data.uCallbackMessage = kTrayCallback;
    data.hIcon = icon;
    IconTip(data.szTip, sizeof data.szTip / sizeof data.szTip[0]);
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
    char added[48];
    std::snprintf(added, sizeof added, "icon added version %d, %d px",
                  callbackVersion == TrayCallbackVersion::Keyboard ? 3 : 0, IconWidth(icon));
    Log(added);
    LogTip(data.szTip);
}

void RemoveIcon(HWND window) {
    if (!iconShown) return;
    NOTIFYICONDATAW data = IconData(window);
    Shell_NotifyIconW(NIM_DELETE, &data);
    iconShown = false;
    Log("icon removed");
}

// After the hot key changed: the icon's tooltip says so, and the icon comes
// or goes as it is needed.
void HotkeyChanged(HWND window) {
    if (!iconShown) {
        ShowIcon(window);
        return;
    }
    if (!IconNeeded()) {
        RemoveIcon(window);
        return;
    }
    NOTIFYICONDATAW data = IconData(window);
    data.uFlags = NIF_TIP;
    IconTip(data.szTip, sizeof data.szTip / sizeof data.szTip[0]);
    Shell_NotifyIconW(NIM_MODIFY, &data);
    LogTip(data.szTip);
}

HWND serviceWindow = nullptr;

// The settings dialog's way to a new key: registered under the id not in
// use, then the old one let go.
bool TryHotkey(HotkeyChoice choice) {
    char line[64], text[32];
    FormatHotkey(choice, text, sizeof text);
    if (hotkeyRegistered && choice == hotkey) return true;
    int next = hotkeyRegistered ? 1 - hotkeyIndex : hotkeyIndex;
    if (!RegisterHotKey(serviceWindow, kHotkeyIds[next], choice.modifiers, choice.virtualKey)) {
        std::snprintf(line, sizeof line, "hotkey refused %s %lu", text, GetLastError());
        Log(line);
        return false;
    }
    if (hotkeyRegistered) UnregisterHotKey(serviceWindow, kHotkeyIds[hotkeyIndex]);
    hotkeyIndex = next;
    hotkey = choice;
    hotkeyRegistered = true;
    std::snprintf(line, sizeof line, "hotkey registered %s", text);
    Log(line);
    HotkeyChanged(serviceWindow);
    return true;
}

void SetIconWanted(bool shown) {
    iconWanted = shown;
    if (shown && !iconShown) ShowIcon(serviceWindow);
    if (!shown && !IconNeeded()) RemoveIcon(serviceWindow);
}

void ShowSettings() {
    SettingsDialogHost host;
    host.hotkey = hotkey;
    host.hotkeyTaken = !hotkeyRegistered;
    host.iconShown = iconWanted;
    host.tryHotkey = TryHotkey;
    host.showIcon = SetIconWanted;
    host.log = Log;
    RunSettingsDialog(host);
}

void Act(HWND window, TrayAction action);

void ShowMenu(HWND window) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    const struct {
        UINT command;
        UINT text;
    } items[] = {{kTrayMenuToggle, IDS_TRAY_TOGGLE},
                 {kTrayMenuSettings, IDS_TRAY_SETTINGS},
                 {kTrayMenuHideIcon, IDS_TRAY_HIDE_ICON},
                 {kTrayMenuExit, IDS_TRAY_EXIT}};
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
    case TrayAction::None: return;
    case TrayAction::TogglePanel: TogglePanel(); return;
    case TrayAction::ShowMenu: ShowMenu(window); return;
    case TrayAction::HideIcon:
        Log(StoreIconHidden(true) ? "icon hidden remembered" : "icon hidden not-remembered");
        SetIconWanted(false);
        return;
    case TrayAction::ShowSettings: ShowSettings(); return;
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
        if (hotkeyRegistered && wParam == static_cast<WPARAM>(kHotkeyIds[hotkeyIndex])) TogglePanel();
        return 0;
    case kTrayCallback:
        Act(window, DecodeTrayCallback(callbackVersion, kIconId, wParam, static_cast<ULONG_PTR>(lParam)));
        return 0;
    case kShowIconRequest:
        iconWanted = true;
        if (!iconShown) ShowIcon(window);
        return 0;
    case WM_CLOSE: DestroyCompanionWindow(window); return 0;
    case WM_DESTROY:
        RemoveIcon(window);
        if (hotkeyRegistered) UnregisterHotKey(window, kHotkeyIds[hotkeyIndex]);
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
    if (commandLine.showIcon) StoreIconHidden(false);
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
    serviceWindow = window;
    hotkey = StoredHotkey();
    char text[32], line[64];
    FormatHotkey(hotkey, text, sizeof text);
    hotkeyRegistered = RegisterHotKey(window, kHotkeyIds[hotkeyIndex], hotkey.modifiers, hotkey.virtualKey) != FALSE;
    if (hotkeyRegistered) {
        std::snprintf(line, sizeof line, "hotkey registered %s", text);
    } else {
        std::snprintf(line, sizeof line, "hotkey taken %s %lu", text, GetLastError());
        std::fprintf(stderr, "quellpad-hotkey: %s is taken by another program; choose another in Settings\n", text);
    }
    Log(line);
    taskbarCreated = RegisterWindowMessageA("TaskbarCreated");
    ShowIcon(window);
    return RunMessageLoop();
}
