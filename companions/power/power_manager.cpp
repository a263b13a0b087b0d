// quellpad-power: the power manager and its on-screen display, for a notebook
// without the vendor's. Two hidden windows the panel posts to:
//
// - "OHMBERRY" / "OhmBerry", the power manager. An XP step (1..8) selects a
//   power scheme with SetActivePwrScheme; a Vista mode (1..4) makes the
//   scheme the panel recognises for it active (PowerSetActiveScheme), first
//   creating it from a built-in scheme when it is missing. Either way the
//   step is kept as text in HKCU "Software\TORQUA" "CurrentStep", where the
//   panel reads it on XP.
// - "CNewOsd" / "VAVAVA2", the on-screen display, with the child control 108
//   the panel names: shows the chosen Vista mode's name for 2 s, topmost and
//   without taking the focus, whole on the monitor that holds the panel.
//
// Unknown commands and modes are ignored. "quellpad-power quit" ends the
// running one; "--log FILE" appends each command and what came of it.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "companions/common/command_line.h"
#include "companions/common/companion_log.h"
#include "protocol/companion_names.h"
#include "companions/common/single_instance.h"
#include "companions/power/mode_plan.h"
#include "companions/power/power_commands.h"
#include "platform/display_scale.h"
#include "platform/gdi_scope.h"
#include "platform/scoped_owners.h"
#include "platform/system_calls.h"
#include "platform/win32.h"
#include "tools/win/panel_window.h"

static_assert(sizeof(SchemeGuid) == sizeof(GUID), "a scheme GUID is the system's GUID");

namespace {

const UINT_PTR TIMER_OSD_HIDE = 1;
const UINT kOsdShowMilliseconds = 2000;
const int kOsdWidth = 420;
const int kOsdHeight = 72;

HWND osdWindow = nullptr;
HWND osdText = nullptr;
HFONT osdFont = nullptr;
int osdDpi = 0;  // the DPI osdFont is made for
HBRUSH osdBackground = nullptr;

void Log(const char* format, ...) {
    // Opened per line so that a reader sees each command at once.
    FILE* log = OpenCompanionLog();
    if (!log) return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(log, format, arguments);
    va_end(arguments);
    std::fputc('\n', log);
    std::fclose(log);
}

// PowrProf, held for the program's life: XP has only SetActivePwrScheme, the
// Power* scheme functions came with Vista, the overlays with Windows 10.
struct PowrProf {
    CScopedLibrary library;
    SetActivePwrSchemeFunction setActivePwrScheme = nullptr;
    PowerSetActiveSchemeFunction powerSetActiveScheme = nullptr;
    PowerDuplicateSchemeFunction powerDuplicateScheme = nullptr;
    PowerReadFriendlyNameFunction powerReadFriendlyName = nullptr;
    PowerWriteFriendlyNameFunction powerWriteFriendlyName = nullptr;
    PowerWriteValueIndexFunction powerWriteACValueIndex = nullptr;
    PowerWriteValueIndexFunction powerWriteDCValueIndex = nullptr;
    PowerSetActiveOverlaySchemeFunction powerSetActiveOverlayScheme = nullptr;
    PowerSetUserConfiguredPowerModeFunction powerSetUserConfiguredACPowerMode = nullptr;
    PowerSetUserConfiguredPowerModeFunction powerSetUserConfiguredDCPowerMode = nullptr;
    OverlayCalls overlayCalls = OverlayCalls::None;
} powrProf;

void LoadPowrProf() {
    powrProf.library = LoadSystemLibrary(SystemLibrary::PowrProf);
    HMODULE library = powrProf.library.Get();
    powrProf.setActivePwrScheme = LookUp(library, kSetActivePwrScheme);
    powrProf.powerSetActiveScheme = LookUp(library, kPowerSetActiveScheme);
    powrProf.powerDuplicateScheme = LookUp(library, kPowerDuplicateScheme);
    powrProf.powerReadFriendlyName = LookUp(library, kPowerReadFriendlyName);
    powrProf.powerWriteFriendlyName = LookUp(library, kPowerWriteFriendlyName);
    powrProf.powerWriteACValueIndex = LookUp(library, kPowerWriteACValueIndex);
    powrProf.powerWriteDCValueIndex = LookUp(library, kPowerWriteDCValueIndex);
    powrProf.powerSetActiveOverlayScheme = LookUp(library, kPowerSetActiveOverlayScheme);
    powrProf.powerSetUserConfiguredACPowerMode = LookUp(library, kPowerSetUserConfiguredACPowerMode);
    powrProf.powerSetUserConfiguredDCPowerMode = LookUp(library, kPowerSetUserConfiguredDCPowerMode);
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (GetVersionExA(&version))
        powrProf.overlayCalls =
            OverlayCallsOf(version.dwMajorVersion, version.dwMinorVersion, version.dwBuildNumber,
                           powrProf.powerSetActiveOverlayScheme != nullptr,
                           powrProf.powerSetUserConfiguredACPowerMode && powrProf.powerSetUserConfiguredDCPowerMode);
}

bool HasSchemeCalls() {
    return powrProf.powerSetActiveScheme && powrProf.powerDuplicateScheme && powrProf.powerReadFriendlyName &&
           powrProf.powerWriteFriendlyName;
}

void StoreCurrentStep(int step) {
    char text[16];
    int length = StepText(step, text, sizeof text);
    if (length < 0) return;
    CRegistryKey key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kPowerStepKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Out(), nullptr) !=
        ERROR_SUCCESS)
        return;
    RegSetValueExA(key.Get(), kPowerStepValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                   static_cast<DWORD>(length + 1));
}

