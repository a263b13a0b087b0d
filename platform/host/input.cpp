#include "platform/host/input.h"

#include <cstdlib>

#include "platform/host/clock.h"

namespace host {
namespace {
// The last single press, against which the next one is tested for a double click; valid is false
// until there is one and again after a double click.
struct LastClick {
    HWND window = nullptr;
    uint64_t time = 0;
    POINT screen{0, 0};
    bool valid = false;
} lastClick;

bool keyDown[256];

void Queue(const InputEvent& event) {
    Desktop& desktop = Desktop::Get();
    std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
    desktop.input.push_back(event);
}

bool IsKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}
}  // namespace

void QueueMouseMove(POINT screen) { Queue(InputEvent{WM_MOUSEMOVE, screen, 0, 0}); }

void QueueMouseButton(bool down, POINT screen) {
    Queue(InputEvent{down ? static_cast<UINT>(WM_LBUTTONDOWN) : static_cast<UINT>(WM_LBUTTONUP), screen, 0, 0});
}

// The signed delta travels in the unsigned key field; TranslateInput casts it back to int.
void QueueMouseWheel(int delta, POINT screen) {
    Queue(InputEvent{WM_MOUSEWHEEL, screen, static_cast<WPARAM>(delta), 0});
}

void QueueKey(UINT virtualKey, bool down, bool repeat, bool alt) {
    // Repeat count 1; bit 29: Alt held (the context code); bit 30: the key
    // was down before; bit 31: released.
    LPARAM data = 1;
    if (alt) data |= 1L << 29;
    if (repeat || !down) data |= 1L << 30;
    if (!down) data |= static_cast<LPARAM>(1UL << 31);
    UINT message = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    Queue(InputEvent{message, POINT{0, 0}, virtualKey & 0xFF, data});
}

bool TranslateInput(const InputEvent& event, MSG* msg) {
    Desktop& desktop = Desktop::Get();
    std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
    *msg = MSG{};
    msg->time = static_cast<DWORD>(Now());
    if (IsKeyMessage(event.message)) {
        Window* target = desktop.Find(desktop.focus);
        msg->pt = desktop.cursor;
        if (!target || target->foreign) return false;
        msg->hwnd = target->handle;
        msg->message = event.message;
        msg->wParam = event.key;
        msg->lParam = event.keyData;
        return true;
    }
    if (event.message == WM_MOUSEWHEEL) {
        // The wheel goes to the focus window wherever the pointer is: the
        // signed delta in the high word, the pointer in screen coordinates.
        Window* target = desktop.Find(desktop.focus);
        msg->pt = event.screen;
        if (!target || target->foreign) return false;
        WORD buttons = desktop.leftButtonDown ? MK_LBUTTON : 0;
        msg->hwnd = target->handle;
        msg->message = WM_MOUSEWHEEL;
        msg->wParam = MAKEWPARAM(buttons, static_cast<WORD>(static_cast<int>(event.key)));
        msg->lParam = MAKELPARAM(event.screen.x, event.screen.y);
        return true;
    }
    HWND targetHandle = desktop.capture ? desktop.capture : desktop.WindowAt(event.screen);
    Window* target = desktop.Find(targetHandle);
    msg->pt = event.screen;
    if (!target || target->foreign || !target->enabled) return false;
    msg->hwnd = target->handle;
    msg->message = event.message;
    bool buttonAfter = event.message == WM_LBUTTONDOWN || (event.message == WM_MOUSEMOVE && desktop.leftButtonDown);
    msg->wParam = buttonAfter ? MK_LBUTTON : 0;
    // The client point travels as two 16-bit halves, as on Windows.
    msg->lParam = MAKELPARAM(int64_t{event.screen.x} - target->x, int64_t{event.screen.y} - target->y);
    // A double click: the second press strictly within the double-click time
    // and the double-click rectangle centred on the first.
    if (event.message == WM_LBUTTONDOWN && (target->classStyle & CS_DBLCLKS) && lastClick.valid &&
        lastClick.window == target->handle && Now() - lastClick.time < GetDoubleClickTime() &&
        std::abs(int64_t{event.screen.x} - lastClick.screen.x) < GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
        std::abs(int64_t{event.screen.y} - lastClick.screen.y) < GetSystemMetrics(SM_CYDOUBLECLK) / 2)
        msg->message = WM_LBUTTONDBLCLK;
    return true;
}

void CommitInput(const InputEvent& event, const MSG& msg) {
    Desktop& desktop = Desktop::Get();
    std::lock_guard<std::recursive_mutex> lock(desktop.mutex);
    if (IsKeyMessage(event.message)) {
        keyDown[event.key & 0xFF] = event.message == WM_KEYDOWN || event.message == WM_SYSKEYDOWN;
        return;
    }
    desktop.cursor = event.screen;
    if (event.message == WM_LBUTTONDOWN) {
        desktop.leftButtonDown = true;
        if (msg.message == WM_LBUTTONDBLCLK) {
            lastClick.valid = false;  // a third press starts afresh
        } else {
            lastClick = LastClick{msg.hwnd, Now(), event.screen, true};
        }
    } else if (event.message == WM_LBUTTONUP) {
        desktop.leftButtonDown = false;
    }
}

}  // namespace host
