#include "tools/soak/generator.h"

#include "tools/soak/events.h"
#include "tools/soak/notebook.h"

namespace soak {

// One run: the notebook, start, the events, quit.
std::vector<std::string> GenerateRun(Random& r, int events) {
    std::vector<std::string> lines = World(r);
    lines.push_back("start");
    for (int i = 0; i < events; ++i) lines.push_back(Event(r));
    // The user lets go at last: a button held on the caption keeps the
    // system's move loop, and so the program, running past the quit.
    lines.push_back("release 0 0");
    lines.push_back("quit");
    return lines;
}

long long CountEvents(const std::vector<std::string>& lines) {
    long long events = 0;
    bool started = false;
    for (const std::string& line : lines) {
        if (started && line != "quit" && line != "release 0 0") ++events;
        if (line == "start") started = true;
    }
    return events;
}

}  // namespace soak
