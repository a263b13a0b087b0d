// user32 stand-in: classes, windows, placement, visibility, window data.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/host/clock.h"
#include "platform/host/desktop.h"
#include "platform/host/kernel_state.h"
#include "sim/world_seam.h"

using host::Desktop;
using host::Window;

namespace {

std::string Lower(const char* text) {
    std::string value = text ? text : "";
    for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return value;
}

std::string ClassNameOf(LPCSTR name) {
    if (!name) return std::string();
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
    return name;
}

std::string Flags(UINT flags) {
    static const struct {
        UINT bit;
        const char* name;
    } names[] = {{SWP_NOSIZE, "NOSIZE"},         {SWP_NOMOVE, "NOMOVE"},
                 {SWP_NOZORDER, "NOZORDER"},     {SWP_NOREDRAW, "NOREDRAW"},
                 {SWP_NOACTIVATE, "NOACTIVATE"}, {SWP_SHOWWINDOW, "SHOWWINDOW"},
                 {SWP_HIDEWINDOW, "HIDEWINDOW"}, {SWP_FRAMECHANGED, "FRAMECHANGED"}};
    std::string text;
    for (const auto& name : names)
        if (flags & name.bit) text += (text.empty() ? "" : "|") + std::string(name.name);
    return text.empty() ? "0" : text;
}

std::string InsertAfterName(HWND insertAfter) {
    if (insertAfter == HWND_TOP) return "TOP";
    if (insertAfter == HWND_TOPMOST) return "TOPMOST";
    if (insertAfter == HWND_NOTOPMOST) return "NOTOPMOST";
    if (insertAfter == HWND_BOTTOM) return "BOTTOM";
    return Desktop::Get().Describe(insertAfter);
}

bool SystemDialogClass(host::WindowClass* out, const std::string& name) {
    out->name = name;
    out->style = CS_DBLCLKS | CS_SAVEBITS | 0x0080 /* CS_PARENTDC */;
    out->proc = DefDlgProcA;
    out->wndExtra = DLGWINDOWEXTRA;
    out->system = true;
    return true;
}

void EnsureSystemClasses() {
    Desktop& desktop = Desktop::Get();
    if (desktop.classes.count("#32770")) return;
    host::WindowClass dialog;
    SystemDialogClass(&dialog, "#32770");
    desktop.classes["#32770"] = dialog;
}

void ApplyShowState(Window* window, bool show) {
    if (window->visible == show) return;
    window->visible = show;
    Desktop& desktop = Desktop::Get();
    sim::Trace(show ? "window.show" : "window.hide", "win=" + window->className);
    if (show) {
        // A window that appears is invalid whole and asks to be erased.
        window->invalid = true;
        window->eraseNeeded = true;
        desktop.BringToFront(window->handle);
    } else if (desktop.capture == window->handle) {
        desktop.capture = nullptr;
    }
}

// A window that appears has its frame drawn and its background erased at
// once, inside the SetWindowPos that shows it (as Wine 8 does: WM_NCPAINT,
// WM_ERASEBKGND, before WM_WINDOWPOSCHANGED), not at its first paint.
void EraseNow(HWND handle) {
    host::CallWindow(handle, WM_NCPAINT, 1, 0);
    Window* window = Desktop::Get().Find(handle);
    if (!window || !window->eraseNeeded) return;
    window->eraseNeeded = false;
    HDC dc = GetDC(handle);
    LRESULT erased = host::CallWindow(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ReleaseDC(handle, dc);
    // Not erased: the next BeginPaint asks again.
    if (!erased) {
        if (Window* still = Desktop::Get().Find(handle)) still->eraseNeeded = true;
    }
}

}  // namespace

BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA wndClass) {
    Desktop& desktop = Desktop::Get();
    std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
    EnsureSystemClasses();
    auto it = desktop.classes.find(Lower(ClassNameOf(className).c_str()));
    if (it == desktop.classes.end()) {
        SetLastError(1411 /* ERROR_CLASS_DOES_NOT_EXIST */);
        return FALSE;
    }
    const host::WindowClass& cls = it->second;
    std::memset(wndClass, 0, sizeof *wndClass);
    wndClass->style = cls.style;
    wndClass->lpfnWndProc = cls.proc;
    wndClass->cbClsExtra = cls.clsExtra;
    wndClass->cbWndExtra = cls.wndExtra;
    wndClass->hInstance = cls.system ? instance : cls.instance;
    wndClass->hIcon = cls.icon;
    wndClass->hCursor = cls.cursor;
    wndClass->hbrBackground = cls.background;
    wndClass->lpszClassName = className;
    return TRUE;
}

