// The simulation's trace: everything that crosses the program's boundary,
// stamped with the virtual time. The program itself never logs. Recording
// (Trace) is in world_seam.h; this is the reading side.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "sim/world_seam.h"

namespace sim {

struct TraceLine {
    uint64_t time;
    std::string event;
    std::string details;
    std::string Text() const;  // "t=<ms> <event> <details>"
};

std::vector<TraceLine> TraceLog();
void ClearTrace();
// Lines are also written to this stream as they happen (null: kept only).
void SetTraceEcho(FILE* stream);
// Lines are also written to this file as they happen, each flushed at once,
// so that a run that crashes leaves its trace up to the crash (null: none).
void SetTraceFile(FILE* file);
// Called with every line as it is recorded, on the thread that recorded it
// and outside the trace's lock (empty: none). The scenario runner uses it to
// act at moments the program does not stop at, such as each step of a fade.
void SetTraceListener(std::function<void(const TraceLine&)> listener);

// Looking things up in the trace (tests and the scenario runner).
std::vector<TraceLine> TraceEvents(const std::string& event);
int TraceCount(const std::string& event, const std::string& detailsPart = std::string());
// Index of the first line at or after `from` whose event matches and whose
// details contain `detailsPart`; -1 when none.
int TraceFind(const std::string& event, const std::string& detailsPart = std::string(), int from = 0);

// Names the calling thread for ThreadName (world_seam.h), for its life.
void SetThreadName(const char* name);  // for the calling thread, for its life


}  // namespace sim
