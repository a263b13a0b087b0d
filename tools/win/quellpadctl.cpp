// quellpadctl toggle|brightness|color|quit: sends the panel what the
// notebook's hot-key service would send it.
#include <cstdio>

#include "tools/win/panel_window.h"

int main(int argc, char** argv) {
    PanelRequest request;
    // The argument count is tested first, so argv[1] is looked up only when exactly one argument
    // was given.
    if (argc != 2 || !PanelRequestFor(argv[1], &request)) {
        if (argc == 2) std::fprintf(stderr, "quellpadctl: unknown command '%s'\n", argv[1]);
        std::fprintf(stderr, "usage: quellpadctl %s\n", kPanelVerbs);
        return 2;
    }
    // Asked separately because PostToPanel returns false both for a missing panel and for a failed
    // post.
    if (!FindPanelWindow()) {
        std::fprintf(stderr, "quellpadctl: no Quellpad panel is running\n");
        return 1;
    }
    if (!PostToPanel(request)) {
        std::fprintf(stderr, "quellpadctl: the panel did not take the message (error %lu)\n",
                     static_cast<unsigned long>(GetLastError()));
        return 1;
    }
    return 0;
}