const GUID* AsGuid(const SchemeGuid& scheme) { return reinterpret_cast<const GUID*>(&scheme); }

bool SchemeExists(const SchemeGuid& scheme) {
    DWORD size = 0;
    return powrProf.powerReadFriendlyName(nullptr, AsGuid(scheme), nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS;
}

// The mode's own settings, on mains and on battery; the first failure, or 0.
DWORD WriteModeSettings(const SchemeGuid& scheme, const ModeSetting* settings) {
    if (!powrProf.powerWriteACValueIndex || !powrProf.powerWriteDCValueIndex) return ERROR_PROC_NOT_FOUND;
    DWORD first = ERROR_SUCCESS;
    for (int i = 0; i < kModeSettingCount; ++i) {
        const ModeSetting& setting = settings[i];
        DWORD ac = powrProf.powerWriteACValueIndex(nullptr, AsGuid(scheme), AsGuid(*setting.subgroup),
                                                   AsGuid(*setting.setting), setting.ac);
        DWORD dc = powrProf.powerWriteDCValueIndex(nullptr, AsGuid(scheme), AsGuid(*setting.subgroup),
                                                   AsGuid(*setting.setting), setting.dc);
        if (first == ERROR_SUCCESS) first = ac != ERROR_SUCCESS ? ac : dc;
    }
    return first;
}

enum class Made { Already, Now };

// The mode's scheme exists afterwards, or the answer says why not. A scheme
// that exists is left as it is: the user may have tuned it.
DWORD EnsureScheme(int mode, Made* made) {
    const VistaModeScheme& scheme = *VistaSchemeOfMode(mode);
    *made = Made::Already;
    if (SchemeExists(scheme.scheme)) return ERROR_SUCCESS;
    ModePlan plan = PlanMode(mode, powrProf.overlayCalls, SchemeExists(*SystemSchemeOfMode(mode)));
    // Given a GUID, the duplicate takes it rather than a new one of its own.
    GUID copy = *AsGuid(scheme.scheme);
    GUID* target = &copy;
    DWORD result = powrProf.powerDuplicateScheme(nullptr, AsGuid(*plan.source), &target);
    if (result != ERROR_SUCCESS) return result;
    *made = Made::Now;
    // The name is for the user's power options; its failure does not matter.
    wchar_t name[64];
    int length = MultiByteToWideChar(CP_ACP, 0, scheme.name, -1, name, 64);
    if (length > 0)
        powrProf.powerWriteFriendlyName(nullptr, AsGuid(scheme.scheme), nullptr, nullptr,
                                        reinterpret_cast<UCHAR*>(name), static_cast<DWORD>(length * sizeof(wchar_t)));
    // Without its own settings the scheme is a plain copy of Balanced: still
    // a scheme the panel can select, so a failure only goes to the log.
    if (plan.settings) {
        DWORD written = WriteModeSettings(scheme.scheme, plan.settings);
        if (written != ERROR_SUCCESS)
            Log("mode %d: scheme made, its settings not written, error %lu", mode, static_cast<unsigned long>(written));
    }
    return ERROR_SUCCESS;
}

// Sets the mode's overlay where Windows has them; what came of it, for the
// log ("" where there are none).
void SetOverlay(int mode, char* outcome, size_t size) {
    ModePlan plan = PlanMode(mode, powrProf.overlayCalls, true);
    outcome[0] = '\0';
    if (!plan.setsOverlay) return;
    const GUID* overlay = AsGuid(OverlayGuid(plan.overlay));
    DWORD result;
    if (powrProf.overlayCalls == OverlayCalls::UserConfiguredPowerMode) {
        // The user's choice on each power source, as Windows' own slider sets it.
        result = powrProf.powerSetUserConfiguredACPowerMode(overlay);
        DWORD dc = powrProf.powerSetUserConfiguredDCPowerMode(overlay);
        if (result == ERROR_SUCCESS) result = dc;
    } else {
        result = powrProf.powerSetActiveOverlayScheme(*overlay);
    }
    if (result == ERROR_SUCCESS)
        std::snprintf(outcome, size, ", overlay %s", OverlayName(plan.overlay));
    else
        std::snprintf(outcome, size, ", overlay %s failed, error %lu", OverlayName(plan.overlay),
                      static_cast<unsigned long>(result));
}

// 0 when the step's scheme is active; otherwise the error.
DWORD SelectXpStep(int step) {
    if (!powrProf.setActivePwrScheme) return ERROR_PROC_NOT_FOUND;
    if (!powrProf.setActivePwrScheme(static_cast<UINT>(XpSchemeOfStep(step)), nullptr, nullptr)) {
        DWORD error = GetLastError();
        return error ? error : ERROR_GEN_FAILURE;
    }
    return ERROR_SUCCESS;
}

DWORD SelectVistaMode(int mode) {
    if (!HasSchemeCalls()) return ERROR_PROC_NOT_FOUND;
    Made made;
    DWORD result = EnsureScheme(mode, &made);
    if (result != ERROR_SUCCESS) return result;
    return powrProf.powerSetActiveScheme(nullptr, AsGuid(VistaSchemeOfMode(mode)->scheme));
}

void OnPowerCommand(WPARAM wParam, LPARAM lParam) {
    unsigned long long w = wParam, l = static_cast<unsigned long long>(lParam);
    // The panel's commands carry no control (lParam 0); a control's
    // notification is not one of them.
    PowerCommand command = lParam == 0 ? DecodePowerManagerCommand(wParam) : PowerCommand{PowerCommandKind::Unknown, 0};
    DWORD result;
    int step;
    char overlay[80] = "";
    switch (command.kind) {
    case PowerCommandKind::XpStep:
        step = command.value;
        result = SelectXpStep(step);
        break;
    case PowerCommandKind::VistaMode:
        step = StepOfVistaMode(command.value);
        result = SelectVistaMode(command.value);
        // Once the mode's scheme is active: Windows applies an overlay only
        // while Balanced or a copy of it is.
        if (result == ERROR_SUCCESS) SetOverlay(command.value, overlay, sizeof overlay);
        break;
    default: Log("command 0x%08llx 0x%08llx ignored", w, l); return;
    }
    const char* what = command.kind == PowerCommandKind::XpStep ? "step" : "mode";
    if (result != ERROR_SUCCESS) {
        Log("command 0x%08llx 0x%08llx %s %d failed, error %lu", w, l, what, command.value,
            static_cast<unsigned long>(result));
        return;
    }
    StoreCurrentStep(step);
    Log("command 0x%08llx 0x%08llx %s %d active, step %d%s", w, l, what, command.value, step, overlay);
}

// The monitor that holds the panel, where the user looks; the primary
// monitor when no panel runs.
HMONITOR OsdMonitor() {
    HWND panel = FindPanelWindow();
    POINT origin = {0, 0};
    return panel ? MonitorFromWindow(panel, MONITOR_DEFAULTTOPRIMARY)
                 : MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY);
}

