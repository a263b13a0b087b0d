// Random numbers for the soak: the same seed gives the same scenarios on every
// machine, so the generator draws from its own splitmix64 and never from a
// library's engine or distributions.
#pragma once
#include <cstdint>
#include <vector>

namespace soak {

class Random {
public:
    explicit Random(uint64_t seed) : state(seed) {}
    uint64_t Next() {  // splitmix64
        uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int64_t Below(int64_t n) { return n <= 0 ? 0 : static_cast<int64_t>(Next() % static_cast<uint64_t>(n)); }
    int64_t Between(int64_t low, int64_t high) { return low + Below(high - low + 1); }
    bool Percent(int p) { return Below(100) < p; }
    template <typename T>
    const T& Pick(const std::vector<T>& items) {
        return items[static_cast<size_t>(Below(static_cast<int64_t>(items.size())))];
    }

private:
    uint64_t state;
};

// A number as a driver or another program might hand it over: small, at a
// limit, or anything.
inline int64_t OddNumber(Random& r) {
    switch (r.Below(6)) {
    case 0: return r.Between(-3, 20);
    case 1: return r.Pick(std::vector<int64_t>{0, 1, 0x7FFFFFFF, 0x80000000LL, 0xFFFFFFFFLL, 65535, 65536});
    case 2: return r.Between(0, 0xFFFF);
    default: return static_cast<int64_t>(r.Next() & 0xFFFFFFFFULL);
    }
}

}  // namespace soak
