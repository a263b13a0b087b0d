// post-message CLASS TITLE MESSAGE WPARAM LPARAM: a test tool, not part of
// the product. Posts any message to the top-level window of that class and
// title, as any other program on the desktop may: the Wine runs hand the
// companions input the panel never sends, and the panel messages only the
// system sends, to see what each makes of them. Numbers are decimal or 0x
// hexadecimal, a leading '-' taken as two's complement. Prints "posted", or
// "refused" and the error code when PostMessage refused the message. Exits 0
// when posted, 1 when no such window exists, 2 on a malformed command line and
// 3 when PostMessage refused it.
#include <cstdio>
#include <cstdlib>

#include <windows.h>

namespace {
bool Number(const char* text, unsigned long long* value) {
    bool negative = text[0] == '-';
    const char* digits = negative ? text + 1 : text;
    char* end = nullptr;
    unsigned long long magnitude = std::strtoull(digits, &end, 0);
    if (end == digits || *end != '\0') return false;
    *value = negative ? 0ULL - magnitude : magnitude;
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    unsigned long long message, wParam, lParam;
    if (argc != 6 || !Number(argv[3], &message) || !Number(argv[4], &wParam) || !Number(argv[5], &lParam)) {
        std::fprintf(stderr, "usage: post-message CLASS TITLE MESSAGE WPARAM LPARAM\n");
        return 2;
    }
    HWND window = FindWindowA(argv[1], argv[2]);
    if (!window) {
        std::fprintf(stderr, "post-message: no window of class \"%s\" titled \"%s\"\n", argv[1], argv[2]);
        return 1;
    }
    if (!PostMessageA(window, static_cast<UINT>(message), static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam))) {
        std::printf("refused %lu\n", GetLastError());
        return 3;
    }
    std::printf("posted\n");
    return 0;
}
