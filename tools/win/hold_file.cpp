// hold-file FILE SECONDS: a test tool, not part of the product. Opens FILE
// for reading and lets no other program write it (as a scanner or a running
// copy of a program does), for SECONDS, then ends: the setup checks see what
// the setup and the uninstaller do with a file they cannot replace. Prints
// "holding" once the file is open. Exits 0 after the time, 1 when the file
// cannot be opened, 2 on a malformed command line.
#include <cstdio>
#include <cstdlib>

#include <windows.h>

int main(int argc, char** argv) {
    char* end = nullptr;
    unsigned long seconds = argc == 3 ? std::strtoul(argv[2], &end, 10) : 0;
    if (argc != 3 || end == argv[2] || *end != '\0') {
        std::fprintf(stderr, "usage: hold-file FILE SECONDS\n");
        return 2;
    }
    HANDLE file = CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "hold-file: %s cannot be opened (%lu)\n", argv[1], GetLastError());
        return 1;
    }
    std::printf("holding\n");
    std::fflush(stdout);
    Sleep(seconds * 1000);
    CloseHandle(file);
    return 0;
}