// The display at the scale of its monitor: its size and its font, drawn for
// 96 DPI, scaled (a font made anew only when the scale changes).
void ScaleOsd(int dpi) {
    if (dpi == osdDpi) return;
    HFONT font = CreateFontA(-MulDiv(26, dpi, 96), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                             "Tahoma");
    if (!font) return;
    SendMessageA(osdText, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (osdFont) DeleteObject(osdFont);
    osdFont = font;
    osdDpi = dpi;
}

RECT OsdWorkArea(HMONITOR monitor) {
    MONITORINFO info;
    info.cbSize = sizeof info;
    if (monitor && GetMonitorInfoA(monitor, &info)) return info.rcWork;
    RECT work;
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) {
        work.left = work.top = 0;
        work.right = GetSystemMetrics(SM_CXSCREEN);
        work.bottom = GetSystemMetrics(SM_CYSCREEN);
    }
    return work;
}

void ShowOsd(const char* text) {
    HMONITOR monitor = OsdMonitor();
    const int dpi = MonitorDpi(monitor);
    ScaleOsd(dpi);
    const int width = MulDiv(kOsdWidth, dpi, 96), height = MulDiv(kOsdHeight, dpi, 96);
    SetWindowTextA(osdText, text);
    RECT work = OsdWorkArea(monitor);
    // Centred, three quarters down; whole, its left or top edge at the work
    // area's where it is larger.
    int x = work.left + (work.right - work.left - width) / 2;
    int y = work.top + (work.bottom - work.top) * 3 / 4 - height / 2;
    if (y + height > work.bottom) y = work.bottom - height;
    if (x < work.left) x = work.left;
    if (y < work.top) y = work.top;
    // The text fills the display inside its border.
    SetWindowPos(osdText, nullptr, 0, 0, width - 2, height - 2, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(osdWindow, HWND_TOPMOST, x, y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    RedrawWindow(osdWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // A second mode within the 2 s shows its own 2 s.
    SetTimer(osdWindow, TIMER_OSD_HIDE, kOsdShowMilliseconds, nullptr);
}

void OnOsdCommand(WPARAM wParam, LPARAM lParam) {
    unsigned long long w = wParam, l = static_cast<unsigned long long>(lParam);
    const VistaModeScheme* mode = VistaSchemeOfMode(OsdModeOfCommand(wParam));
    if (!mode) {
        Log("osd 0x%08llx 0x%08llx ignored", w, l);
        return;
    }
    ShowOsd(mode->name);
    Log("osd 0x%08llx 0x%08llx shows %s", w, l, mode->name);
}

LRESULT CALLBACK PowerManagerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsStrayDestroyMessage(message)) return 0;
    switch (message) {
    case WM_COMMAND: OnPowerCommand(wParam, lParam); return 0;
    case WM_CLOSE: DestroyCompanionWindow(window); return 0;
    case WM_DESTROY:
        if (osdWindow) DestroyCompanionWindow(osdWindow);
        osdWindow = nullptr;
        QuitCompanion();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK OsdProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsStrayDestroyMessage(message)) return 0;
    switch (message) {
    case WM_CLOSE: return 0;  // the display goes with the power manager, never alone
    case WM_COMMAND: OnOsdCommand(wParam, lParam); return 0;
    case WM_TIMER:
        if (wParam == TIMER_OSD_HIDE) {
            KillTimer(window, TIMER_OSD_HIDE);
            ShowWindow(window, SW_HIDE);
        }
        return 0;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;  // a click on the display leaves the focus where it is
    case WM_CTLCOLORSTATIC:
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
        SetBkColor(reinterpret_cast<HDC>(wParam), RGB(32, 40, 52));
        return reinterpret_cast<LRESULT>(osdBackground);
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, osdBackground);
        return 1;
    }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool CreateWindows(HINSTANCE instance) {
    WNDCLASSA managerClass{};
    managerClass.lpfnWndProc = PowerManagerProc;
    managerClass.hInstance = instance;
    managerClass.lpszClassName = POWER_MANAGER_CLASS;
    WNDCLASSA osdClass{};
    osdClass.lpfnWndProc = OsdProc;
    osdClass.hInstance = instance;
    osdClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    osdClass.lpszClassName = POWER_OSD_CLASS;
    if (!RegisterClassA(&managerClass) || !RegisterClassA(&osdClass)) return false;

    osdBackground = CreateSolidBrush(RGB(32, 40, 52));
    // Hidden until a mode is chosen; never activated, never in the taskbar.
    osdWindow = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, POWER_OSD_CLASS, POWER_OSD_TITLE,
                                WS_POPUP | WS_BORDER, 0, 0, kOsdWidth, kOsdHeight, nullptr, nullptr, instance, nullptr);
    if (!osdWindow) return false;
    osdText = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE, 0, 0, kOsdWidth - 2,
                              kOsdHeight - 2, osdWindow, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kOsdControlId)),
                              instance, nullptr);
    if (!osdText) return false;
    ScaleOsd(MonitorDpi(OsdMonitor()));
    return CreateWindowExA(0, POWER_MANAGER_CLASS, POWER_MANAGER_TITLE, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                           instance, nullptr) != nullptr;
}


