// quellpad-post MESSAGE WPARAM LPARAM: a test tool, not part of the product.
// Posts any message to the running panel, as another program on the desktop
// may, so that a test can see what the panel makes of it. Numbers are decimal
// or 0x hexadecimal. Exits 0 when the message was posted, 1 when no panel
// runs, 2 on bad arguments and 3 when PostMessage refused it (its error code
// is printed).
#include <cstdio>
#include <cstdlib>

#include "tools/win/panel_window.h"

namespace {
bool Number(const char* text, unsigned long long* value) {
    char* end = nullptr;
    bool negative = text[0] == '-';
    unsigned long long magnitude = std::strtoull(negative ? text + 1 : text, &end, 0);
    if (!end || *end != 0 || end == (negative ? text + 1 : text)) return false;
    *value = negative ? 0ULL - magnitude : magnitude;
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    unsigned long long message, wParam, lParam;
    if (argc != 4 || !Number(argv[1], &message) || !Number(argv[2], &wParam) || !Number(argv[3], &lParam)) {
        std::fprintf(stderr, "usage: quellpad-post MESSAGE WPARAM LPARAM\n");
        return 2;
    }
    HWND panel = FindPanelWindow();
    if (!panel) {
        std::fprintf(stderr, "quellpad-post: no Quellpad panel is running\n");
        return 1;
    }
    if (!PostMessageA(panel, static_cast<UINT>(message), static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam))) {
        unsigned long error = GetLastError();
        std::printf("refused %lu\n", error);
        return 3;
    }
    std::printf("posted\n");
    return 0;
}
