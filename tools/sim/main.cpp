// quellpad-sim: runs the real program in the simulated notebook from a
// scenario file and prints the trace. Each run of a scenario (the lines from
// its world set-up to the next world line after `start`) is a process of its
// own, as the program is on Windows.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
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

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        if (word[0] == '#') break;
        words.push_back(word);
    }
    return words;
}

int Usage() {
    std::fprintf(stderr, "usage: quellpad-sim [--out DIR] [--quiet] SCENARIO.qps\n       quellpad-sim --verbs\n");
    return 2;
}

std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

int ExecuteRun(const Run& run, const std::string& outDir, const std::string& name, int number, bool quiet) {
    sim::ResetWorld();
    sim::ClearTrace();
    std::string tracePath = outDir + "/" + name + (number > 1 ? "-" + std::to_string(number) : "") + ".trace";
    FILE* traceFile = std::fopen(tracePath.c_str(), "w");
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
    if (traceFile) {
        for (const sim::TraceLine& line : sim::TraceLog()) std::fprintf(traceFile, "%s\n", line.Text().c_str());
        std::fclose(traceFile);
    }
    std::printf("run %d: %d passed, %d failed\n", number, scenario.passed, scenario.failed);
    std::fflush(stdout);
    return scenario.failed + errors > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir = "out";
    std::string path;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (arg == "--quiet") {
            quiet = true;
        } else if (arg == "--verbs") {
            for (const Verb* verb : AllVerbs()) std::printf("%s\n", verb->usage.c_str());
            std::printf("\nexpect names:\n");
            for (const std::string& name : ObservableNames()) std::printf("  %s\n", name.c_str());
            return 0;
        } else if (!arg.empty() && arg[0] != '-' && path.empty()) {
            path = arg;
        } else {
            return Usage();
        }
    }
    if (path.empty()) return Usage();
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "quellpad-sim: cannot read %s\n", path.c_str());
        return 2;
    }

    // Read and check every line before anything runs.
    std::vector<Run> runs(1);
    bool started = false;
    std::string text;
    int number = 0;
    int bad = 0;
    while (std::getline(in, text)) {
        ++number;
        ScenarioLine line{number, text, Words(text)};
        if (line.words.empty()) continue;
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

    mkdir(outDir.c_str(), 0755);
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
        if (child == 0) _exit(ExecuteRun(runs[i], outDir, name, static_cast<int>(i) + 1, quiet));
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failedRuns;
    }
    std::printf("%s: %zu run(s), %d failed\n", name.c_str(), runs.size(), failedRuns);
    return failedRuns ? 1 : 0;
}
