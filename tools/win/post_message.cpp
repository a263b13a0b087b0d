// post-message CLASS TITLE MESSAGE WPARAM LPARAM: posts a window message to
// the top-level window of that class and title, as any other program could.
// The Wine runs use it to hand the companions input the panel never sends.
// Numbers are decimal or 0x hexadecimal. Exits 0 when posted, 1 when no such
// window exists, 2 on a malformed command line.
#include <cstdio>
#include <cstdlib>

#include <windows.h>

namespace {
bool Number(const char* word, unsigned long long* value) {
    char* end = nullptr;
    *value = std::strtoull(word, &end, 0);
    return end != word && *end == '\0';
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
    return PostMessageA(window, static_cast<UINT>(message), static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam)) ? 0 : 1;
}
