#pragma once

#include <array>
#include <benchmark/benchmark.h>
#include <cstddef>

// The sizes of item index the index benchmarks measure, from a small vault to a very large one.
struct IndexRowCounts {
    static constexpr std::array<std::size_t, 3> all{1'000, 10'000, 100'000};
    static constexpr std::size_t largest = all.back();

    // One benchmark argument per size, times in milliseconds. The CPU time is the whole
    // process's: reading the index and sorting the outline work in parts at once.
    static void apply(benchmark::internal::Benchmark* benchmark) {
        for (const auto count : all) {
            benchmark->Arg(static_cast<std::int64_t>(count));
        }
        benchmark->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
    }
};
