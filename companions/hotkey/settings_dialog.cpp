#include "companions/hotkey/settings_dialog.h"

#include <commctrl.h>

#include <cstdio>

#include "companions/hotkey/hotkey_resources.h"
#include "companions/hotkey/user_settings.h"

namespace {

HWND openDialog = nullptr;

struct DialogState {
    const SettingsDialogHost* host;
    uint32_t shownControlValue;  // what the hot-key control held at first
    StartupSwitch startup;
};

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

}  // namespace

void LoadKeyText(UINT format, HotkeyChoice first, HotkeyChoice second, wchar_t* out, size_t size) {
    wchar_t pattern[256] = L"";
    LoadStringW(Instance(), format, pattern, sizeof pattern / sizeof pattern[0]);
    char names[2][32] = {"", ""};
    FormatHotkey(first, names[0], sizeof names[0]);
    FormatHotkey(second, names[1], sizeof names[1]);
    // Each "%s" in turn, by hand: the C library's wide %s differs between
    // the runtimes a cross build may use.
    size_t used = 0, next = 0;
    for (const wchar_t* at = pattern; *at && used + 1 < size; ++at) {
        if (at[0] == L'%' && at[1] == L's' && next < 2) {
            for (const char* name = names[next++]; *name && used + 1 < size; ++name)
                out[used++] = static_cast<wchar_t>(static_cast<unsigned char>(*name));
            ++at;
            continue;
        }
        out[used++] = *at;
    }
    out[used] = L'\0';
}

