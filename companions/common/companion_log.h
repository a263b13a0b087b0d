// The --log file of a companion, named as it was typed: the name is taken
// from the wide command line, so that a folder outside the system's code
// page works.
#pragma once
#include <cstdio>

// LOG_PATH is the word of argv the command line named (null: no log).
void SetCompanionLog(int argc, char** argv, const char* logPath);
// The file opened for appending, binary (one "\n" a line on every system);
// null without a log or when it cannot be opened. The caller closes it.
FILE* OpenCompanionLog();