static ATOM Register(const host::WindowClass& cls) {
    Desktop& desktop = Desktop::Get();
    std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
    EnsureSystemClasses();
    std::string key = Lower(cls.name.c_str());
    if (desktop.classes.count(key)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    desktop.classes[key] = cls;
    std::string proc = cls.proc == DefDlgProcA ? "DefDlgProc" : cls.proc == DefWindowProcA ? "DefWindowProc" : "own";
    sim::Trace("class.register", "name=" + sim::Quote(cls.name) + " proc=" + proc + " style=" + sim::Hex(cls.style) +
                                     " wndExtra=" + std::to_string(cls.wndExtra));
    return static_cast<ATOM>(0xC000 + desktop.classes.size());
}

ATOM RegisterClassA(const WNDCLASSA* wc) {
    if (!wc || !wc->lpszClassName) return 0;
    host::WindowClass cls;
    cls.name = ClassNameOf(wc->lpszClassName);
    cls.style = wc->style;
    cls.proc = wc->lpfnWndProc;
    cls.clsExtra = wc->cbClsExtra;
    cls.wndExtra = wc->cbWndExtra;
    cls.instance = wc->hInstance;
    cls.icon = wc->hIcon;
    cls.cursor = wc->hCursor;
    cls.background = wc->hbrBackground;
    return Register(cls);
}

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
    if (!wc || !wc->lpszClassName || wc->cbSize != sizeof(WNDCLASSEXA)) return 0;
    host::WindowClass cls;
    cls.name = ClassNameOf(wc->lpszClassName);
    cls.style = wc->style;
    cls.proc = wc->lpfnWndProc;
    cls.clsExtra = wc->cbClsExtra;
    cls.wndExtra = wc->cbWndExtra;
    cls.instance = wc->hInstance;
    cls.icon = wc->hIcon;
    cls.cursor = wc->hCursor;
    cls.background = wc->hbrBackground;
    return Register(cls);
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    Desktop& desktop = Desktop::Get();
    HWND handle;
    {
        std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
        EnsureSystemClasses();
        auto it = desktop.classes.find(Lower(ClassNameOf(className).c_str()));
        if (it == desktop.classes.end()) {
            SetLastError(1407 /* ERROR_CANNOT_FIND_WND_CLASS */);
            return nullptr;
        }
        if (parent && !desktop.Find(parent)) {
            SetLastError(1400 /* ERROR_INVALID_WINDOW_HANDLE */);
            return nullptr;
        }
        auto window = std::make_unique<Window>();
        window->handle = desktop.NewHandle();
        window->className = it->second.name;
        window->title = windowName ? windowName : "";
        window->style = style & ~static_cast<DWORD>(WS_VISIBLE);
        window->exStyle = exStyle;
        window->x = x == CW_USEDEFAULT ? 0 : x;
        window->y = x == CW_USEDEFAULT ? 0 : y;
        window->width = width == CW_USEDEFAULT ? 0 : width;
        window->height = width == CW_USEDEFAULT ? 0 : height;
        window->owner = parent;
        window->proc = it->second.proc;
        window->classStyle = it->second.style;
        window->extra.assign(static_cast<size_t>(std::max(0, it->second.wndExtra)), 0);
        window->threadId = host::ThreadIdOfCaller();
        window->enabled = !(style & WS_DISABLED);
        host::NoteWindowCreated(*window);
        handle = window->handle;
        desktop.windows[handle] = std::move(window);
        desktop.zOrder.insert(desktop.zOrder.begin(), handle);
        desktop.BringToFront(handle);
    }
    sim::Trace("window.create", "win=" + desktop.Describe(handle) +
                                    " title=" + sim::Quote(windowName ? windowName : "") +
                                    " style=" + sim::Hex(style, 8) + " exstyle=" + sim::Hex(exStyle) +
                                    " owner=" + (parent ? desktop.Describe(parent) : std::string("none")));
    CREATESTRUCTA create{};
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.hMenu = menu;
    create.hwndParent = parent;
    create.cx = width;
    create.cy = height;
    create.x = x;
    create.y = y;
    create.style = static_cast<LONG>(style);
    create.lpszName = windowName;
    create.lpszClass = className;
    create.dwExStyle = exStyle;
    if (!host::CallWindow(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) && desktop.Find(handle) &&
        desktop.Find(handle)->proc != DefDlgProcA) {
        // A window procedure that refuses WM_NCCREATE ends the creation.
        DestroyWindow(handle);
        return nullptr;
    }
    if (host::CallWindow(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
    return handle;
}

BOOL DestroyWindow(HWND handle) {
    Desktop& desktop = Desktop::Get();
    Window* window = desktop.Find(handle);
    if (!window) {
        SetLastError(1400);
        return FALSE;
    }
    if (window->visible) {
        window->visible = false;
        sim::Trace("window.hide", "win=" + window->className);
    }
    host::CallWindow(handle, WM_DESTROY, 0, 0);
    host::CallWindow(handle, WM_NCDESTROY, 0, 0);
    sim::Trace("window.destroy", "win=" + desktop.Describe(handle));
    {
        std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
        desktop.Remove(handle);
    }
    return TRUE;
}

BOOL IsWindow(HWND handle) { return Desktop::Get().Find(handle) != nullptr; }

BOOL IsWindowVisible(HWND handle) {
    Window* window = Desktop::Get().Find(handle);
    return window && window->visible;
}

BOOL IsWindowEnabled(HWND handle) {
    Window* window = Desktop::Get().Find(handle);
    return window && window->enabled;
}

BOOL EnableWindow(HWND handle, BOOL enable) {
    Window* window = Desktop::Get().Find(handle);
    if (!window) return FALSE;
    BOOL wasDisabled = !window->enabled;
    if (window->enabled != (enable != 0)) {
        window->enabled = enable != 0;
        host::CallWindow(handle, WM_ENABLE, enable, 0);
    }
    return wasDisabled;
}

BOOL IsIconic(HWND handle) {
    // The panel is never minimised in the simulated desktop unless the world says so.
    Window* window = Desktop::Get().Find(handle);
    return window && (window->style & 0x20000000L /* WS_MINIMIZE */) ? TRUE : FALSE;
}

LONG_PTR GetWindowLongPtrA(HWND handle, int index) {
    Window* window = Desktop::Get().Find(handle);
    if (!window) {
        SetLastError(1400);
        return 0;
    }
    switch (index) {
    case GWL_STYLE: return static_cast<LONG_PTR>(window->style | (window->visible ? WS_VISIBLE : 0));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(window->exStyle);
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(window->proc);
    case GWLP_USERDATA: return window->userData;
    default: break;
    }
    if (index < 0 || static_cast<size_t>(index) + sizeof(LONG_PTR) > window->extra.size()) {
        SetLastError(1413 /* ERROR_INVALID_INDEX */);
        return 0;
    }
    LONG_PTR value;
    std::memcpy(&value, window->extra.data() + index, sizeof value);
    return value;
}

LONG_PTR SetWindowLongPtrA(HWND handle, int index, LONG_PTR value) {
    Window* window = Desktop::Get().Find(handle);
    if (!window) {
        SetLastError(1400);
        return 0;
    }
    LONG_PTR previous = GetWindowLongPtrA(handle, index);
    switch (index) {
    case GWL_STYLE: window->style = static_cast<DWORD>(value) & ~static_cast<DWORD>(WS_VISIBLE); return previous;
    case GWL_EXSTYLE:
        window->exStyle = static_cast<DWORD>(value);
        sim::Trace("window.exstyle", "win=" + window->className + " from=" + sim::Hex(static_cast<DWORD>(previous)) +
                                         " to=" + sim::Hex(window->exStyle));
        return previous;
    case GWLP_WNDPROC: window->proc = reinterpret_cast<WNDPROC>(value); return previous;
    case GWLP_USERDATA: window->userData = value; return previous;
    default: break;
    }
    if (index < 0 || static_cast<size_t>(index) + sizeof(LONG_PTR) > window->extra.size()) {
        SetLastError(1413);
        return 0;
    }
    std::memcpy(window->extra.data() + index, &value, sizeof value);
    return previous;
}

LONG GetWindowLongA(HWND handle, int index) { return static_cast<LONG>(GetWindowLongPtrA(handle, index)); }
LONG SetWindowLongA(HWND handle, int index, LONG value) {
    return static_cast<LONG>(SetWindowLongPtrA(
        handle, index,
        index == GWL_EXSTYLE || index == GWL_STYLE ? static_cast<LONG_PTR>(static_cast<DWORD>(value)) : value));
}

BOOL SetWindowTextA(HWND handle, LPCSTR text) {
    Window* window = Desktop::Get().Find(handle);
    if (!window) return FALSE;
    window->title = text ? text : "";
    sim::Trace("window.title", "win=" + window->className + " title=" + sim::Quote(window->title));
    return TRUE;
}

int GetWindowTextA(HWND handle, LPSTR text, int maxCount) {
    Window* window = Desktop::Get().Find(handle);
    if (!window || !text || maxCount <= 0) return 0;
    int n = static_cast<int>(std::min<size_t>(window->title.size(), static_cast<size_t>(maxCount - 1)));
    std::memcpy(text, window->title.data(), static_cast<size_t>(n));
    text[n] = 0;
    return n;
}

HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
    Window* window = Desktop::Get().FindByClassAndTitle(className, windowName);
    // The program's look-ups; the driver's own (finding the panel) are not its doing.
    if (host::OnProgramThread())
        sim::Trace("window.find", "class=" + (className ? sim::Quote(className) : std::string("null")) +
                                      " title=" + (windowName ? sim::Quote(windowName) : std::string("null")) +
                                      " found=" + (window ? "1" : "0"));
    return window ? window->handle : nullptr;
}

HWND GetDlgItem(HWND dialog, int id) {
    Desktop& desktop = Desktop::Get();
    std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
    for (auto& entry : desktop.windows) {
        Window* window = entry.second.get();
        if (!window->destroyed && window->owner == dialog && (window->style & WS_CHILD) && window->controlId == id)
            return window->handle;
    }
    return nullptr;
}

HWND GetParent(HWND handle) {
    Window* window = Desktop::Get().Find(handle);
    return window ? window->owner : nullptr;
}

BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Desktop& desktop = Desktop::Get();
    Window* window = desktop.Find(handle);
    if (!window) {
        SetLastError(1400);
        return FALSE;
    }
    WINDOWPOS pos{handle, insertAfter, x, y, cx, cy, flags};
    if (!window->foreign) host::CallWindow(handle, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    window = desktop.Find(handle);
    if (!window) return FALSE;
    if (!(pos.flags & SWP_NOMOVE)) {
        window->x = pos.x;
        window->y = pos.y;
    }
    if (!(pos.flags & SWP_NOSIZE)) {
        window->width = std::max(0, pos.cx);
        window->height = std::max(0, pos.cy);
        window->invalid = true;
        window->eraseNeeded = true;
    }
    if (!(pos.flags & SWP_NOZORDER)) {
        if (pos.hwndInsertAfter == HWND_TOPMOST) {
            window->topmost = true;
            window->exStyle |= WS_EX_TOPMOST;
        } else if (pos.hwndInsertAfter == HWND_NOTOPMOST) {
            window->topmost = false;
            window->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
        }
        desktop.BringToFront(handle);
    }
    std::string place;
    if (!(pos.flags & SWP_NOMOVE)) place += " x=" + std::to_string(pos.x) + " y=" + std::to_string(pos.y);
    if (!(pos.flags & SWP_NOSIZE)) place += " cx=" + std::to_string(pos.cx) + " cy=" + std::to_string(pos.cy);
    if (!(pos.flags & SWP_NOZORDER)) place += " z=" + InsertAfterName(pos.hwndInsertAfter);
    std::string flagText = "flags=" + Flags(flags);
    if (pos.flags != flags) flagText += "->" + Flags(pos.flags);
    sim::Trace("window.pos", "win=" + window->className + place + " " + flagText);
    bool wasVisible = window->visible;
    if (pos.flags & SWP_SHOWWINDOW) ApplyShowState(window, true);
    if (pos.flags & SWP_HIDEWINDOW) ApplyShowState(window, false);
    bool shown = !wasVisible && window->visible;
    bool hidden = wasVisible && !window->visible;
    if (window->foreign) return TRUE;
    // Without SWP_NOACTIVATE the window is activated, shown or not (as
    // documented, and as Wine 8 does for a window kept hidden).
    if (!(pos.flags & SWP_NOACTIVATE) && !(window->style & WS_CHILD)) host::ActivateWindow(handle);
    if (shown) EraseNow(handle);
    if (!desktop.Find(handle)) return TRUE;
    // Sent only when the place, size, z-order or visibility changed (as
    // documented; Wine 8 sends none for a hide of a hidden window).
    UINT unchanged = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
    if ((pos.flags & unchanged) != unchanged || shown || hidden || (pos.flags & SWP_FRAMECHANGED))
        host::CallWindow(handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    if ((pos.flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) host::CheckWindowDpi(handle);
    // Hiding the active window activates another: the one active before it,
    // else the frontmost shown one. Keys no longer reach this one.
    if (hidden) desktop.PassForegroundOn(handle);
    return TRUE;
}

BOOL ShowWindow(HWND handle, int command) {
    Desktop& desktop = Desktop::Get();
    Window* window = desktop.Find(handle);
    if (!window) return FALSE;
    BOOL wasVisible = window->visible ? TRUE : FALSE;
    bool show = command != SW_HIDE;
    if (show == static_cast<bool>(wasVisible)) return wasVisible;
    host::CallWindow(handle, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
    if (command == SW_SHOWNA || command == 4 /* SW_SHOWNOACTIVATE */ || command == 7 /* SW_SHOWMINNOACTIVE */ || !show)
        flags |= SWP_NOACTIVATE;
    SetWindowPos(handle, nullptr, 0, 0, 0, 0, flags);
    return wasVisible;
}

BOOL GetWindowRect(HWND handle, LPRECT rect) {
    Window* window = Desktop::Get().Find(handle);
    if (!window || !rect) return FALSE;
    *rect = RECT{window->x, window->y, host::Saturate(int64_t{window->x} + window->width),
                 host::Saturate(int64_t{window->y} + window->height)};
    return TRUE;
}

BOOL GetClientRect(HWND handle, LPRECT rect) {
    Window* window = Desktop::Get().Find(handle);
    if (!window || !rect) return FALSE;
    *rect = RECT{0, 0, window->width, window->height};
    return TRUE;
}

BOOL ScreenToClient(HWND handle, LPPOINT point) {
    Window* window = Desktop::Get().Find(handle);
    if (!window || !point) return FALSE;
    point->x = host::Saturate(int64_t{point->x} - window->x);
    point->y = host::Saturate(int64_t{point->y} - window->y);
    return TRUE;
}

BOOL ClientToScreen(HWND handle, LPPOINT point) {
    Window* window = Desktop::Get().Find(handle);
    if (!window || !point) return FALSE;
    point->x = host::Saturate(int64_t{point->x} + window->x);
    point->y = host::Saturate(int64_t{point->y} + window->y);
    return TRUE;
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    if (!instance) return reinterpret_cast<HICON>(0x10003);  // a system icon
    if (!IS_INTRESOURCE(name)) return nullptr;
    int id = static_cast<int>(reinterpret_cast<uintptr_t>(name));
    if (!host::FindEmbedded(nullptr, 14, id)) {
        SetLastError(1813 /* ERROR_RESOURCE_TYPE_NOT_FOUND */);
        return nullptr;
    }
    return reinterpret_cast<HICON>(static_cast<uintptr_t>(0x20000 + id));
}

HCURSOR LoadCursorA(HINSTANCE, LPCSTR) { return reinterpret_cast<HCURSOR>(0x10005); }

int GetSystemMetrics(int index) {
    const sim::World& world = sim::TheWorld();
    // The virtual screen: the rectangle around every monitor.
    sim::ScreenRect all;
    std::vector<sim::MonitorArea> monitors = sim::Monitors();
    for (const sim::MonitorArea& monitor : monitors) {
        all.left = std::min(all.left, monitor.area.left);
        all.top = std::min(all.top, monitor.area.top);
        all.right = std::max(all.right, monitor.area.right);
        all.bottom = std::max(all.bottom, monitor.area.bottom);
    }
    switch (index) {
    // The primary monitor's, as on Windows.
    case SM_CXSCREEN: return world.screenWidth;
    case SM_CYSCREEN: return world.screenHeight;
    case SM_XVIRTUALSCREEN: return all.left;
    case SM_YVIRTUALSCREEN: return all.top;
    case SM_CXVIRTUALSCREEN: return all.right - all.left;
    case SM_CYVIRTUALSCREEN: return all.bottom - all.top;
    case SM_CMONITORS: return static_cast<int>(monitors.size());
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    default: return 0;
    }
}

BOOL WTSRegisterSessionNotification(HWND handle, DWORD flags) {
    Window* window = Desktop::Get().Find(handle);
    if (!window) return FALSE;
    host::RegisterSessionWindow(handle);
    sim::Trace("wts.register", "win=" + window->className + " flags=" + std::to_string(flags));
    return TRUE;
}