// "quellpad-power schemes": the setup's, run once it has installed us. Makes
// each missing scheme of the four modes as a switch to the mode would, with
// its settings, and answers which it made (kSchemesMadeStatus plus one bit
// per mode), so that the uninstaller removes those and no other; 1 where the
// system has no Power* scheme functions.
int MakeSchemes() {
    LoadPowrProf();
    if (!HasSchemeCalls()) return 1;
    bool made[kVistaPowerModeCount] = {};
    for (int mode = 1; mode <= kVistaPowerModeCount; ++mode) {
        Made outcome;
        made[mode - 1] = EnsureScheme(mode, &outcome) == ERROR_SUCCESS && outcome == Made::Now;
    }
    return SchemesMadeStatus(made);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "schemes") == 0) return MakeSchemes();
    CompanionCommandLine commandLine;
    if (!ParseCompanionCommandLine(argc, argv, &commandLine)) {
        std::fprintf(stderr, "usage: quellpad-power [quit | --log FILE | schemes]\n");
        return 2;
    }
    if (commandLine.action == CompanionAction::Quit)
        return QuitRunningCompanion(POWER_MANAGER_CLASS, POWER_MANAGER_TITLE, "quellpad-power");
    SetCompanionLog(argc, argv, commandLine.logPath);
    if (!ClaimSingleInstance(POWER_MUTEX_NAME)) {
        std::fprintf(stderr, "quellpad-power: already running\n");
        return 1;
    }
    LoadPowrProf();
    bool created = CreateWindows(GetModuleHandleA(nullptr));
    // The display's brush is deleted on every way out of main; its font,
    // which each new scale makes anew, once nothing runs that could make one.
    CGdiObject<HBRUSH> background(osdBackground);
    int status = created ? RunMessageLoop() : 1;
    CGdiObject<HFONT> font(osdFont);
    powrProf.library.Reset();
    return status;
}
