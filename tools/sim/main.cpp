// quellpad-sim: runs the real program in the simulated notebook from a
// scenario file and prints the trace. Each run of a scenario (the lines from
// its world set-up to the next world line after `start`) is a process of its
// own, as the program is on Windows.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sim/trace.h"
#include "sim/world.h"
#include "tools/sim/scenario.h"

namespace {

struct Run {
    std::vector<ScenarioLine> lines;
};

// Wall-clock seconds a run may take before it is stopped. Virtual time does
// not depend on the machine, but a program that never goes idle would
// otherwise keep the runner waiting for ever.
constexpr int kDefaultTimeLimit = 300;


int Usage() {
    std::fprintf(stderr,
                 "usage: quellpad-sim [--out DIR] [--quiet] [--time-limit SECONDS] SCENARIO.qps\n"
                 "       quellpad-sim --portable-check SCENARIO.qps\n"
                 "       quellpad-sim --verbs\n");
    return 2;
}

std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string TracePath(const std::string& outDir, const std::string& name, int number) {
    return outDir + "/" + name + (number > 1 ? "-" + std::to_string(number) : "") + ".trace";
}

// Runs one run in this (child) process; its exit status is 0 when every
// expectation held. The trace goes to its file line by line as it is
// recorded, so a run that crashes or is stopped leaves what it did so far.
int ExecuteRun(const Run& run, const std::string& outDir, const std::string& name, int number, bool quiet) {
    sim::ResetWorld();
    sim::ClearTrace();
    std::string tracePath = TracePath(outDir, name, number);
    FILE* traceFile = std::fopen(tracePath.c_str(), "w");
    if (!traceFile) {
        std::printf("ERROR run %d: cannot write its trace to %s: %s\n", number, tracePath.c_str(),
                    std::strerror(errno));
        std::fflush(stdout);
        return 1;
    }
    sim::SetTraceFile(traceFile);
    if (!quiet) sim::SetTraceEcho(stdout);
    ScenarioRun scenario(outDir, name, number);
    int errors = 0;
    for (const ScenarioLine& line : run.lines) {
        const Verb* verb = FindVerb(line.words[0]);
        std::string error = verb->run(scenario, line);
        if (!error.empty()) {
            std::printf("ERROR line %d: %s: expected %s\n", line.number, line.text.c_str(), error.c_str());
            ++errors;
            break;
        }
    }
    if (scenario.process.Started() && !scenario.process.Ended()) scenario.process.Terminate();
    sim::SetTraceEcho(nullptr);
    sim::SetTraceFile(nullptr);
    if (std::fclose(traceFile) != 0) {
        std::printf("ERROR run %d: cannot write its trace to %s: %s\n", number, tracePath.c_str(),
                    std::strerror(errno));
        ++errors;
    }
    std::printf("run %d: %d passed, %d failed\n", number, scenario.passed, scenario.failed);
    std::fflush(stdout);
    return scenario.failed + errors > 0 ? 1 : 0;
}

// Waits for the run's process up to `limitSeconds` of wall-clock time; a run
// still going then is stopped. Returns true when the run passed, and says
// how a run that did not pass ended.
bool AwaitRun(pid_t child, int number, const std::string& tracePath, int limitSeconds) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point deadline = Clock::now() + std::chrono::seconds(limitSeconds);
    int status = 0;
    useconds_t pause = 1000;
    for (;;) {
        pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) break;
        if (ended < 0 && errno != EINTR) {
            std::printf("run %d: lost its process (%s)\n", number, std::strerror(errno));
            return false;
        }
        if (Clock::now() >= deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            std::printf("run %d: still running after %d s, stopped; its trace so far is in %s\n", number, limitSeconds,
                        tracePath.c_str());
            return false;
        }
        usleep(pause);
        if (pause < 20000) pause *= 2;
    }
    if (WIFSIGNALED(status)) {
        int signal = WTERMSIG(status);
        std::printf("run %d: crashed with signal %d (%s); its trace up to the crash is in %s\n", number, signal,
                    strsignal(signal), tracePath.c_str());
        return false;
    }
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code != 0 && code != 1) std::printf("run %d: its process ended with status %d\n", number, code);
    return code == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir = "out";
    std::string path;
    bool quiet = false;
    bool portableCheck = false;
    int timeLimit = kDefaultTimeLimit;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (arg == "--time-limit" && i + 1 < argc) {
            int64_t seconds;
            if (!ParseInt(argv[++i], &seconds) || seconds < 1 || seconds > 86400) return Usage();
            timeLimit = static_cast<int>(seconds);
        } else if (arg == "--portable-check") {
            portableCheck = true;
        } else if (arg == "--quiet") {
            quiet = true;
        } else if (arg == "--verbs") {
            std::printf("verbs (the name, then how a line reads):\n");
            for (const Verb* verb : AllVerbs())
                std::printf("  %-18s %s%s\n", verb->name.c_str(), verb->usage.c_str(),
                            verb->settable ? "   (also with set)" : "");
            std::printf("\nexpect names:\n");
            for (const std::string& name : ObservableNames()) std::printf("  %s\n", name.c_str());
            for (const std::string& name : TextObservableNames()) std::printf("  %s (a text)\n", name.c_str());
            return 0;
        } else if (!arg.empty() && arg[0] != '-' && path.empty()) {
            path = arg;
        } else {
            return Usage();
        }
    }
    if (path.empty()) return Usage();
    ScenarioFile file;
    if (!ReadScenarioFile(path, &file)) {
        std::fprintf(stderr, "quellpad-sim: cannot read %s\n", path.c_str());
        return 2;
    }
    if (portableCheck) {
        std::vector<std::string> problems = PortabilityProblems(file);
        for (const std::string& problem : problems)
            std::printf("%s: not portable: %s\n", path.c_str(), problem.c_str());
        if (problems.empty()) std::printf("%s: portable\n", path.c_str());
        return problems.empty() ? 0 : 1;
    }

    // Check every line before anything runs; a portable scenario is held to
    // what the Wine runner plays.
    std::vector<Run> runs(1);
    bool started = false;
    int bad = 0;
    if (file.portable)
        for (const std::string& problem : PortabilityProblems(file)) {
            std::fprintf(stderr, "%s: says portable, but %s\n", path.c_str(), problem.c_str());
            ++bad;
        }
    for (const ScenarioLine& line : file.lines) {
        const std::string& text = line.text;
        int number = line.number;
        const Verb* verb = FindVerb(line.words[0]);
        if (!verb) {
            std::fprintf(stderr, "%s:%d: unknown verb '%s' (quellpad-sim --verbs lists them)\n", path.c_str(), number,
                         line.words[0].c_str());
            ++bad;
            continue;
        }
        std::string error = verb->check ? verb->check(line) : "";
        if (!error.empty()) {
            std::fprintf(stderr, "%s:%d: %s: expected '%s' (%s)\n", path.c_str(), number, text.c_str(),
                         verb->usage.c_str(), error.c_str());
            ++bad;
            continue;
        }
        if (verb->kind == VerbKind::World && started) {
            runs.emplace_back();
            started = false;
        }
        if (line.words[0] == "start") started = true;
        runs.back().lines.push_back(line);
    }
    if (bad) return 2;

    struct stat folder;
    if (mkdir(outDir.c_str(), 0755) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "quellpad-sim: cannot make the output folder %s: %s\n", outDir.c_str(),
                     std::strerror(errno));
        return 2;
    }
    if (stat(outDir.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
        std::fprintf(stderr, "quellpad-sim: the output folder %s is not a folder\n", outDir.c_str());
        return 2;
    }
    std::string name = BaseName(path);
    int failedRuns = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].lines.empty()) continue;
        std::fflush(stdout);
        pid_t child = fork();
        if (child < 0) {
            std::perror("fork");
            return 2;
        }
        int number = static_cast<int>(i) + 1;
        if (child == 0) _exit(ExecuteRun(runs[i], outDir, name, number, quiet));
        if (!AwaitRun(child, number, TracePath(outDir, name, number), timeLimit)) ++failedRuns;
    }
    std::printf("%s: %zu run(s), %d failed\n", name.c_str(), runs.size(), failedRuns);
    return failedRuns ? 1 : 0;
}
