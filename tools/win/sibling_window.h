// A stand-in for a sibling program of the panel: a hidden top-level window of
// a given class and title that writes every WM_COMMAND it receives to a log
// file, one line each ("command <wParam> <lParam>" in hex), and hands it on.
#pragma once
#include "platform/win32.h"

using CommandHandler = void (*)(WPARAM wParam, LPARAM lParam);

// Runs until the window is closed; the process's exit status.
int RunSiblingWindow(const char* windowClass, const char* title, const char* logPath, CommandHandler onCommand);
