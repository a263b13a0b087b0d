// sequence-hook.dll, test-only: loaded into the panel's process by the
// hooks the Wine runner sets on the panel's thread, it writes every message
// the panel's window procedure gets, sent (WH_CALLWNDPROC) or taken from the
// queue (WH_GETMESSAGE, removed messages only), to the file named by
// QUELLPAD_SEQUENCE_LOG, one line each as tools/sequences reads them.
#include <cstdio>

#include <windows.h>

#include "protocol/panel_messages.h"
#include "tools/sequences/panel_sequences.h"

namespace {

bool IsPanel(HWND window) {
    char name[32];
    return window && GetClassNameA(window, name, sizeof name) > 0 && lstrcmpiA(name, PANEL_WINDOW_CLASS) == 0;
}

void Note(UINT message, WPARAM wParam, bool posted) {
    char path[MAX_PATH];
    DWORD length = GetEnvironmentVariableA("QUELLPAD_SEQUENCE_LOG", path, sizeof path);
    if (length == 0 || length >= sizeof path) return;
    // Opened for each line: the panel may end at any moment.
    FILE* file = std::fopen(path, "a");
    if (!file) return;
    std::fprintf(file, "%s\n", sequences::FormatReceived(sequences::Received{message, wParam, posted}).c_str());
    std::fclose(file);
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK SequenceCallWndProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (IsPanel(call->hwnd)) Note(call->message, call->wParam, false);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

extern "C" __declspec(dllexport) LRESULT CALLBACK SequenceGetMessage(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && wParam == PM_REMOVE) {
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        if (IsPanel(msg->hwnd)) Note(msg->message, msg->wParam, true);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
