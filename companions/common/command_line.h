// The command line every companion takes:
//   (nothing)        run (resident; a second start finds the first and exits 1)
//   quit             end the running one
//   --log FILE       run, appending what it is sent to FILE
#pragma once

enum class CompanionAction { Run, Quit };

struct CompanionCommandLine {
    CompanionAction action = CompanionAction::Run;
    const char* logPath = nullptr;  // points into argv; null when not asked for
};

// argv[0] is the program; false for anything not listed above (the caller
// prints its usage and exits 2).
bool ParseCompanionCommandLine(int argc, const char* const* argv, CompanionCommandLine* commandLine);

// The usage line of a companion, for its error message: "usage: NAME [quit | --log FILE]".
extern const char kCompanionUsage[];
