#include "platform/host/clock.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "sim/world_seam.h"

// Thrown on the program's thread to leave it when the process ends by the
// run-time exit or is terminated; caught at the thread's top.
struct ProcessExitUnwind {
    int status;
};

namespace host {
namespace {
std::atomic<uint64_t> now{0};
uint64_t runLimit = 0;

std::mutex turnMutex;
std::condition_variable turnChanged;
bool programTurn = false;
bool started = false;
bool ended = false;
bool terminateRequested = false;
int terminateStatus = 0;
int exitStatus = 0;
std::thread programThread;
std::thread::id programThreadId;

void WaitForDriverTurn(std::unique_lock<std::mutex>& lock) {
    turnChanged.wait(lock, [] { return !programTurn; });
}

void ResumeProgram() {
    std::unique_lock<std::mutex> lock(turnMutex);
    if (!started || ended) return;
    programTurn = true;
    turnChanged.notify_all();
    WaitForDriverTurn(lock);
}

void EndProcess(int status) {
    std::unique_lock<std::mutex> lock(turnMutex);
    ended = true;
    exitStatus = status;
    programTurn = false;
    turnChanged.notify_all();
}
}  // namespace

uint64_t Now() { return now.load(); }
void SetNow(uint64_t time) { now.store(time); }
void AdvanceNow(uint64_t ms) { now.fetch_add(ms); }
uint64_t RunLimit() { return runLimit; }

bool ProcessStarted() { return started; }
bool ProcessEnded() { return ended; }
int ProcessExitStatus() { return exitStatus; }
bool OnProgramThread() { return started && std::this_thread::get_id() == programThreadId; }

void StartProcess(std::function<int()> main) {
    if (started) {
        // The program's globals start once per process, as on Windows.
        std::fprintf(stderr, "quellpad host: the program runs once per process\n");
        std::abort();
    }
    started = true;
    runLimit = now.load();
    programTurn = true;
    programThread = std::thread([main = std::move(main)] {
        {
            std::unique_lock<std::mutex> lock(turnMutex);
            programThreadId = std::this_thread::get_id();
            turnChanged.wait(lock, [] { return programTurn; });
        }
        int status = 0;
        try {
            status = main();
        } catch (const ProcessExitUnwind& exit) {
            status = exit.status;
        }
        EndProcess(status);
    });
    std::unique_lock<std::mutex> lock(turnMutex);
    WaitForDriverTurn(lock);
}

void RunUntilIdle() {
    if (runLimit < now.load()) runLimit = now.load();
    ResumeProgram();
}

void Advance(uint64_t ms) {
    if (!started || ended) {
        now.fetch_add(ms);
        return;
    }
    runLimit = now.load() + ms;
    ResumeProgram();
    if (now.load() < runLimit) now.store(runLimit);
}

void YieldToDriver() {
    std::unique_lock<std::mutex> lock(turnMutex);
    programTurn = false;
    turnChanged.notify_all();
    turnChanged.wait(lock, [] { return programTurn; });
    if (terminateRequested) {
        lock.unlock();
        sim::SetTraceMuted(true);
        throw ProcessExitUnwind{terminateStatus};
    }
}

void TerminateProcess(int status) {
    {
        std::unique_lock<std::mutex> lock(turnMutex);
        if (!started || ended) return;
        terminateRequested = true;
        terminateStatus = status;
    }
    ResumeProgram();
}

void JoinProcess() {
    if (programThread.joinable()) programThread.join();
}

}  // namespace host

void HostRuntimeExit(int status) {
    // What the process does while exiting is no longer seen from outside.
    sim::Trace("process.exit", "status=" + std::to_string(status) + " via=exit");
    sim::SetTraceMuted(true);
    throw ProcessExitUnwind{status};
}
