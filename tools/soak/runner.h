// Running runs in child processes and judging how they ended.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace soak {

struct Outcome {
    bool failed = false;
    std::string category;  // what failed, kept while shrinking
    std::string text;
};

// Starts a run in a child whose stderr goes to `scratch`.
pid_t Launch(const std::vector<std::string>& lines, const std::string& scratch);
// What the child's status and report say.
Outcome Judge(int status, const std::string& scratch);
// Runs the lines in a child and waits for its end.
Outcome Execute(const std::vector<std::string>& lines, const std::string& scratch);

}  // namespace soak
