// Observations of the run's trace and of the notebook's registry: a line
// that must come (after the one the previous such line found), a line that
// must not, and whether a registry key or value exists.
#include <regex>

#include "sim/registry_store.h"
#include "sim/trace.h"
#include "tools/sim/scenario.h"

namespace {

// The pattern is the rest of the line, its words joined by single blanks.
std::string Pattern(const ScenarioLine& line) {
    std::string pattern;
    for (size_t i = 1; i < line.words.size(); ++i) pattern += (i > 1 ? " " : "") + line.words[i];
    return pattern;
}

std::string CheckPattern(const ScenarioLine& line) {
    if (line.words.size() < 2) return "a pattern";
    try {
        std::regex pattern(Pattern(line), std::regex::ECMAScript);
    } catch (const std::regex_error& error) {
        return std::string("a valid pattern (") + error.what() + ")";
    }
    return "";
}

// The first trace line at or after `from` that the pattern finds; -1 when none.
long FindLine(const std::vector<sim::TraceLine>& log, size_t from, const std::regex& pattern) {
    for (size_t i = from; i < log.size(); ++i)
        if (std::regex_search(log[i].Text(), pattern)) return static_cast<long>(i);
    return -1;
}

std::string Since(const ScenarioRun& run) {
    return run.traceCursor == 0 ? "in the trace" : "after trace line " + std::to_string(run.traceCursor);
}

std::string RunExpectTrace(ScenarioRun& run, const ScenarioLine& line) {
    std::vector<sim::TraceLine> log = sim::TraceLog();
    long found = FindLine(log, run.traceCursor, std::regex(Pattern(line), std::regex::ECMAScript));
    run.Expectation(found >= 0, line,
                    "no such line " + Since(run) + ", which has " + std::to_string(log.size()) + " lines");
    if (found >= 0) run.traceCursor = static_cast<size_t>(found) + 1;
    return "";
}

std::string RunExpectNoTrace(ScenarioRun& run, const ScenarioLine& line) {
    std::vector<sim::TraceLine> log = sim::TraceLog();
    long found = FindLine(log, run.traceCursor, std::regex(Pattern(line), std::regex::ECMAScript));
    run.Expectation(
        found < 0, line,
        found < 0 ? "" : "trace line " + std::to_string(found + 1) + ": " + log[static_cast<size_t>(found)].Text());
    return "";
}

// expect-registry HKCU|HKLM KEY [VALUE] present|absent
std::string CheckRegistry(const ScenarioLine& line) {
    size_t n = line.words.size();
    if (n != 4 && n != 5) return "wrong number of words";
    if (line.words[1] != "HKCU" && line.words[1] != "HKLM") return "HKCU or HKLM";
    if (line.words[n - 1] != "present" && line.words[n - 1] != "absent") return "present or absent at the end";
    return "";
}

std::string RunExpectRegistry(ScenarioRun& run, const ScenarioLine& line) {
    sim::Registry& registry = sim::TheRegistry();
    bool present = line.words.size() == 4 ? registry.FindKey(line.words[1], line.words[2]) != nullptr
                                          : registry.GetValue(line.words[1], line.words[2], line.words[3]) != nullptr;
    run.Expectation(present == (line.words.back() == "present"), line, present ? "present" : "absent");
    return "";
}

const VerbRegistration verbs[] = {
    VerbRegistration({"expect-trace", VerbKind::Event, "expect-trace PATTERN", CheckPattern, RunExpectTrace}),
    VerbRegistration({"expect-no-trace", VerbKind::Event, "expect-no-trace PATTERN", CheckPattern, RunExpectNoTrace}),
    VerbRegistration({"expect-registry", VerbKind::Event, "expect-registry HKCU|HKLM KEY [VALUE] present|absent",
                      CheckRegistry, RunExpectRegistry}),
};

}  // namespace
