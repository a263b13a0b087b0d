// quellpad-soak: random scenarios, seeded, run against the real program in
// the simulated notebook. Each run is a random notebook (XP or Vista, screen,
// devices present, absent or failing, odd mixer and endpoint ranges, garbage
// registry values) and a random stream of events (toggles, keys, the pointer
// anywhere, outside changes, power and session events, posts of the panel's
// own messages and of system messages, waits), written in the scenario
// language and played by the scenario runner's verbs in a child process.
// After every event and at the end of every run the soak checks what the
// program did; a failing run is shrunk to a minimal scenario and printed.
// The generator (generator.h, from notebook.h and events.h) writes the runs,
// the runner (runner.h) plays them in children where the checker (checker.h)
// looks, the shrinker (shrinker.h) takes a failing one apart; main schedules.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/soak/format.h"
#include "tools/soak/generator.h"
#include "tools/soak/random.h"
#include "tools/soak/runner.h"
#include "tools/soak/shrinker.h"

using namespace soak;

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: quellpad-soak SEED EVENTS [--run-events MAX] [--jobs N] [--keep-going] [--quiet]\n"
                 "  plays random runs of up to MAX events (100), N at a time (1), until EVENTS events\n"
                 "  have been played; prints a failing run shrunk to a minimal scenario and exits 1\n");
    return 2;
}

struct Failure {
    int run;
    Outcome outcome;
    std::vector<std::string> lines;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    uint64_t seed = std::strtoull(argv[1], nullptr, 0);
    long long events = std::atoll(argv[2]);
    int runEvents = 100, jobs = 1;
    bool keepGoing = false, quiet = false;
    for (int i = 3; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--run-events" && i + 1 < argc)
            runEvents = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--jobs" && i + 1 < argc)
            jobs = std::max(1, std::min(64, std::atoi(argv[++i])));
        else if (arg == "--keep-going")
            keepGoing = true;
        else if (arg == "--quiet")
            quiet = true;
        else
            return Usage();
    }
    if (events <= 0) return Usage();
    std::string scratchBase = "/tmp/quellpad-soak-" + N(getpid());
    auto began = std::chrono::steady_clock::now();
    Random random(seed);
    long long played = 0;
    int runs = 0, finished = 0;
    std::vector<Failure> failures;
    struct Slot {
        pid_t pid = 0;
        int run = 0;
        std::vector<std::string> lines;
    };
    std::vector<Slot> slots(static_cast<size_t>(jobs));
    auto scratchOf = [&](size_t slot) { return scratchBase + "-" + N(static_cast<int64_t>(slot)) + ".err"; };
    for (;;) {
        bool launching = played < events && (keepGoing || failures.empty());
        for (size_t i = 0; i < slots.size() && launching; ++i) {
            if (slots[i].pid) continue;
            int count =
                static_cast<int>(std::min<long long>(random.Between(runEvents / 4 + 1, runEvents), events - played));
            slots[i].lines = GenerateRun(random, count);
            slots[i].run = ++runs;
            played += CountEvents(slots[i].lines);
            slots[i].pid = Launch(slots[i].lines, scratchOf(i));
            if (slots[i].pid < 0) return 2;
            launching = played < events;
        }
        int status = 0;
        pid_t done = waitpid(-1, &status, 0);
        if (done <= 0) break;  // no child left
        for (size_t i = 0; i < slots.size(); ++i) {
            if (slots[i].pid != done) continue;
            slots[i].pid = 0;
            ++finished;
            Outcome outcome = Judge(status, scratchOf(i));
            if (outcome.failed) {
                std::printf("soak: run %d (seed %llu) failed: %s\n", slots[i].run,
                            static_cast<unsigned long long>(seed), outcome.text.c_str());
                failures.push_back(Failure{slots[i].run, outcome, slots[i].lines});
            }
            if (!quiet && finished % 100 == 0) {
                double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
                std::printf("soak: %d runs, %zu failed, %.0f s\n", finished, failures.size(), seconds);
            }
            std::fflush(stdout);
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // The first failure of each kind, shrunk.
    std::vector<std::string> shrunk;
    for (const Failure& failure : failures) {
        bool known = false;
        for (const std::string& category : shrunk) known = known || category == failure.outcome.category;
        if (known) continue;
        shrunk.push_back(failure.outcome.category);
        std::vector<std::string> minimal = Shrink(failure.lines, failure.outcome.category, scratchOf(0), 400);
        Outcome again = Execute(minimal, scratchOf(0));
        std::printf("soak: run %d shrunk to a minimal scenario (%s):\n# %s\n", failure.run,
                    failure.outcome.category.c_str(), again.text.c_str());
        for (const std::string& line : minimal) std::printf("%s\n", line.c_str());
        std::printf("# end of scenario\n");
    }
    for (size_t i = 0; i < slots.size(); ++i) std::remove(scratchOf(i).c_str());
    std::printf("soak: seed %llu: %d runs, %lld events, %zu failed, %.1f s\n", static_cast<unsigned long long>(seed),
                finished, played, failures.size(), seconds);
    return failures.empty() ? 0 : 1;
}
