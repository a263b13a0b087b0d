#include "tools/soak/runner.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "tools/soak/checker.h"
#include "tools/soak/format.h"

namespace soak {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

pid_t Launch(const std::vector<std::string>& lines, const std::string& scratch) {
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t child = fork();
    if (child == 0) {
        FILE* err = std::freopen(scratch.c_str(), "w", stderr);
        if (!err) _exit(4);
        FILE* out = std::freopen("/dev/null", "w", stdout);
        (void)out;
        alarm(120);  // a run that hangs ends here
        PlayRun(lines);
        std::fflush(stderr);
        _exit(0);
    }
    return child;
}

Outcome Judge(int status, const std::string& scratch) {
    Outcome outcome;
    std::string report = ReadFile(scratch);
    size_t marker = report.find(kFailMarker);
    if (report.find("AddressSanitizer") != std::string::npos || report.find("LeakSanitizer") != std::string::npos ||
        report.find("runtime error") != std::string::npos) {
        outcome = Outcome{true, "sanitizer", report.substr(0, 4000)};
    } else if (marker != std::string::npos) {
        std::string rest = report.substr(marker + std::strlen(kFailMarker));
        rest = rest.substr(0, rest.find('\n'));
        outcome = Outcome{true, rest.substr(0, rest.find(':')), rest};
    } else if (WIFSIGNALED(status)) {
        int signal = WTERMSIG(status);
        outcome = Outcome{true, signal == SIGALRM ? "hang" : "crash",
                          std::string(signal == SIGALRM ? "no end after 120 s" : strsignal(signal)) + "\n" +
                              report.substr(0, 4000)};
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        outcome = Outcome{true, "crash", "child exit " + N(WEXITSTATUS(status)) + "\n" + report.substr(0, 4000)};
    }
    return outcome;
}

Outcome Execute(const std::vector<std::string>& lines, const std::string& scratch) {
    pid_t child = Launch(lines, scratch);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return Outcome{true, "fork", "could not run a child"};
    return Judge(status, scratch);
}

}  // namespace soak
