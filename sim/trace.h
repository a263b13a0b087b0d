// The simulation's trace: everything that crosses the program's boundary,
// stamped with the virtual time. The program itself never logs.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace sim {

struct TraceLine {
    uint64_t time;
    std::string event;
    std::string details;
    std::string Text() const;  // "t=<ms> <event> <details>"
};

void Trace(const std::string& event, const std::string& details = std::string());
std::vector<TraceLine> TraceLog();
void ClearTrace();
// Lines are also written to this stream as they happen (null: kept only).
void SetTraceEcho(FILE* stream);
// Lines are also written to this file as they happen, each flushed at once,
// so that a run that crashes leaves its trace up to the crash (null: none).
void SetTraceFile(FILE* file);
// While muted nothing is recorded: a process that has ended does not act.
void SetTraceMuted(bool muted);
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

// The thread that calls: "ui" (the program's UI thread), the name a thread
// of the simulated system gave itself (such as "audio"), or "driver" (the
// test or the scenario runner). Trace lines that matter for threads carry it.
std::string ThreadName();
void SetThreadName(const char* name);  // for the calling thread, for its life

std::string Hex(uint64_t value, int digits = 0);
std::string Quote(const std::string& text);

}  // namespace sim
