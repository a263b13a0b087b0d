// Measuring an operation of the program against its floor: one memcpy of
// the bytes the operation must write, measured in the same run.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

// Seconds for one memcpy of `bytes`, the best of many (warm caches, as the
// operations measured run warm too).
inline double FloorSeconds(size_t bytes) {
    std::vector<char> from(bytes, 1), to(bytes, 0);
    double best = 1e9;
    for (int round = 0; round < 200; ++round) {
        Clock::time_point start = Clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

inline double ThreadCpuSeconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Runs `body` for the benchmark's iterations and reports its time per
// iteration as a multiple of the floor for `bytes`. The operation's time is
// the thread's CPU time, so a busy machine does not inflate the ratio; the
// floor is the best of many short runs, which a busy machine rarely spoils.
template <typename Body>
inline void MeasureAgainstFloor(benchmark::State& state, size_t bytes, Body body) {
    double floor = FloorSeconds(bytes);
    double start = ThreadCpuSeconds();
    for (auto _ : state) body();
    double perIteration = (ThreadCpuSeconds() - start) / static_cast<double>(state.iterations());
    state.counters["floor_us"] = floor * 1e6;
    state.counters["x_floor"] = perIteration / floor;
}

}  // namespace bench