namespace {

void ShowMessage(HWND dialog, UINT text, UINT icon) {
    wchar_t message[256] = L"", title[64] = L"";
    LoadStringW(Instance(), text, message, sizeof message / sizeof message[0]);
    LoadStringW(Instance(), IDS_SETTINGS_TITLE, title, sizeof title / sizeof title[0]);
    MessageBoxW(dialog, message, title, MB_OK | icon);
}

void SetNote(HWND dialog, int control, UINT text) {
    wchar_t note[256] = L"";
    if (text) LoadStringW(Instance(), text, note, sizeof note / sizeof note[0]);
    SetDlgItemTextW(dialog, control, note);
}

void OnInitDialog(HWND dialog, DialogState* state) {
    const SettingsDialogHost& host = *state->host;
    HWND hotkey = GetDlgItem(dialog, IDC_HOTKEY);
    // A key alone or with Shift alone would take it from typing: the control
    // adds Ctrl+Alt to it, as RegisterHotKey's users expect.
    SendMessageW(hotkey, HKM_SETRULES, HKCOMB_NONE | HKCOMB_S, MAKELPARAM(HOTKEYF_CONTROL | HOTKEYF_ALT, 0));
    state->shownControlValue = ControlValueOfHotkey(host.hotkey);
    SendMessageW(hotkey, HKM_SETHOTKEY, state->shownControlValue, 0);
    if (host.hotkeyTaken) {
        wchar_t note[256];
        LoadKeyText(IDS_HOTKEY_TAKEN_NOTE, host.hotkey, host.hotkey, note, sizeof note / sizeof note[0]);
        SetDlgItemTextW(dialog, IDC_HOTKEY_NOTE, note);
    }

    state->startup = StartupSwitchState();
    CheckDlgButton(dialog, IDC_START_AT_SIGN_IN, state->startup == StartupSwitch::Off ? BST_UNCHECKED : BST_CHECKED);
    if (state->startup == StartupSwitch::BeforeWindows8 || state->startup == StartupSwitch::NoEntries) {
        EnableWindow(GetDlgItem(dialog, IDC_START_AT_SIGN_IN), FALSE);
        SetNote(dialog, IDC_START_NOTE,
                state->startup == StartupSwitch::BeforeWindows8 ? IDS_STARTUP_BEFORE_WINDOWS8 : IDS_STARTUP_NO_ENTRIES);
    }

    CheckDlgButton(dialog, IDC_WINDOWS_BRIGHTNESS, WindowsBrightnessChosen() ? BST_CHECKED : BST_UNCHECKED);
    if (!WindowsBrightnessOffered()) {
        EnableWindow(GetDlgItem(dialog, IDC_WINDOWS_BRIGHTNESS), FALSE);
        SetNote(dialog, IDC_BRIGHTNESS_NOTE, IDS_BRIGHTNESS_BEFORE_VISTA);
    }
    CheckDlgButton(dialog, IDC_SHOW_ICON, host.iconShown ? BST_CHECKED : BST_UNCHECKED);

    static const char* const kStartupWords[] = {"before-windows8", "no-entries", "on", "off"};
    char text[32], line[128];
    FormatHotkey(host.hotkey, text, sizeof text);
    std::snprintf(line, sizeof line, "settings shown %s%s startup %s brightness %s icon %d", text,
                  host.hotkeyTaken ? " taken" : "", kStartupWords[static_cast<int>(state->startup)],
                  !WindowsBrightnessOffered() ? "unavailable"
                  : WindowsBrightnessChosen() ? "1"
                                              : "0",
                  host.iconShown ? 1 : 0);
    host.log(line);
}

// False keeps the dialog open: the hot key was refused.
bool OnOK(HWND dialog, DialogState* state) {
    const SettingsDialogHost& host = *state->host;
    HWND hotkeyControl = GetDlgItem(dialog, IDC_HOTKEY);
    uint32_t value = static_cast<uint32_t>(SendMessageW(hotkeyControl, HKM_GETHOTKEY, 0, 0)) & 0xFFFF;
    // Untouched, the stored key stays as it is (the control knows no Win key).
    HotkeyChoice chosen = value == state->shownControlValue ? host.hotkey : HotkeyFromControlValue(value);
    if (!IsUsableHotkey(chosen)) {
        ShowMessage(dialog, IDS_HOTKEY_EMPTY, MB_ICONWARNING);
        SetFocus(hotkeyControl);
        return false;
    }
    char text[32];
    FormatHotkey(chosen, text, sizeof text);
    char line[64];
    if (chosen != host.hotkey || host.hotkeyTaken) {
        if (!host.tryHotkey(chosen)) {
            std::snprintf(line, sizeof line, "settings hotkey refused %s", text);
            host.log(line);
            wchar_t message[256];
            // Where the old key is taken as well, there is none to keep.
            LoadKeyText(host.hotkeyTaken ? IDS_HOTKEY_REFUSED_NONE_KEPT : IDS_HOTKEY_REFUSED, chosen, host.hotkey,
                        message, sizeof message / sizeof message[0]);
            wchar_t title[64] = L"";
            LoadStringW(Instance(), IDS_SETTINGS_TITLE, title, sizeof title / sizeof title[0]);
            MessageBoxW(dialog, message, title, MB_OK | MB_ICONWARNING);
            SetFocus(hotkeyControl);
            return false;
        }
    }
    bool stored = true;
    if (chosen != host.hotkey) stored = StoreHotkey(chosen) && stored;

    bool startupOn = IsDlgButtonChecked(dialog, IDC_START_AT_SIGN_IN) == BST_CHECKED;
    bool startupWas = state->startup == StartupSwitch::On;
    if ((state->startup == StartupSwitch::On || state->startup == StartupSwitch::Off) && startupOn != startupWas)
        stored = StoreStartupOn(startupOn) && stored;

    bool brightness = IsDlgButtonChecked(dialog, IDC_WINDOWS_BRIGHTNESS) == BST_CHECKED;
    if (WindowsBrightnessOffered() && brightness != WindowsBrightnessChosen())
        stored = StoreWindowsBrightness(brightness) && stored;

    bool iconShown = IsDlgButtonChecked(dialog, IDC_SHOW_ICON) == BST_CHECKED;
    if (iconShown != host.iconShown) {
        stored = StoreIconHidden(!iconShown) && stored;
        host.showIcon(iconShown);
    }
    std::snprintf(line, sizeof line, "settings applied %s startup %d brightness %d icon %d%s", text, startupOn ? 1 : 0,
                  brightness ? 1 : 0, iconShown ? 1 : 0, stored ? "" : " not-stored");
    host.log(line);
    if (!stored) ShowMessage(dialog, IDS_NOT_STORED, MB_ICONWARNING);
    return true;
}

INT_PTR CALLBACK SettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogState* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        openDialog = dialog;
        OnInitDialog(dialog, reinterpret_cast<DialogState*>(lParam));
        return TRUE;  // the focus to the first control, the hot key
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            if (OnOK(dialog, state)) EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            state->host->log("settings cancelled");
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

}  // namespace

void RunSettingsDialog(const SettingsDialogHost& host) {
    if (openDialog) {
        SetForegroundWindow(openDialog);
        return;
    }
    INITCOMMONCONTROLSEX controls;
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_HOTKEY_CLASS;
    InitCommonControlsEx(&controls);
    DialogState state{&host, 0, StartupSwitch::NoEntries};
    // Without an owner: the service's window is hidden, and the dialog
    // keeps its own taskbar button so that the user finds it again.
    DialogBoxParamW(Instance(), MAKEINTRESOURCEW(IDD_SETTINGS), nullptr, SettingsDialogProc,
                    reinterpret_cast<LPARAM>(&state));
    openDialog = nullptr;
}
