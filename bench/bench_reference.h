#pragma once
// The reference a benchmark's times are divided by, measured in the same
// run so that figures from a loaded machine compare: sorting the same
// million pseudo-random numbers, the best of three (seconds).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

inline double reference_seconds() {
    static const double seconds = [] {
        double best = 1e9;
        for (int run = 0; run < 3; ++run) {
            std::vector<uint32_t> v(1000000);
            uint32_t x = 12345;
            for (uint32_t& e : v)
                e = x = x * 1103515245u + 12345u;
            const auto t0 = std::chrono::steady_clock::now();
            std::sort(v.begin(), v.end());
            benchmark::DoNotOptimize(v.data());
            best = std::min(
                best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
        return best;
    }();
    return seconds;
}
