#include "platform/framework/framework.h"

namespace {
CWinApp* theApplication = nullptr;
HINSTANCE instanceHandle = nullptr;
const char kFrameClass[] = "QuellpadFrameWnd";

// The system sends WM_DESTROY and WM_NCDESTROY while a window is destroyed,
// and WM_INITDIALOG while a dialog is created; it never posts them. Anyone
// may post or send them to a window of ours, though, so the framework acts on
// them only while it is destroying a window (and with it the windows it
// owns) or creating a dialog. Everything runs on the UI thread.
int destroyDepth = 0;
CDialog* dialogBeingCreated = nullptr;
CDialog* dialogEnding = nullptr;  // ended, its loop not yet run again

BOOL FrameworkDestroyWindow(HWND window) {
    ++destroyDepth;
    BOOL destroyed = ::DestroyWindow(window);
    --destroyDepth;
    return destroyed;
}
}  // namespace

// ---- CWnd ----

const MessageMapEntry kNoEntries[] = {END_MESSAGE_MAP()};
const MessageMap CWnd::messageMap = {nullptr, kNoEntries};

CWnd::~CWnd() {
    if (m_hWnd && IsWindow(m_hWnd)) FrameworkDestroyWindow(m_hWnd);
}

const MessageMap* CWnd::GetMessageMap() const { return &messageMap; }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    MSG saved = m_current;
    m_current.hwnd = m_hWnd;
    m_current.message = message;
    m_current.wParam = wParam;
    m_current.lParam = lParam;
    LRESULT result = 0;
    bool handled = false;
    for (const MessageMap* map = GetMessageMap(); map && !handled; map = map->base) {
        for (const MessageMapEntry* entry = map->entries; entry->dispatch; ++entry) {
            if (entry->message == message) {
                result = entry->dispatch(this, wParam, lParam);
                handled = true;
                break;
            }
        }
    }
    if (!handled) {
        if (message == WM_CLOSE) {
            OnClose();
        } else {
            result = Default();
        }
    }
    m_current = saved;
    return result;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// A plain window closes by being destroyed, through the framework, so that
// the windows it owns are torn down as well.
void CWnd::OnClose() { DestroyWindow(); }

LRESULT CWnd::Default() {
    if (m_oldWndProc)
        return CallWindowProcA(m_oldWndProc, m_hWnd, m_current.message, m_current.wParam, m_current.lParam);
    return DefWindowProcA(m_hWnd, m_current.message, m_current.wParam, m_current.lParam);
}

CWnd* CWnd::FromHandle(HWND window) { return reinterpret_cast<CWnd*>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

void CWnd::Attach(HWND window) {
    m_hWnd = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_oldWndProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::FrameworkWndProc)));
}

void CWnd::Detach() {
    if (m_hWnd && m_oldWndProc) SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_oldWndProc));
    if (m_hWnd) SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, 0);
    m_hWnd = nullptr;
    m_oldWndProc = nullptr;
}

LRESULT CALLBACK CWnd::FrameworkWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* object = FromHandle(window);
    if (!object) return DefWindowProcA(window, message, wParam, lParam);
    // Not sent by the system: a live window is neither torn down nor
    // detached, and an attached dialog is not initialised again.
    if ((message == WM_DESTROY || message == WM_NCDESTROY) && destroyDepth == 0) return 0;
    if (message == WM_INITDIALOG) return 0;
    LRESULT result = object->WindowProc(message, wParam, lParam);
    if (message == WM_NCDESTROY) object->Detach();
    return result;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR title, DWORD style, int x, int y, int width, int height, HWND parent) {
    WNDCLASSA existing;
    if (!GetClassInfoA(AfxGetInstanceHandle(), kFrameClass, &existing)) {
        // Default attributes: no class style, cursor, background or icon.
        WNDCLASSA frameClass{};
        frameClass.lpfnWndProc = DefWindowProcA;
        frameClass.hInstance = AfxGetInstanceHandle();
        frameClass.lpszClassName = kFrameClass;
        RegisterClassA(&frameClass);
    }
    HWND window = CreateWindowExA(exStyle, kFrameClass, title, style, x, y, width, height, parent, nullptr,
                                  AfxGetInstanceHandle(), nullptr);
    if (!window) return FALSE;
    Attach(window);
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    return FrameworkDestroyWindow(m_hWnd);
}

