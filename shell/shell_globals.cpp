#include "shell/shell_globals.h"

int vistaMode = 0;
IUnknown* displayService = nullptr;
CQuellpadDlg* theDialog = nullptr;
HHOOK mouseHook = nullptr;
SetLayeredAttributesFn setLayeredAttributes = nullptr;
int panelWidth = 0, panelHeight = 0;
int panelLeft = 0, panelTop = 0;
int keepHidden = 1;
int autoHideArmed = 0;
int captionDragging = 0;
