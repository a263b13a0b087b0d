// Our small application and dialog framework: one application object whose
// InitInstance runs the program, windows with message maps, and a modal
// dialog built from a dialog template that runs its own message loop. The
// same code serves the Windows build and the host build.
#pragma once
#include "platform/win32.h"

class CWnd;

// One message map entry: the message and a function that cracks wParam and
// lParam for the typed handler it stands for.
struct MessageMapEntry {
    UINT message;
    LRESULT (*dispatch)(CWnd* window, WPARAM wParam, LPARAM lParam);
};

struct MessageMap {
    const MessageMap* base;
    const MessageMapEntry* entries;  // ends with an entry whose dispatch is null
};

// Cracks the parameters for a handler by its signature.
template <typename Handler>
struct MessageCracker;

template <class C>
struct MessageCracker<void (C::*)()> {
    template <void (C::*H)()>
    static LRESULT Call(CWnd* w, WPARAM, LPARAM) {
        (static_cast<C*>(w)->*H)();
        return 0;
    }
};
template <class C>
struct MessageCracker<HICON (C::*)()> {
    template <HICON (C::*H)()>
    static LRESULT Call(CWnd* w, WPARAM, LPARAM) {
        return reinterpret_cast<LRESULT>((static_cast<C*>(w)->*H)());
    }
};
template <class C>
struct MessageCracker<void (C::*)(UINT, POINT)> {
    template <void (C::*H)(UINT, POINT)>
    static LRESULT Call(CWnd* w, WPARAM wParam, LPARAM lParam) {
        (static_cast<C*>(w)->*H)(static_cast<UINT>(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    }
};
template <class C>
struct MessageCracker<void (C::*)(UINT_PTR)> {
    template <void (C::*H)(UINT_PTR)>
    static LRESULT Call(CWnd* w, WPARAM wParam, LPARAM) {
        (static_cast<C*>(w)->*H)(static_cast<UINT_PTR>(wParam));
        return 0;
    }
};
template <class C>
struct MessageCracker<void (C::*)(WINDOWPOS*)> {
    template <void (C::*H)(WINDOWPOS*)>
    static LRESULT Call(CWnd* w, WPARAM, LPARAM lParam) {
        (static_cast<C*>(w)->*H)(reinterpret_cast<WINDOWPOS*>(lParam));
        return 0;
    }
};
template <class C>
struct MessageCracker<LRESULT (C::*)(WPARAM, LPARAM)> {
    template <LRESULT (C::*H)(WPARAM, LPARAM)>
    static LRESULT Call(CWnd* w, WPARAM wParam, LPARAM lParam) {
        return (static_cast<C*>(w)->*H)(wParam, lParam);
    }
};

// An entry of a message map: ON_MESSAGE(WM_PAINT, &CMyDlg::OnPaint).
#define ON_MESSAGE(message, handler) \
    { (message), &MessageCracker<decltype(handler)>::template Call<handler> }
#define END_MESSAGE_MAP() \
    { 0, nullptr }

class CWnd {
public:
    CWnd() = default;
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    virtual const MessageMap* GetMessageMap() const;
    // The window procedure of a framework window: the message map first,
    // default processing for everything it does not list.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Called by the message loop before a message is translated and
    // dispatched; nonzero when it consumed the message.
    virtual BOOL PreTranslateMessage(MSG* msg);

    // Default processing of the message being handled.
    LRESULT Default();
    // WM_CLOSE when the map does not handle it.
    virtual void OnClose();

    // Creates a plain framework window of an anonymous class.
    BOOL CreateEx(DWORD exStyle, LPCSTR title, DWORD style, int x, int y, int width, int height, HWND parent);
    BOOL DestroyWindow();

    // Connects a window to this object and routes its messages through the
    // message map; the previous window procedure does default processing.
    void Attach(HWND window);
    void Detach();

    static CWnd* FromHandle(HWND window);
    static LRESULT CALLBACK FrameworkWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    WNDPROC m_oldWndProc = nullptr;

private:
    MSG m_current{};
    static const MessageMap messageMap;
};

class CDialog : public CWnd {
public:
    CDialog(UINT templateId, CWnd* parent);
    ~CDialog() override;

    // Creates the dialog from its template, runs the modal loop until the
    // dialog ends, destroys the window and returns the end result.
    virtual INT_PTR DoModal();
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int result);
    void OnClose() override;
    // No standard dialog keyboard processing: a dialog of this framework has
    // no controls to move between.
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    virtual void DoDataExchange() {}
    UINT m_templateId;
    CWnd* m_parent;
    // A message posted to the dialog that its modal loop takes ahead of
    // everything queued before it (0: none): a request to end, which should
    // not wait behind a backlog of slow ones.
    UINT m_endRequest = 0;

private:
    static INT_PTR CALLBACK FrameworkDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool m_continueModal = false;
    int m_moveLoops = 0;  // the system's move or size loops under way on this window
    void LeaveMoveLoop();
    void LeaveSystemLoops();
    static void CALLBACK LeaveSystemLoopsAgain(HWND, UINT, UINT_PTR, DWORD);
    UINT_PTR m_leaveLoopsTimer = 0;  // from the dialog's end until its loop runs again
    bool m_quitPosted = false;       // WM_QUIT posted to end a loop of the system's
    INT_PTR m_modalResult = -1;
};

class CWinApp;

// The application object's commands, a table from command id to handler.
struct CommandMapEntry {
    UINT command;
    void (CWinApp::*handler)();
};
struct CommandMap {
    const CommandMapEntry* entries;  // ends with an entry whose handler is null
};

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    virtual const CommandMap* GetMessageMap() const;
    // Runs the handler of a command; false when the map has none.
    bool OnCommand(UINT command);
    // The framework's default help command handler: the program has no help.
    void OnHelp() {}

    HINSTANCE m_hInstance = nullptr;
    CWnd* m_pMainWnd = nullptr;
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
void AfxSetInstanceHandle(HINSTANCE instance);
// The framework's program entry: runs the application object.
int AfxWinMain();

constexpr UINT ID_HELP = 0xE146;