// ---- CDialog ----

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parent(parent) {}

CDialog::~CDialog() = default;

BOOL CDialog::OnInitDialog() { return TRUE; }

void CDialog::OnOK() {
    DoDataExchange();
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// A dialog closes as the system's dialogs do: its default processing turns
// WM_CLOSE into the Cancel command.
void CDialog::OnClose() { Default(); }

// A modal loop of the system's running on this thread (a move or size loop
// a caption press or a system command began, a menu) never looks at the
// dialog's flag, so the dialog's own loop would not run again: Wine's move
// loop ends only on a button release, Enter or Escape, Windows' also when it
// loses the capture. Loops nested in each other end one at a time: each
// end (WM_EXITSIZEMOVE) of one asks the next to end.
void CDialog::LeaveMoveLoop() {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    bool flagged = GetGUIThreadInfo(GetCurrentThreadId(), &info) && (info.flags & GUI_INMOVESIZE);
    if (m_moveLoops == 0 && !flagged) return;
    if (flagged) ReleaseCapture();
    // Read off the queue by the loop itself; otherwise gone with the window.
    PostMessageA(m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
}

void CDialog::LeaveSystemLoops() {
    LeaveMoveLoop();
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(GetCurrentThreadId(), &info) && (info.flags & GUI_INMENUMODE)) EndMenu();
}

// Some loops of the system's show in no flag: a dialog box of its own (Wine
// opens one for a posted system command), or the outer one of nested move
// loops once the inner one released the capture. A tick can only come while
// such a loop runs, since the dialog's loop stops at its end: each asks the
// loops again, and posts WM_QUIT, which every modal loop of the system's
// ends on (a dialog box passes it on, Wine's move loop keeps it).
void CALLBACK CDialog::LeaveSystemLoopsAgain(HWND, UINT, UINT_PTR, DWORD) {
    CDialog* dialog = dialogEnding;
    if (!dialog || !dialog->m_hWnd) return;
    dialog->LeaveSystemLoops();
    PostQuitMessage(0);
    dialog->m_quitPosted = true;
}

void CDialog::EndDialog(int result) {
    m_modalResult = result;
    m_continueModal = false;
    LeaveSystemLoops();
    if (!m_leaveLoopsTimer) {
        dialogEnding = this;
        m_leaveLoopsTimer = SetTimer(nullptr, 0, 100, &CDialog::LeaveSystemLoopsAgain);
    }
}

BOOL CDialog::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ENTERSIZEMOVE) ++m_moveLoops;
    if (message == WM_EXITSIZEMOVE) {
        if (m_moveLoops > 0) --m_moveLoops;
        if (!m_continueModal && m_hWnd) LeaveMoveLoop();
    }
    // OK and Cancel commands end the dialog unless the map handles them.
    if (message == WM_COMMAND && lParam == 0) {
        bool mapped = false;
        for (const MessageMapEntry* entry = GetMessageMap()->entries; entry->dispatch; ++entry)
            mapped = mapped || entry->message == WM_COMMAND;
        if (!mapped && LOWORD(wParam) == IDOK) {
            OnOK();
            return 0;
        }
        if (!mapped && LOWORD(wParam) == IDCANCEL) {
            OnCancel();
            return 0;
        }
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

INT_PTR CALLBACK CDialog::FrameworkDlgProc(HWND window, UINT message, WPARAM, LPARAM lParam) {
    // Only the WM_INITDIALOG of the creation under way carries a dialog.
    CDialog* dialog = dialogBeingCreated;
    if (message != WM_INITDIALOG || !dialog || lParam != reinterpret_cast<LPARAM>(dialog) || dialog->m_hWnd)
        return FALSE;
    dialogBeingCreated = nullptr;
    dialog->Attach(window);
    return dialog->OnInitDialog();
}

INT_PTR CDialog::DoModal() {
    HINSTANCE instance = AfxGetInstanceHandle();
    HRSRC resource = FindResourceA(instance, MAKEINTRESOURCEA(m_templateId), RT_DIALOG);
    HGLOBAL data = resource ? LoadResource(instance, resource) : nullptr;
    const void* dialogTemplate = data ? LockResource(data) : nullptr;
    if (!dialogTemplate) return -1;

    HWND parent = m_parent ? m_parent->m_hWnd : nullptr;
    bool parentWasEnabled = parent && IsWindowEnabled(parent);
    if (parentWasEnabled) EnableWindow(parent, FALSE);

    m_continueModal = true;
    m_modalResult = -1;
    dialogBeingCreated = this;
    HWND window = CreateDialogIndirectParamA(instance, static_cast<LPCDLGTEMPLATEA>(dialogTemplate), parent,
                                             &CDialog::FrameworkDlgProc, reinterpret_cast<LPARAM>(this));
    dialogBeingCreated = nullptr;
    if (window && m_continueModal) {
        // The modal loop: retrieve, let the dialog filter, translate, dispatch.
        // A dialog whose template asks to be visible is shown once the loop
        // first runs out of messages.
        bool showOnIdle = (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) == 0;
        MSG msg;
        // The loop also ends when the window is gone (destroyed with its owner).
        while (m_continueModal && IsWindow(window)) {
            if (showOnIdle && !PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
                showOnIdle = false;
                ShowWindow(window, SW_SHOWNORMAL);
                UpdateWindow(window);
                continue;
            }
            // The end request first, whatever was posted before it: handlers
            // may block for a while (a fade), and others may post them faster
            // than they run. A peek may retrieve WM_QUIT whatever its filter.
            bool early = m_endRequest && PeekMessageA(&msg, window, m_endRequest, m_endRequest, PM_REMOVE);
            if ((early && msg.message == WM_QUIT) || (!early && !GetMessageA(&msg, nullptr, 0, 0))) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (!PreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
    }
    if (m_leaveLoopsTimer) {
        KillTimer(nullptr, m_leaveLoopsTimer);
        m_leaveLoopsTimer = 0;
        dialogEnding = nullptr;
    }
    // The WM_QUIT that ended a loop of the system's and is still queued was
    // ours, not the program's.
    if (m_quitPosted) {
        MSG quit;
        PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        m_quitPosted = false;
    }
    if (window && IsWindow(window))
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    if (parentWasEnabled) EnableWindow(parent, TRUE);
    if (window && IsWindow(window)) FrameworkDestroyWindow(window);
    m_hWnd = nullptr;
    return m_modalResult;
}

// ---- CWinApp ----

const CommandMapEntry kAppCommands[] = {{ID_HELP, &CWinApp::OnHelp}, {0, nullptr}};
const CommandMap kAppCommandMap = {kAppCommands};

CWinApp::CWinApp() { theApplication = this; }
CWinApp::~CWinApp() {
    if (theApplication == this) theApplication = nullptr;
}
BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return 0; }
const CommandMap* CWinApp::GetMessageMap() const { return &kAppCommandMap; }

bool CWinApp::OnCommand(UINT command) {
    for (const CommandMapEntry* entry = GetMessageMap()->entries; entry->handler; ++entry) {
        if (entry->command == command) {
            (this->*(entry->handler))();
            return true;
        }
    }
    return false;
}

CWinApp* AfxGetApp() { return theApplication; }
HINSTANCE AfxGetInstanceHandle() { return instanceHandle; }
void AfxSetInstanceHandle(HINSTANCE instance) { instanceHandle = instance; }

int AfxWinMain() {
    CWinApp* app = AfxGetApp();
    if (!app) return -1;
    app->m_hInstance = AfxGetInstanceHandle();
    if (!app->InitInstance()) return app->ExitInstance();
    // An application that returns TRUE would run a message loop of its own;
    // this framework's programs do all their work inside InitInstance.
    return app->ExitInstance();
}
