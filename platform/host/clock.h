// The stand-in's virtual clock and the hand-over between the driver (a test
// or the scenario runner) and the simulated program's UI thread. Exactly one
// of the two runs at a time, so a run is deterministic; nothing waits on the
// wall clock.
#pragma once
#include <cstdint>
#include <functional>

namespace host {

uint64_t Now();

// ---- driver side ----
// Starts the program's UI thread with `main` and runs it until it is idle
// (waiting for a message with none due) or has ended.
void StartProcess(std::function<int()> main);
// Lets the program run until it is idle again, without moving the clock.
void RunUntilIdle();
// Moves the clock forward by `ms`, delivering every timer that falls due on
// the way, in order; returns with the program idle at the new time.
void Advance(uint64_t ms);
bool ProcessStarted();
bool ProcessEnded();
int ProcessExitStatus();
// Ends a running program without any of its own clean-up, as the system
// ends a process; nothing it does afterwards is seen.
void TerminateProcess(int status);
// Waits for the program's thread after it ended (safe to call twice).
void JoinProcess();
// True on the program's UI thread.
bool OnProgramThread();

// ---- program side ----
// Called when the UI thread has nothing to do up to RunLimit(): hands the
// turn to the driver and returns when the driver lets the program run again.
void YieldToDriver();
// How far the idle program may move the clock on its own (timers).
uint64_t RunLimit();
void SetNow(uint64_t time);
void AdvanceNow(uint64_t ms);  // Sleep

}  // namespace host
