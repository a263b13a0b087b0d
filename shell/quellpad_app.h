// The application object: registers the panel's window class, sets up COM
// and the display object, and runs the panel dialog modally.
#pragma once
#include "platform/framework/framework.h"

class CQuellpadApp : public CWinApp {
public:
    CQuellpadApp();
    ~CQuellpadApp() override;
    const CommandMap* GetMessageMap() const override;
    BOOL InitInstance() override;

    CWnd ownerWindow;  // hidden pop-up that owns the panel; never shown
};

extern CQuellpadApp theApp;
