#include "shell/quellpad_app.h"

#include "backends/resolution.h"
#include "protocol/panel_messages.h"
#include "shell/quellpad_dlg.h"
#include "shell/shell_globals.h"

CQuellpadApp theApp;

namespace {
const CommandMapEntry kCommands[] = {{ID_HELP, &CWinApp::OnHelp}, {0, nullptr}};
const CommandMap kCommandMap = {kCommands};
}  // namespace

CQuellpadApp::CQuellpadApp() = default;
CQuellpadApp::~CQuellpadApp() = default;

const CommandMap* CQuellpadApp::GetMessageMap() const { return &kCommandMap; }

BOOL CQuellpadApp::InitInstance() {
    // The panel is of its own class while behaving as an ordinary dialog:
    // a copy of the system dialog class under the name its template names.
    WNDCLASSA dialogClass;
    GetClassInfoA(m_hInstance, "#32770", &dialogClass);
    dialogClass.lpszClassName = PANEL_WINDOW_CLASS;
    WNDCLASSA existing;
    if (!GetClassInfoA(m_hInstance, PANEL_WINDOW_CLASS, &existing)) RegisterClassA(&dialogClass);

    CWnd* parent = nullptr;
    if (!ownerWindow.m_hWnd) {
        ownerWindow.CreateEx(0, "", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr);
    }
    if (ownerWindow.m_hWnd) parent = &ownerWindow;

    CoInitialize(nullptr);
    // The display vendor's object, used by the resolution row.
    if (FAILED(CreateDisplayService(&displayService))) displayService = nullptr;

    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExA(&version);
    vistaMode = version.dwMajorVersion > 5 ? 1 : 0;

    {
        CQuellpadDlg dialog(parent);
        m_pMainWnd = &dialog;
        dialog.DoModal();
        m_pMainWnd = nullptr;
        if (displayService) {
            displayService->Release();
            displayService = nullptr;
        }
        // The dialog (and with it the audio back-end) goes while COM is still up.
    }
    CoUninitialize();
    return FALSE;
}
