#include "companions/common/companion_log.h"

#include <windows.h>
#include <shellapi.h>

#include <cwchar>

namespace {

wchar_t* logName = nullptr;  // for the life of the program

wchar_t* CopyOf(const wchar_t* text) {
    size_t length = std::wcslen(text) + 1;
    wchar_t* copy = new wchar_t[length];
    std::wmemcpy(copy, text, length);
    return copy;
}

}  // namespace

void SetCompanionLog(int argc, char** argv, const char* logPath) {
    logName = nullptr;
    if (!logPath) return;
    int count = 0;
    if (LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count)) {
        // The same words as argv: the wide one of the same place.
        if (count == argc)
            for (int i = 1; i < argc; ++i)
                if (argv[i] == logPath) logName = CopyOf(words[i]);
        LocalFree(words);
    }
    if (logName) return;
    int length = MultiByteToWideChar(CP_ACP, 0, logPath, -1, nullptr, 0);
    if (length <= 0) return;
    logName = new wchar_t[length];
    MultiByteToWideChar(CP_ACP, 0, logPath, -1, logName, length);
}

FILE* OpenCompanionLog() { return logName ? _wfopen(logName, L"ab") : nullptr; }
