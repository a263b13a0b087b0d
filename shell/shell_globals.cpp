#include "shell/shell_globals.h"

CQuellpadDlg* theDialog = nullptr;
HHOOK mouseHook = nullptr;
SetLayeredAttributesFunction setLayeredAttributes = nullptr;
int panelLeft = 0, panelTop = 0;
int keepHidden = 1;
int autoHideArmed = 0;
