// user32 stand-in: dialogs. Creation from an in-memory template (plain or
// extended) and the dialog's default processing over its dialog procedure.
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/host/desktop.h"
#include "platform/host/gdi_objects.h"
#include "sim/world_seam.h"

namespace {

// Messages whose answer is what the dialog procedure returns, not the
// DWLP_MSGRESULT it sets.
bool DirectResultMessage(UINT message) {
    return message == WM_INITDIALOG || message == WM_QUERYDRAGICON || message == 0x0039 /* WM_COMPAREITEM */ ||
           message == 0x002E /* WM_VKEYTOITEM */ || message == 0x002F /* WM_CHARTOITEM */ ||
           (message >= 0x0132 && message <= 0x0138) /* WM_CTLCOLOR* */;
}

template <typename T>
T Read(const uint8_t*& p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    p += sizeof value;
    return value;
}

std::string ReadSzOrOrd(const uint8_t*& p, int* ordinal) {
    uint16_t first = Read<uint16_t>(p);
    if (first == 0xFFFF) {
        *ordinal = Read<uint16_t>(p);
        return std::string();
    }
    *ordinal = -1;
    std::string text;
    for (uint16_t c = first; c != 0; c = Read<uint16_t>(p)) text += c < 0x80 ? static_cast<char>(c) : '?';
    return text;
}

}  // namespace

HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND parent, DLGPROC dialogProc,
                                LPARAM initParam) {
    if (!dialogTemplate) return nullptr;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(dialogTemplate);
    bool extended = reinterpret_cast<const uint16_t*>(p)[1] == 0xFFFF;
    DWORD style, exStyle;
    int16_t x, y, cx, cy;
    if (extended) {
        Read<uint16_t>(p);  // version
        Read<uint16_t>(p);  // signature
        Read<uint32_t>(p);  // help id
        exStyle = Read<uint32_t>(p);
        style = Read<uint32_t>(p);
    } else {
        style = Read<uint32_t>(p);
        exStyle = Read<uint32_t>(p);
    }
    Read<uint16_t>(p);  // number of controls
    x = Read<int16_t>(p);
    y = Read<int16_t>(p);
    cx = Read<int16_t>(p);
    cy = Read<int16_t>(p);
    int ordinal;
    ReadSzOrOrd(p, &ordinal);  // menu
    std::string className = ReadSzOrOrd(p, &ordinal);
    if (className.empty()) className = "#32770";
    std::string caption = ReadSzOrOrd(p, &ordinal);
    sim::Trace("dialog.create", "class=" + sim::Quote(className) + " style=" + sim::Hex(style, 8) +
                                    " units=" + std::to_string(cx) + "x" + std::to_string(cy));
    // Dialog units of a 9-point font: about 6 x 12 pixels per 4 x 8 units.
    HWND handle = CreateWindowExA(exStyle, className.c_str(), caption.c_str(), style & ~static_cast<DWORD>(WS_VISIBLE),
                                  x * 6 / 4, y * 12 / 8, cx * 6 / 4, cy * 12 / 8, parent, nullptr, instance, nullptr);
    if (!handle) return nullptr;
    SetWindowLongPtrA(handle, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(dialogProc));
    if (style & DS_SETFONT) host::CallWindow(handle, WM_SETFONT, 0, FALSE);
    // TRUE asks the system for the default keyboard focus: the control given
    // in wParam (the template makes none here), else, as Wine 8 does, the
    // dialog itself. The stand-in knows one keyboard focus for the desktop,
    // so this takes it even from another program's foreground window, where
    // Windows would set only the focus of the program's own thread.
    if (host::CallWindow(handle, WM_INITDIALOG, 0, initParam) && IsWindow(handle)) SetFocus(handle);
    // DS_SETFOREGROUND: the system brings the new dialog to the foreground
    // with SetForegroundWindow, visible or not.
    if (IsWindow(handle) && (style & DS_SETFOREGROUND)) SetForegroundWindow(handle);
    if (IsWindow(handle) && (style & WS_VISIBLE)) ShowWindow(handle, SW_SHOWNORMAL);
    return IsWindow(handle) ? handle : nullptr;
}

LRESULT DefDlgProcA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    DLGPROC dialogProc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(handle, DWLP_DLGPROC));
    INT_PTR result = dialogProc ? dialogProc(handle, message, wParam, lParam) : 0;
    if (DirectResultMessage(message)) {
        if (result || message == WM_INITDIALOG) return result;
    } else if (result) {
        return GetWindowLongPtrA(handle, DWLP_MSGRESULT);
    }
    switch (message) {
    case WM_CLOSE: PostMessageA(handle, WM_COMMAND, IDCANCEL, 0); return 0;
    case WM_ERASEBKGND:
        // The dialog's own erase: its client area in the dialog brush.
        return host::FillDc(reinterpret_cast<HDC>(wParam), host::kDialogColor) ? 1 : 0;
    default: return DefWindowProcA(handle, message, wParam, lParam);
    }
}
