/* vidmode-ramp: prints the gamma ramp the X server holds for its first
 * screen, as the X video-mode extension reports it:
 *
 *   red R0 R64 R128 R192 R255 green ... blue ...
 *
 * the levels at inputs 0, 64, 128, 192 and 255 (16 bits each), the same
 * samples the colour engine logs, so the Wine run can hold the two side by
 * side. Exits 1 when there is no display or no ramp. Built by the Wine run
 * with the system's C compiler; the few Xlib and extension functions it
 * needs are declared here, so only the libraries themselves are needed. */
#include <stdio.h>
#include <stdlib.h>

typedef struct _XDisplay Display;
Display* XOpenDisplay(const char* name);
int XCloseDisplay(Display* display);
int XDefaultScreen(Display* display);
int XF86VidModeGetGammaRampSize(Display* display, int screen, int* size);
int XF86VidModeGetGammaRamp(Display* display, int screen, int size, unsigned short* red, unsigned short* green,
                            unsigned short* blue);

int main(void) {
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "vidmode-ramp: no X display\n");
        return 1;
    }
    int screen = XDefaultScreen(display), size = 0;
    if (!XF86VidModeGetGammaRampSize(display, screen, &size) || size < 2) {
        fprintf(stderr, "vidmode-ramp: the server offers no gamma ramp\n");
        return 1;
    }
    unsigned short* levels = calloc(3 * (size_t)size, sizeof *levels);
    if (!levels || !XF86VidModeGetGammaRamp(display, screen, size, levels, levels + size, levels + 2 * size)) {
        fprintf(stderr, "vidmode-ramp: cannot read the ramp\n");
        return 1;
    }
    static const char* const names[3] = {"red", "green", "blue"};
    static const int inputs[5] = {0, 64, 128, 192, 255};
    for (int channel = 0; channel < 3; ++channel) {
        printf("%s%s", channel ? " " : "", names[channel]);
        /* A ramp of another size than 256 entries: the entry for that input. */
        for (int i = 0; i < 5; ++i) printf(" %u", levels[channel * size + inputs[i] * (size - 1) / 255]);
    }
    printf("\n");
    free(levels);
    XCloseDisplay(display);
    return 0;
}
