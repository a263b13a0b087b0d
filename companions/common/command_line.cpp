#include "companions/common/command_line.h"

#include <cstring>

const char kCompanionUsage[] = "[quit | --log FILE]";

bool ParseCompanionCommandLine(int argc, const char* const* argv, CompanionCommandLine* commandLine) {
    if (!commandLine || argc < 1 || !argv) return false;
    for (int i = 1; i < argc; ++i)
        if (!argv[i]) return false;
    *commandLine = CompanionCommandLine{};
    if (argc == 1) return true;
    if (argc == 2 && std::strcmp(argv[1], "quit") == 0) {
        commandLine->action = CompanionAction::Quit;
        return true;
    }
    // An empty name would make the log land nowhere the user asked for.
    if (argc == 3 && std::strcmp(argv[1], "--log") == 0 && argv[2][0] != '\0') {
        commandLine->logPath = argv[2];
        return true;
    }
    return false;
}
